#pragma once
// Totals over every run since the program started (they outlive scene reloads), for the
// headless summary line and the benchmark.
namespace Korvan {

struct RunTally {
    static inline long long runs = 0;
    static inline long long kills = 0;
    static inline int bestScore = 0;
    static inline long long points = 0;
    static inline long long examsPassed = 0;
    static inline long long examsFailed = 0;
    // Adverts that opened, revives granted and coins won by watching adverts.
    static inline long long advertsShown = 0;
    static inline long long revives = 0;
    static inline long long coinsFromAdverts = 0;

    static void OnRunEnded(int runKills, int runPoints) {
        ++runs;
        kills += runKills;
        points += runPoints;
        if (runPoints > bestScore) bestScore = runPoints;
    }
    static void Clear() {
        runs = 0;
        kills = 0;
        bestScore = 0;
        points = 0;
        examsPassed = 0;
        examsFailed = 0;
        advertsShown = 0;
        revives = 0;
        coinsFromAdverts = 0;
    }
};

} // namespace Korvan
