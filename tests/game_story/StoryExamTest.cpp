// Belt exams played through the whole scene: the introduction, the fight, the finishing move,
// the belt, and what is saved.
#include "StoryFixture.h"

#include "engine/core/Log.h"
#include "game/items/ItemManager.h"

namespace storytest {
namespace {

TEST_F(StoryTest, Smoke) {
    engine::Log::SetConsoleEnabled(true);
    BootExam(0);
    Scene().StartGame();
    ASSERT_TRUE(TapThroughIntro());
    for (int i = 0; i < 80; ++i) {
        h->AdvanceUntil([&] {
            Npc* b = Story().miniboss;
            if (Fighter().currentState == CharacterManager::State::Idle && b->markedForKill && Scene().gameStarted) {
                if (b->side > 0) h->TapRight(); else h->TapLeft();
            }
            return false;
        }, 0.25f);
        const Npc* b = Story().miniboss;
        std::printf("t=%.2f intro=%d done=%d started=%d npc x=%.2f px=%.2f st=%d sides=%zu hits=%d fst=%d gift=%d lvl=%d\n", i * 0.25,
                    Story().introCompleted, Story().levelCompleted, Scene().gameStarted, b->X(), PlayerX(),
                    (int)b->currentState, b->hitSides.size(), Story().hitsTaken, (int)Fighter().currentState,
                    Korvan::ItemManager::instance->gotItemOpen, Story().level);
    }
}

} // namespace
} // namespace storytest
