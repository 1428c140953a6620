// One enemy: blocking and sliding back, switching sides, its strike distance, death, the
// killing strike's impact and the lieutenant's health bar.
#include "testing/FightFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/RenderSystem.h"
#include "game/core/HitMarkers.h"
#include "game/scenery/RelativeText.h"
#include "game/core/MenuManager.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"

namespace fighttest {
namespace {

using NState = Npc::State;
using Korvan::NpcList;

// Every test here begins with the fighter at x 0. The position is set after StartQuietRun, so
// whatever that start does to the fighter cannot undo it.
class NpcTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        StartQuietRun();
        Fighter().Object().SetPosition({0.0f, CharacterManager::StandingY, CharacterManager::StandingZ});
    }
    // Dashes at the enemy on one side and returns once the dash is over: a tap at x 320 strikes
    // left, one at x 960 strikes right. A failed ASSERT leaves only this helper, so the calling
    // test still runs its own checks.
    void StrikeAndFinish(int side) {
        h->Tap(side < 0 ? engine::Vector2{320, 360} : engine::Vector2{960, 360});
        // The tap takes effect in the next step, so the state can only be read after it.
        h->Step();
        ASSERT_EQ(Fighter().currentState, CharacterManager::State::Running);
        ASSERT_TRUE(h->AdvanceUntil([this] { return Fighter().currentState != CharacterManager::State::Running; }, 0.5f));
    }
};

// A hit marker only shows where its enemy is on the screen: a run that draws nothing leaves it
// where it was, and the first frame that is drawn puts it where it belongs.
TEST_F(NpcTest, AHitMarkerIsPlacedOnlyInARunThatDraws) {
    // The third argument is the speed. The enemy has to move, or the marker would have no new
    // place to go to and the last comparison could not tell anything.
    Npc* enemy = Place(1, 6.0f, 2.0f);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->hitMarkers, nullptr);
    ASSERT_NE(enemy->hitMarkers->relativeText, nullptr);
    const engine::SceneObject& marker = enemy->hitMarkers->Object();
    h->Step();
    // Read after one drawn step, so this is a place the marker was really given. The twenty steps
    // that follow must leave it exactly there while the enemy runs on.
    const engine::Vector3 before = marker.LocalPosition();
    h->GetEngine().Render().SetNothingDrawn(true);
    h->Step(20);
    EXPECT_EQ(marker.LocalPosition(), before);
    h->GetEngine().Render().SetNothingDrawn(false);
    h->Step();
    const engine::Vector3 placed = marker.LocalPosition();
    EXPECT_NE(placed.x, before.x) << "the enemy ran on";
    // Snapping must change nothing, which shows that the one drawn step brought the marker all the
    // way and not just part of it.
    enemy->hitMarkers->relativeText->Snap();
    EXPECT_EQ(marker.LocalPosition(), placed) << "where its enemy is";
}

// A faster enemy recovers sooner: at speed 3 it stands after 0.3 seconds, at 4.5 after 0.2 and at
// 6 after 0.1.
struct StandUpCase {
    float speed;
    double standsAfter; // seconds after the block starts
};

class BlockTest : public NpcTest, public ::testing::WithParamInterface<StandUpCase> {};

