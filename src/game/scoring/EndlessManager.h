#pragma once
// Points of an endless run and the coins won in it.
#include "engine/core/Singleton.h"

namespace Korvan {

class EndlessManager : public engine::Singleton<EndlessManager> {
public:
    static constexpr int NormalKillPoints = 100; // points
    static constexpr int SpecialKillPoints = 150;

    // Set here (the run's start and its kills) unless a comment says otherwise; tests set them too.
    int point = 0;             // the run's points
    int pointWithoutCoins = 0; // points since the last coin; the coin mission clears it at a pickup
    int coinAmount = 0;        // coins: balance at the start of the run; -1 once it has ended
    int coinsWon = 0;          // coins won in the run that ended last

    void OnStarted();
    void OnGameOver();
    void OnNormalEnemyKilled();
    void OnSpecialEnemyKilled();
    int CoinsWon() const;


private:
    void AddPoints(int amount);
};

} // namespace Korvan
