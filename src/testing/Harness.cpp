/*
 * Puts the game on top of the engine harness: records are written to the store first, then Boot
 * loads the game scene, with the services started in the BeforeScene hook. The quiet-run helpers
 * work through the managers' static instances, so they need a booted scene.
 */
#include "testing/Harness.h"

#include "game/core/GameSettings.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/online/LeaderboardsManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scene/GameScene.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TidewalkerPromo.h"

namespace rrtest {

Harness::Harness(std::uint32_t randomSeed) : EngineHarness(randomSeed) {
    Korvan::ApplyGameSettingDefaults(GetSettings());
}

void Harness::Boot() { EngineHarness::Boot(Korvan::BuildGameScene); }

void Harness::BeforeScene(engine::Engine& booting) {
    // As the application does before its first scene.
    Korvan::AnalyticsManager::StartAnalytics(Store(), booting.Analytics(), true);
    Korvan::TidewalkerPromo::CountLaunch(Store());
}

void Harness::SetLanguage(const std::string& language) {
    Store().SetString(Korvan::SaveLoadManager::ResetStringKey, Korvan::SaveLoadManager::resetString);
    Store().SetString(Korvan::SaveLoadManager::SettingsDataKey, "{\"language\":\"" + language + "\"}");
}

void Harness::SetPlayerRecord(const std::string& json) {
    Store().SetString(Korvan::SaveLoadManager::ResetStringKey, Korvan::SaveLoadManager::resetString);
    Store().SetString(Korvan::SaveLoadManager::PlayerDataKey, json);
    // Saved by this client already: the one-time client-version migration is behind it.
    Store().SetString(Korvan::LeaderboardsManager::OldClientVersionKey, Korvan::LeaderboardsManager::clientVersion);
}

void Harness::SetReturningPlayer(const std::string& extraFields) {
    std::string record = R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.7)";
    // The fields go in before the closing brace with their own comma, so "coins":150 ends the
    // record as "ambientTime":0.7,"coins":150}. Pass them without a leading comma.
    if (!extraFields.empty()) record += "," + extraFields;
    SetPlayerRecord(record + "}");
}

bool Harness::StartQuietRun() {
    Korvan::SceneManager& scene = *Korvan::SceneManager::instance;
    scene.StartGame();
    Korvan::NpcManager::instance->paused = true;
    // At the default frame time this is 36 frames, with the spawner already paused so that it
    // stays held back while input starts.
    Advance(0.6f);
    if (!scene.inputStarted) return false;
    return ClearEnemies();
}

bool Harness::ClearEnemies() {
    Korvan::NpcManager& npcs = *Korvan::NpcManager::instance;
    npcs.KillAll({0.0f, 10.0f}, {0.0f, 0.0f}, nullptr);
    // A body counts as returned only once it is in the pool again, so the wait compares the pool
    // with its full size. A full pool returns true before any frame runs; otherwise up to 300
    // frames pass.
    return AdvanceUntil([&npcs] { return npcs.npcPool.Count() == Korvan::NpcManager::poolSize; }, 5.0f);
}

} // namespace rrtest