TEST_P(BlockTest, ASameSideEnemyTurnsWhiteBlocksSlidesBackAndRunsAgain) {
    // The last argument, 2, gives an enemy that must be hit twice from the same side. It wears red
    // until the first strike takes one of its two hit sides and turns it white.
    Npc* enemy = Place(1, 3.0f, GetParam().speed, 2);
    ASSERT_EQ(enemy->hitSides.size(), 2u);
    EXPECT_TRUE(enemy->isSpecial);
    EXPECT_EQ(enemy->hatSprite.GetColor(), engine::Color::Red());
    h->Tap({960, 360});
    h->Step();
    // Read after the step in which the strike lands, so the times below count from the block
    // itself and not from the tap.
    const double blockStart = engine::Time::CurrentTimeExact();
    EXPECT_EQ(enemy->currentState, NState::Waiting);
    ASSERT_EQ(enemy->hitSides.size(), 1u);
    EXPECT_EQ(enemy->hatSprite.GetColor(), engine::Color::White());
    EXPECT_EQ(enemy->weapon1Sprite.GetColor(), engine::Color::White());
    EXPECT_EQ(enemy->weapon2Sprite.GetColor(), engine::Color::White());
    // The slide is measured from where the dash ends, not from where the enemy stood: 1.8 further
    // out on its own side.
    EXPECT_FLOAT_EQ(enemy->slideTarget, Fighter().runTargetPos.x + 1.8f);
    EXPECT_EQ(enemy->skeletonAnimation->CurrentAnimation().substr(0, 5), "Block");

    // The moment of standing up is caught between two looks, 0.03 seconds before and after it. At
    // speed 3 the enemy must still wait just past 0.27 seconds and must run again by just past
    // 0.33.
    h->AdvanceUntil([&] { return engine::Time::CurrentTimeExact() - blockStart > GetParam().standsAfter - 0.03; }, 1.0f);
    EXPECT_EQ(enemy->currentState, NState::Waiting);
    EXPECT_FLOAT_EQ(enemy->X(), enemy->slideTarget); // the slide is over in a tenth of a second
    EXPECT_EQ(enemy->side, 1);
    h->AdvanceUntil([&] { return engine::Time::CurrentTimeExact() - blockStart > GetParam().standsAfter + 0.03; }, 1.0f);
    EXPECT_EQ(enemy->currentState, NState::Running);
    // A block does not take the enemy out of its side's list, so it can be struck again from
    // there.
    EXPECT_TRUE(Npcs().rightNpcs.Contains(enemy));
}

INSTANTIATE_TEST_SUITE_P(Speeds, BlockTest,
                         ::testing::Values(StandUpCase{3.0f, 0.3}, StandUpCase{4.5f, 0.2}, StandUpCase{6.0f, 0.1}));

TEST_F(NpcTest, ASwitchingEnemyJumpsBehindTheFighterAndNeedsTheOtherSide) {
    // This one waits further out on the left, so that the switching enemy has to be put in front
    // of it and not simply at the end of the list.
    Npc* other = Place(-1, 6.0f);
    Npc* enemy = Place(1, 3.0f, 0.0f, 3);
    EXPECT_EQ(enemy->hatSprite.GetColor(), engine::Color::Green());
    EXPECT_EQ(enemy->currentHat->id, "goku");
    ASSERT_NE(enemy->currentWeapon, nullptr);
    EXPECT_EQ(enemy->currentWeapon->category->id, "Dagger");
    StrikeAndFinish(1);
    // The side and the lists change with the strike, while the body is still on its way. Its x is
    // therefore checked only after another 0.12 seconds.
    EXPECT_EQ(enemy->side, -1);
    // The jump ends 1.8 to the left of the dash's end, nearer than the other enemy placed at 6, so
    // it comes first.
    EXPECT_EQ(Npcs().leftNpcs.First(), enemy);
    EXPECT_EQ(NpcList::Next(enemy), other);
    EXPECT_TRUE(Npcs().rightNpcs.Empty());
    EXPECT_FALSE(enemy->skeletonAnimation->FlipX()); // faces right, at the fighter
    EXPECT_FLOAT_EQ(enemy->slideTarget, Fighter().runTargetPos.x - 1.8f);
    h->Advance(0.12f);
    EXPECT_LT(enemy->X(), PlayerX());
    // The second strike has to go left, where the enemy now stands. It is the last one needed, and
    // the other enemy moves up to first place.
    StrikeAndFinish(-1);
    EXPECT_EQ(enemy->currentState, NState::Falling);
    EXPECT_EQ(Npcs().leftNpcs.First(), other);
}

struct ReachCase {
    float distance;
    bool strikes;
};

