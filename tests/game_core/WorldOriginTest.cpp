// Long sessions: the world is brought back near the origin without anyone noticing, and a
// belt exam that cannot be fought yet ends instead of leaving an empty run.
#include <cmath>

#include "testing/FightFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/WorldOrigin.h"
#include "game/story/StoryManager.h"

namespace fighttest {
namespace {

using Korvan::WorldOriginKeeper;

TEST_F(FightTest, FarOutTheWholeWorldMovesBackByWholeTrainRepeats) {
    StartQuietRun();
    const float far = WorldOriginKeeper::Limit + 50.0f;
    Fighter().Object().SetPosition({far, CharacterManager::StandingY, CharacterManager::StandingZ});
    Npc* ahead = Place(1, 2.0f);
    Npc* behind = Place(-1, 3.0f);
    Npc* dying = Place(1, 2.0f);
    dying->Die({6.0f, 4.0f});
    Scene().cam->SnapToTarget();
    h->Step(); // the body starts to fly
    const float bodyOffset = dying->blood->Object().Position().x - PlayerX();
    const float cameraOffset = Scene().cam->Object().Position().x - PlayerX();
    h->Step();
    const float shift = WorldOriginKeeper::Step;
    EXPECT_NEAR(PlayerX(), far - shift, 0.01f);
    EXPECT_NEAR(ahead->X() - PlayerX(), 2.0f, 0.01f);
    EXPECT_NEAR(behind->X() - PlayerX(), -3.0f, 0.01f);
    EXPECT_NEAR(Scene().cam->Object().Position().x - PlayerX(), cameraOffset, 0.5f);
    // The falling body moved with everything else, physics and all.
    EXPECT_NEAR(dying->blood->Object().Position().x - PlayerX(), bodyOffset, 0.5f);
    EXPECT_NEAR(WorldOriginKeeper::totalShift, shift, 0.01);
    EXPECT_EQ(Npcs().rightNpcs.First(), ahead);
    EXPECT_EQ(Npcs().leftNpcs.First(), behind);
    EXPECT_NEAR(std::fmod(shift, 3.3f * 7.0f), 0.0f, 0.01f);
}

} // namespace
} // namespace fighttest
