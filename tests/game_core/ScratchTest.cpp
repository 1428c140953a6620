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
#include "game/core/EndlessManager.h"
#include "game/scene/GameScene.h"
#include "game/story/TutorialManager.h"
#include "testing/Harness.h"

TEST(Scratch, Trace) {
    Korvan::SetAutoPlay(true);
    rrtest::Harness h(12345);
    h.Store().SetString("resetString", "v1124234");
    h.Store().SetString("new_playerData", R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.5})");
    h.Boot();
    for (int i = 0; i < 60 * 600; ++i) {
        h.Step();
        if (i % 600 == 0) {
            auto* sm = Korvan::SceneManager::instance;
            auto* cm = Korvan::CharacterManager::instance;
            auto* nm = Korvan::NpcManager::instance;
            float lx = nm->leftNpcs.First() ? nm->leftNpcs.First()->X() : 0;
            float rx = nm->rightNpcs.First() ? nm->rightNpcs.First()->X() : 0;
            std::printf("t=%.2f ts=%.1f state=%s gs=%d in=%d fighter=%s x=%.2f L=%d(%.2f) R=%d(%.2f) pool=%d tier=%d brk=%d prog=%d/%d kills=%d pts=%d\n",
                        engine::Time::UnscaledTime(), engine::Time::TimeScale(), Korvan::ToString(sm->currentState), sm->gameStarted, sm->inputStarted,
                        Korvan::ToString(cm->currentState), cm->Object().Position().x, nm->leftNpcs.Count(), lx, nm->rightNpcs.Count(), rx,
                        nm->npcPool.Count(), nm->diffTier, nm->spawnBreak, nm->progress, nm->targetProgress, nm->killCount, Korvan::EndlessManager::instance->point);
        }
    }
    Korvan::SetAutoPlay(false);
}