class StrikeDistanceTest : public NpcTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(StrikeDistanceTest, TheNearestEnemyStrikesWithinFourTenths) {
    Npc* enemy = Place(1, GetParam().distance);
    EXPECT_EQ(enemy->CanHit(), GetParam().strikes);
    // The states are set by hand and the check is called directly. No step runs in between, so the
    // distance is still the one given by the case.
    Fighter().currentState = CharacterManager::State::Running;
    Npcs().NpcAttackCheck(1);
    EXPECT_EQ(enemy->currentState, NState::Running); // never while the fighter dashes
    Fighter().currentState = CharacterManager::State::Idle;
    Npcs().NpcAttackCheck(1);
    EXPECT_EQ(enemy->currentState, GetParam().strikes ? NState::Hitting : NState::Running);
}

// The limit itself counts as within reach: 0.4 strikes and 0.41 does not.
INSTANTIATE_TEST_SUITE_P(Distances, StrikeDistanceTest,
                         ::testing::Values(ReachCase{0.4f, true}, ReachCase{0.41f, false}, ReachCase{0.1f, true},
                                           ReachCase{2.0f, false}));

TEST_F(NpcTest, DyingTwiceChangesNothing) {
    Npc* first = Place(1, 2.0f);
    Npc* second = Place(1, 2.0f);
    first->Die({5.0f, 5.0f});
    EXPECT_EQ(first->currentState, NState::Falling);
    EXPECT_EQ(Npcs().rightNpcs.First(), second);
    // The second death must not take another enemy off the list. If it removed the first entry
    // again, `second` would be gone and the count would be 0 instead of 1.
    first->Die({5.0f, 5.0f});
    EXPECT_EQ(Npcs().rightNpcs.First(), second);
    EXPECT_EQ(Npcs().rightNpcs.Count(), 1);
}

// Derives from FightTest directly, because the SetUp of NpcTest would start a run and this test
// needs the start screen.
class DemoBodiesTest : public FightTest {};

TEST_F(DemoBodiesTest, BodiesOfTheMenusDemoFightFadeOutInsteadOfPilingUp) {
    // The camera stands still behind the start screen, so the demo's dead never leave the view.
    BootReturning();
    h->Advance(120.0f);
    ASSERT_EQ(Scene().currentState, SceneManager::State::trainArrived);
    int bodies = 0;
    for (int i = 0; i < Npcs().PoolTotal(); ++i) {
        const Npc* npc = Npcs().At(i);
        if (npc->currentState == NState::Falling || npc->currentState == NState::Dead) {
            ++bodies;
            // A body may rest and then fade, counted from the start of its fall. The extra 0.1
            // seconds leaves room for the step in which it is put away.
            EXPECT_LT(engine::Time::CurrentTimeExact() - npc->fallStartTime, Npc::BodyRestSeconds + Npc::BodyFadeSeconds + 0.1);
        }
    }
    EXPECT_LT(bodies, 15);
    // Bodies that have faded must be usable again, so more than half of the pool has to be free
    // after two minutes of fighting.
    EXPECT_GT(Npcs().npcPool.Count(), NpcManager::poolSize / 2);
}

TEST_F(NpcTest, TheKillingStrikeThrowsTheFighterWithAHitVectorOfTheEnemysWeapon) {
    // 0.3 is inside the strike distance of 0.4, so a single step is enough to start the killing
    // strike.
    Npc* enemy = Place(-1, 0.3f);
    h->Step();
    ASSERT_EQ(enemy->currentState, NState::Hitting);
    // The distance grows to 1 for the strike. It has to be back at 0.4 when the enemy returns to
    // the pool.
    EXPECT_FLOAT_EQ(enemy->hitDistance, 1.0f);
    EXPECT_FALSE(Scene().inputStarted);
    EXPECT_EQ(Fighter().side, 1);
    EXPECT_TRUE(Fighter().skeletonAnimation->FlipX()); // faces the enemy on its left
    EXPECT_EQ(Fighter().skeletonAnimation->CurrentAnimation(), "FistFatalityGotHit");
    EXPECT_EQ(enemy->skeletonAnimation->CurrentAnimation(), "FistFatality");
    // Any hit vector of the weapon's category will do, so the loop looks for one that matches. For
    // a vector (3, 2) and side -1 the impact is (-(3 * -1), 2), which is (3, 2) again, so no sign
    // needs turning here.
    bool matches = false;
    ASSERT_NE(enemy->currentWeapon, nullptr);
    for (const Korvan::HitVector& hv : enemy->currentWeapon->category->hitVectors)
        matches = matches || enemy->playerImpactVector == engine::Vector2{static_cast<float>(hv.x), static_cast<float>(hv.y)};
    EXPECT_TRUE(matches); // (-(hv.x * side), hv.y) with side -1
    EXPECT_TRUE(Npcs().paused);
}

