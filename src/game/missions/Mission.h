#pragma once
// One belt mission: a real type, the value to reach and the progress towards it. Made only by
// MissionManager::CreateMission; counted only during endless runs, and only while incomplete
// (the manager skips completed missions).
#include <string>

namespace Korvan {

class Mission {
public:
    // The real types that count something.
    static constexpr int CoinsCollected = 0;
    static constexpr int EnemiesKilled = 1;
    static constexpr int CoinCombo = 2;
    static constexpr int CoinsInRun = 3;
    static constexpr int PointsInRun = 4;
    static constexpr int PointsWithoutCoins = 5;
    static constexpr int FirstWeaponKills = 9; // 9 to 14: kills with one weapon category
    static constexpr int LastWeaponKills = 14;
    static constexpr int RainKills = 15;
    static constexpr int SnowKills = 16;
    static constexpr int SpecialKills = 17;
    static constexpr int GokuKills = 18;
    static constexpr int KillsInRun = 19;
    static constexpr int RunsPlayed = 20;
    // Compared the other way round: completed while the progress is at most the target.
    static constexpr int AtMostType = 8;

    // Enemy kinds passed with a kill.
    static constexpr int OrdinaryEnemy = 0;
    static constexpr int SpecialEnemy = 2;
    static constexpr int GokuEnemy = 3;

    Mission(int realType, int target, bool perRun, std::string missionText)
        : type(realType), targetValue(target), resetAtGameOver(perRun), text(std::move(missionText)) {}

    int type = 0;
    int targetValue = 0;
    int currentValue = 0;
    // What the row shows: follows currentValue, but keeps a per-run mission's reached value
    // after its reset until the next run starts.
    int tempValue = 0;
    bool resetAtGameOver = false;
    std::string text;
    double completeTime = 0.0; // engine time of completion; 0 while never completed

    // Also copies the progress into tempValue when completed.
    bool IsCompleted();

    // The counting of one event (the manager calls these for incomplete missions only).
    void OnEnemyKilled(int enemyType);
    void OnCoinCollected(int amount);
    // End of an endless run in which the mission was not completed.
    void OnGameOver();

    // The weapon category whose kills a real type 9 to 14 counts ("Axe", ...); empty otherwise.
    static const char* WeaponCategoryOf(int realType);

private:
    void Progress(int value, bool recolour);
};

} // namespace Korvan
