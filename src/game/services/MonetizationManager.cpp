#include "game/services/MonetizationManager.h"

#include "game/persistence/SaveLoadManager.h"

namespace Korvan {

void MonetizationManager::Awake() { instance = this; }

void MonetizationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MonetizationManager::Start() {
    if (!SaveLoadManager::instance) return;
    const auto& record = SaveLoadManager::instance->playerData;
    coins = record.coins;
    gameOverCount = record.gameoverCount;
}

void MonetizationManager::OnGameStart() {}

void MonetizationManager::OnGameOver() {}

void MonetizationManager::GetCoins(int amount, bool save) {
    coins += amount;
    if (save) SaveCoins();
}

void MonetizationManager::SaveCoins() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->playerData.coins = coins;
}

bool MonetizationManager::IsRewardedAdReady() const { return false; }

} // namespace Korvan