TEST_F(NpcTest, AKillingStrikeCountsOneDeathAndTheNextRunsStrikeOneMore) {
    // The test compares with the count it found, so deaths stored earlier do not matter.
    const int before = Korvan::StatManager::Read(Korvan::StatManager::Deaths);
    Place(1, 0.3f);
    // The whole strike: both of its blows land, and the run ends.
    ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().currentState == SceneManager::State::gameOver; }, 10.0f));
    // The time after the end of the run gives a death counted twice the chance to show.
    h->Advance(1.5f);
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::Deaths), before + 1);

    Scene().StartGame();
    Npcs().paused = true;
    h->Advance(0.6f);
    // Whatever the new run has brought on by now is removed, so the strike can only come from the
    // enemy placed on the left.
    ClearEnemies();
    Place(-1, 0.3f);
    ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().currentState == SceneManager::State::gameOver; }, 10.0f));
    h->Advance(1.5f);
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::Deaths), before + 2);
}

TEST_F(NpcTest, ALieutenantsBarFollowsItsRemainingHits) {
    Npc* boss = Place(1, 2.0f);
    // The four hits are set by hand, and Activate is called again so that the enemy works out its
    // rank and its total from them.
    boss->hitSides = {1, 1, 1, 1};
    boss->Activate();
    EXPECT_TRUE(boss->isLieutenant);
    EXPECT_EQ(boss->totalHitSides, 4);
    auto& menu = *Korvan::MenuManager::instance;
    EXPECT_FLOAT_EQ(menu.bossHpBarPercentage, 1.0f);
    // A blow is given without a dash, as the pair WaitToGetHit and then GotHit. One of four hits
    // used leaves 3 / 4 = 0.75 on the bar.
    boss->WaitToGetHit();
    boss->GotHit({1, 1});
    EXPECT_FLOAT_EQ(menu.bossHpBarPercentage, 0.75f);
    // The remaining three blows bring the bar from 0.75 to 0, and the last one also makes it fall
    // and counts it as one lieutenant killed.
    for (int i = 0; i < 3; ++i) {
        boss->WaitToGetHit();
        boss->GotHit({1, 1});
    }
    EXPECT_FLOAT_EQ(menu.bossHpBarPercentage, 0.0f);
    EXPECT_EQ(boss->currentState, NState::Falling);
    EXPECT_EQ(Npcs().lieutenantKillCount, 1);
}

TEST_F(NpcTest, AFallenEnemyGoesBackToThePoolOnceOffScreen) {
    Npc* enemy = Place(1, 2.0f);
    // Read after Place, when the enemy has already left the pool, so its return must raise the
    // count by exactly one.
    const int pooled = Npcs().npcPool.Count();
    enemy->Die({12.0f, 6.0f});
    ASSERT_TRUE(h->AdvanceUntil([&] { return enemy->currentState == NState::Deactive; }, 3.0f));
    EXPECT_EQ(Npcs().npcPool.Count(), pooled + 1);
    // A pooled enemy is used again, so nothing of its last life may stay: not the ragdoll, the hit
    // sides, the hat or the longer reach of a strike.
    EXPECT_FALSE(enemy->Object().ActiveSelf());
    EXPECT_FALSE(enemy->ragdollApplied);
    EXPECT_TRUE(enemy->hitSides.empty());
    EXPECT_EQ(enemy->currentHat->id, "hat0");
    EXPECT_FLOAT_EQ(enemy->hitDistance, 0.4f);
    EXPECT_EQ(Npcs().LostCount(), 0);
}

} // namespace
} // namespace fighttest
