#pragma once
// The game harness as a GoogleTest fixture: the game scene booted for a returning player
// (tutorial passed), with helpers to start an endless run with the spawner held back, place and
// kill enemies, and reach the coin. Header only: the tests that use it link GoogleTest.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/AutoPlay.h"
#include "game/core/CharacterManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/StatManager.h"
#include "game/missions/MissionManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scene/GameScene.h"
#include "game/services/MonetizationManager.h"
#include "testing/Harness.h"

namespace scoringtest {

using Korvan::CharacterManager;
using Korvan::EndlessManager;
using Korvan::MissionManager;
using Korvan::MonetizationManager;
using Korvan::Npc;
using Korvan::NpcManager;
using Korvan::SceneManager;
using Korvan::StatManager;

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Korvan::SetAutoPlay(false);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // extraPlayerFields: more JSON fields of the player record, such as R"("coins":150)".
    void Boot(const std::string& extraPlayerFields = "", const std::string& missionRecord = "", std::uint32_t seed = 1) {
        h = std::make_unique<rrtest::Harness>(seed);
        h->SetReturningPlayer(extraPlayerFields);
        if (!missionRecord.empty()) h->Store().SetString(Korvan::SaveLoadManager::MissionDataKey, missionRecord);
        h->Boot();
        h->Advance(1.0f);
    }
    // An endless run with input on, the demo's enemies gone and the spawner held back.
    void StartQuietRun() { ASSERT_TRUE(h->StartQuietRun()); }
    void BootAndStart(const std::string& extraPlayerFields = "", const std::string& missionRecord = "") {
        Boot(extraPlayerFields, missionRecord);
        StartQuietRun();
    }
    // An enemy of the type (0 normal, 2 or 3 special) standing dist units away on side.
    Npc* Place(int side, float dist, int type = 0) {
        Npc* npc = Npcs().SpawnEnemy(side, 3.0f, 0.0f, type);
        EXPECT_NE(npc, nullptr);
        if (npc)
            npc->Object().SetPosition({PlayerX() + static_cast<float>(side) * dist, CharacterManager::StandingY,
                                       CharacterManager::StandingZ});
        return npc;
    }
    // Lands every hit the enemy needs, as the fighter's strikes would.
    void Kill(Npc* npc) {
        ASSERT_NE(npc, nullptr);
        for (int i = 0; i < 4 && npc->currentState != Npc::State::Falling; ++i) {
            npc->WaitToGetHit();
            npc->GotHit({1.0f, 1.0f});
        }
        ASSERT_EQ(npc->currentState, Npc::State::Falling);
    }
    void KillNew(int type = 0) { Kill(Place(1, 2.0f, type)); }
    // Puts the fighter at the coin, short of it by shortBy towards its side, and lets a frame run.
    void ReachCoin(float shortBy = 0.0f) {
        ASSERT_TRUE(Coins().coinSpawned);
        engine::Vector3 p = Fighter().Object().Position();
        p.x = Coins().coinObject->Position().x - static_cast<float>(Coins().coinSide) * shortBy;
        Fighter().Object().SetPosition(p);
        h->Step();
    }
    // A coin out now on side, dist units from the fighter.
    void PutCoin(int side, float dist) {
        Coins().coinSpawned = true;
        Coins().coinSide = side;
        Coins().coinSpawnTime = engine::Time::CurrentTimeExact();
        engine::Vector3 p = Coins().coinObject->Position();
        p.x = PlayerX() + static_cast<float>(side) * dist;
        Coins().coinObject->SetPosition(p);
    }
    void EndRun() { Scene().GameOver(true); }

    SceneManager& Scene() { return *SceneManager::instance; }
    CharacterManager& Fighter() { return *CharacterManager::instance; }
    NpcManager& Npcs() { return *NpcManager::instance; }
    EndlessManager& Endless() { return *EndlessManager::instance; }
    MonetizationManager& Coins() { return *MonetizationManager::instance; }
    MissionManager& Missions() { return *MissionManager::instance; }
    StatManager& Stats() { return *StatManager::instance; }
    Korvan::SaveLoadManager& Save() { return *Korvan::SaveLoadManager::instance; }
    float PlayerX() { return Fighter().Object().Position().x; }
    double Now() { return engine::Time::CurrentTimeExact(); }

    std::unique_ptr<rrtest::Harness> h;
};

} // namespace scoringtest
