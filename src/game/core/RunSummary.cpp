/*
 * Turns a session's state into text figures and one fingerprint. GameSummary gathers the run
 * tallies, adds what a run still open has so far, and includes StateHash's result over the store.
 * StateHash mixes the stored values first and the run's figures after them. Both only read the
 * managers, through their instance pointers.
 */
#include "game/core/RunSummary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/scoring/RunTally.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {

std::string StateHash(const engine::KeyValueStore& store) {
    // FNV-1a over a canonical text of every stored value and the run's figures: two runs with
    // the same hash saved the same records and ended with the same score, kills and coins.
    std::uint64_t hash = 1469598103934665603ull;
    // The hash carries over from one call to the next, so the order of the calls is part of the
    // result.
    auto mix = [&hash](std::string_view text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // Without it the texts "ab", "c" would hash the same as "a", "bc".
        hash ^= 0xFF; // a separator no text contains
        hash *= 1099511628211ull;
    };
    for (const std::string& key : store.Keys()) {
        mix(key);
        // A key holds one kind; only a read of that kind ignores the default.
        if (store.GetInt(key, 0) == store.GetInt(key, 1)) {
            // A stored 7 reads 7 with either default and becomes "i7"; a stored text reads 0 and
            // then 1, fails both number tests and ends in the last branch. The leading letter
            // keeps a whole number 1 and a text "1" apart.
            mix("i" + std::to_string(store.GetInt(key, 0)));
        } else if (store.GetFloat(key, 0.0f) == store.GetFloat(key, 1.0f)) {
            char buffer[32];
            // Nine significant digits are enough to tell any two different floats apart.
            std::snprintf(buffer, sizeof buffer, "f%.9g", static_cast<double>(store.GetFloat(key, 0.0f)));
            mix(buffer);
        } else {
            mix("s" + store.GetString(key));
        }
    }
    // An open run's kills reach the tally only when SceneManager::Reset closes the run, so adding
    // them here does not count them twice.
    long long kills = RunTally::kills;
    // Stays 0 for a belt exam and when no run is open.
    int points = 0;
    if (SceneManager::instance && SceneManager::instance->RunInProgress()) {
        if (NpcManager::instance) kills += NpcManager::instance->killCount;
        if (SceneManager::instance->isEndless && EndlessManager::instance) points = EndlessManager::instance->point;
    }
    mix("runs" + std::to_string(RunTally::runs));
    mix("kills" + std::to_string(kills));
    mix("best" + std::to_string(RunTally::bestScore));
    mix("points" + std::to_string(points));
    mix("coins" + std::to_string(MonetizationManager::instance ? MonetizationManager::instance->coins : 0));
    // Sixteen digits and the closing zero; the format pads with leading zeros, so the length is
    // fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::map<std::string, std::string> GameSummary(const engine::KeyValueStore& store) {
    // The run still going counts with what it has so far.
    long long kills = RunTally::kills;
    // Raised only in the summary: with a best of 120 and 150 points in the open run it shows 150,
    // while StateHash mixes the two figures separately.
    int best = RunTally::bestScore;
    if (SceneManager::instance && SceneManager::instance->RunInProgress()) {
        if (NpcManager::instance) kills += NpcManager::instance->killCount;
        if (SceneManager::instance->isEndless && EndlessManager::instance)
            best = std::max(best, EndlessManager::instance->point);
    }
    std::map<std::string, std::string> summary{{"runs", std::to_string(RunTally::runs)},
                                               {"kills", std::to_string(kills)},
                                               {"best_score", std::to_string(best)},
                                               {"exams_passed", std::to_string(RunTally::examsPassed)},
                                               {"exams_failed", std::to_string(RunTally::examsFailed)},
                                               {"adverts_shown", std::to_string(RunTally::advertsShown)},
                                               {"revives", std::to_string(RunTally::revives)},
                                               {"coins_from_adverts", std::to_string(RunTally::coinsFromAdverts)}};
    // This key and the pool figures are present only when their manager exists.
    if (const StoryManager* story = StoryManager::instance) summary["belt_level"] = std::to_string(story->level);
    summary["state_hash"] = StateHash(store);
    if (const NpcManager* npcs = NpcManager::instance) {
        summary["pool_total"] = std::to_string(npcs->PoolTotal());
        summary["pool_lost"] = std::to_string(npcs->LostCount());
    }
    return summary;
}

} // namespace Korvan
