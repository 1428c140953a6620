#include <gtest/gtest.h>
#include <cstdio>
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/scene/GameScene.h"
#include "game/story/TutorialManager.h"
#include "testing/Harness.h"

TEST(Scratch, Ragdoll) {
    rrtest::Harness h;
    h.Store().SetString("resetString", "v1124234");
    h.Store().SetString("new_playerData", R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.5})");
    h.Boot();
    h.Advance(1.0f);
    auto* nm = Korvan::NpcManager::instance;
    Korvan::Npc* npc = nm->leftNpcs.First() ? nm->leftNpcs.First() : nm->rightNpcs.First();
    ASSERT_TRUE(npc);
    h.Step();
    npc->Die({9, 6});
    for (int i = 0; i < 120; ++i) {
        h.Step();
        if (i % 10 == 0) {
            auto p = npc->blood->Object().Position();
            auto c = engine::Camera::main->Object().Position();
            std::printf("i=%d state=%s blood=(%.2f,%.2f) cam=(%.2f,%.2f) side=%d\n", i, Korvan::ToString(npc->currentState), p.x, p.y, c.x, c.y, npc->side);
        }
    }
}
