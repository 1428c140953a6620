#pragma once
// The game harness as a GoogleTest fixture for fight tests: a returning player (tutorial
// passed) on the game-over free road, with helpers to start a run without the spawner and to
// place enemies. Header only: the tests that use it link GoogleTest.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/core/AutoPlay.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scene/GameScene.h"
#include "testing/Harness.h"

namespace fighttest {

using Korvan::CharacterManager;
using Korvan::Npc;
using Korvan::NpcManager;
using Korvan::SceneManager;

class FightTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Korvan::SetAutoPlay(false);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // A returning player on the start screen with the demo fight running.
    void BootReturning(std::uint32_t seed = 1) {
        h = std::make_unique<rrtest::Harness>(seed);
        h->SetReturningPlayer();
        h->Boot();
    }
    // An endless run with input on, the demo's enemies gone and the spawner held back, so a test
    // places every enemy itself.
    void StartQuietRun() {
        BootReturning();
        h->Advance(1.0f);
        ASSERT_TRUE(h->StartQuietRun());
    }
    // Kills every listed enemy and waits until their bodies have gone back to the pool.
    void ClearEnemies() { ASSERT_TRUE(h->ClearEnemies()); }
    // An enemy standing dist units from the fighter on side, running at speed.
    Npc* Place(int side, float dist, float speed = 0.0f, int type = 0) {
        Npc* npc = Npcs().SpawnEnemy(side, 3.0f, speed, type);
        EXPECT_NE(npc, nullptr);
        if (!npc) return nullptr;
        npc->Object().SetPosition({PlayerX() + static_cast<float>(side) * dist, CharacterManager::StandingY,
                                   CharacterManager::StandingZ});
        return npc;
    }

    SceneManager& Scene() { return *SceneManager::instance; }
    CharacterManager& Fighter() { return *CharacterManager::instance; }
    NpcManager& Npcs() { return *NpcManager::instance; }
    Korvan::SaveLoadManager& Save() { return *Korvan::SaveLoadManager::instance; }
    float PlayerX() { return Fighter().Object().Position().x; }

    std::unique_ptr<rrtest::Harness> h;
};

} // namespace fighttest
