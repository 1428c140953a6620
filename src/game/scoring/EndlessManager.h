#pragma once
// Points of an endless run and the coins won in it.
#include "engine/core/Singleton.h"

namespace Korvan {

class EndlessManager : public engine::Singleton<EndlessManager> {
public:
    static constexpr int NormalKillPoints = 100;
    static constexpr int SpecialKillPoints = 150;

    int point = 0;
    int pointWithoutCoins = 0;
    int coinAmount = 0; // balance at the start of the run; -1 once it has ended
    int coinsWon = 0;

    void OnStarted();
    void OnGameOver();
    void OnNormalEnemyKilled();
    void OnSpecialEnemyKilled();
    int CoinsWon() const;


private:
    void AddPoints(int amount);
};

} // namespace Korvan
