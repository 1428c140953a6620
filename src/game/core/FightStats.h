#pragma once
// Older names for the lifetime statistics, kept for callers that have not moved to StatManager
// yet. Each forwards to StatManager; a scene without one keeps the values in the player
// record's list directly.
namespace Korvan {

struct FightStat {
    static constexpr int HighestScore = 0;
    static constexpr int EnemiesKilled = 2;
    static constexpr int TimesHit = 7;
    static constexpr int Count = 13;
};

int GetFightStat(int id);
void SetFightStat(int id, int value);
void AddToFightStat(int id, int amount);
// Copies the values into the player record; the caller saves the record.
void SaveFightStats();

} // namespace Korvan
