/*
 * Counts the points of an endless run and derives the coins won from the change in the wallet's
 * balance. OnStarted notes the opening balance, kills add points while the game is started, and
 * OnGameOver fixes the result. The sign of coinAmount tells CoinsWon whether to work out a live
 * difference or return the fixed one.
 */
#include "game/scoring/EndlessManager.h"

#include "game/core/SceneManager.h"
#include "game/items/StatManager.h"
#include "game/missions/MissionManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"

namespace Korvan {
namespace {

int Balance() { return MonetizationManager::instance ? MonetizationManager::instance->coins : 0; }

} // namespace

void EndlessManager::OnStarted() {
    coinAmount = Balance();
    if (MissionManager::instance) MissionManager::instance->OnGameStart();
    if (AnalyticsManager::instance) AnalyticsManager::instance->EndlessStarted();
    point = 0;
    pointWithoutCoins = 0;
}

void EndlessManager::OnGameOver() {
    coinsWon = Balance() - coinAmount;
    // This follows the subtraction, which still needs the opening balance: 120 at the start and
    // 150 now give 30. From here on, later changes of balance leave coinsWon alone.
    coinAmount = -1;
    if (AnalyticsManager::instance) AnalyticsManager::instance->EndlessEnded(point);
    StatManager::Raise(StatManager::HighestScore, point);
    if (MissionManager::instance) MissionManager::instance->OnGameOver();
}

void EndlessManager::AddPoints(int amount) {
    if (!SceneManager::instance || !SceneManager::instance->gameStarted) return;
    point += amount;
    pointWithoutCoins += amount;
}

void EndlessManager::OnNormalEnemyKilled() { AddPoints(NormalKillPoints); }

void EndlessManager::OnSpecialEnemyKilled() { AddPoints(SpecialKillPoints); }

int EndlessManager::CoinsWon() const { return coinAmount >= 0 ? Balance() - coinAmount : coinsWon; }

} // namespace Korvan
