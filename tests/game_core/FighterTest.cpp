// The player's fighter and touch input: halves, the pause corner, queueing, dash, hit, miss,
// recovery, combo, zoom and the coin target.
#include "testing/FightFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Scene.h"
#include "game/items/StatManager.h"
#include "game/core/InputManager.h"
#include "game/items/ItemManager.h"
#include "game/services/MonetizationManager.h"

namespace fighttest {
namespace {

using FState = CharacterManager::State;

// Sends taps through the real input path and follows the fighter from Idle into the dash
// (Running), then back to Idle after a hit or through Recovering after a miss. A tap is only
// queued until the next Step, which turns it into a strike or leaves it waiting in inputQueue
// behind the current one. Each test starts in a run with the fighter at x = 0, so PlayerX() is
// also the length of the dash.
class FighterTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        StartQuietRun();
        Fighter().Object().SetPosition({0.0f, CharacterManager::StandingY, CharacterManager::StandingZ});
    }
    // Steps until the fighter leaves the dash.
    void FinishDash() {
        // A failed ASSERT returns from this helper only; the calling test goes on and fails at its
        // own checks too.
        ASSERT_TRUE(h->AdvanceUntil([this] { return Fighter().currentState != FState::Running; }, 0.5f));
    }
};

TEST_F(FighterTest, TwoFingersOnOneHalfGiveOneStrike) {
    h->TapLeft();
    h->TapLeft();
    h->Step();
    EXPECT_EQ(Fighter().currentState, FState::Running);
    EXPECT_EQ(Fighter().side, -1);
    // The first tap has already left the queue to start the dash, so an empty queue means that the
    // second was not kept.
    EXPECT_EQ(Fighter().inputQueue.Count(), 0);
}

TEST_F(FighterTest, BothHalvesInOneFrameQueueOneStrikePerSideInTouchOrder) {
    // The right strike needs something to hit: a dash into the air would drop the left tap that
    // this test wants to see waiting.
    Npc* enemy = Place(1, 2.5f);
    h->Step();
    // The mark is set in the step before the taps; it confirms that the enemy is within reach.
    ASSERT_TRUE(enemy->markedForKill);
    h->TapRight();
    h->TapLeft();
    h->Step();
    EXPECT_EQ(Fighter().side, 1);
    ASSERT_EQ(Fighter().inputQueue.Count(), 1);
    EXPECT_EQ(Fighter().inputQueue.Peek(), -1);
    FinishDash();
    EXPECT_EQ(Fighter().currentState, FState::Idle); // the dash ended on the enemy
    h->Step();
    // The waiting left strike starts one frame after the dash ends, with no new tap.
    EXPECT_EQ(Fighter().currentState, FState::Running);
    EXPECT_EQ(Fighter().side, -1);
}

TEST_F(FighterTest, ThePauseCornerNeverStrikesAndEndsTheFramesTouches) {
    h->TapTopRightCorner();
    // This tap comes after the corner tap in the same frame and is lost with it. On its own it
    // would be an ordinary strike.
    h->TapLeft();
    h->Step();
    EXPECT_EQ(Fighter().currentState, FState::Idle);
    EXPECT_EQ(Fighter().inputQueue.Count(), 0);
    h->TapTopRightCorner();
    h->Step();
    EXPECT_EQ(Fighter().currentState, FState::Idle);
}

TEST_F(FighterTest, TapsAreNotStrikesWhileInputIsOffOrTheGameIsFrozen) {
    Scene().inputStarted = false;
    h->TapRight();
    h->Step();
    EXPECT_EQ(Fighter().currentState, FState::Idle);
    Scene().inputStarted = true;
    engine::Time::SetTimeScale(0.0f);
    h->TapRight();
    h->Step();
    EXPECT_EQ(Fighter().currentState, FState::Idle);
    // The time scale is global, so it must go back to 1 here. The tap that follows shows that the
    // ones before were refused because of the freeze and not for some other reason.
    engine::Time::SetTimeScale(1.0f);
    h->TapRight();
    h->Step();
    EXPECT_EQ(Fighter().currentState, FState::Running);
}

TEST_F(FighterTest, AStrikeIntoEmptyAirDashesThreeUnitsAndDropsTapsUntilRecovered) {
    h->TapRight();
    h->Step();
    ASSERT_EQ(Fighter().currentState, FState::Running);
    EXPECT_FALSE(Fighter().willHit);
    h->TapLeft(); // during a dash into the air: dropped when the recovery starts
    FinishDash();
    EXPECT_EQ(Fighter().currentState, FState::Recovering);
    EXPECT_FLOAT_EQ(PlayerX(), 3.0f);
    EXPECT_EQ(Fighter().inputQueue.Count(), 0);
    h->TapLeft(); // during the recovery: dropped
    // The two waits enclose the length of the recovery: still on after about 0.15 s, over by about
    // 0.25 s.
    h->Advance(0.15f);
    EXPECT_EQ(Fighter().currentState, FState::Recovering);
    h->Advance(0.1f);
    EXPECT_EQ(Fighter().currentState, FState::Idle);
    // Two more frames give a tap kept by mistake the chance to start a dash, which would change
    // the state and the position.
    h->Step(2);
    EXPECT_EQ(Fighter().currentState, FState::Idle);
    EXPECT_FLOAT_EQ(PlayerX(), 3.0f);
}

TEST_F(FighterTest, AStrikeLandsReachShortOfTheEnemyAndKillsIt) {
    // With a reach of 0, landing short of the enemy and landing on it would be the same place.
    ASSERT_GT(Fighter().GetReach(), 0.0f);
    // Base range plus reach is the farthest distance at which an enemy is targeted. This one
    // stands 0.3 inside it; the next test places one 0.05 outside.
    Npc* enemy = Place(1, Fighter().baseRange + Fighter().GetReach() - 0.3f);
    h->Step();
    h->TapRight();
    h->Step();
    EXPECT_EQ(Fighter().markedNpc, enemy);
    EXPECT_TRUE(Fighter().willHit);
    // The target is held in Waiting while the dash is under way, so the landing point does not
    // move.
    EXPECT_EQ(enemy->currentState, Npc::State::Waiting);
    FinishDash();
    EXPECT_FLOAT_EQ(PlayerX(), enemy->X() - Fighter().GetReach());
    EXPECT_EQ(enemy->currentState, Npc::State::Falling);
    // The kill takes the enemy out of its side's list at once, while its body is still falling.
    EXPECT_TRUE(Npcs().rightNpcs.Empty());
    EXPECT_EQ(Npcs().killCount, 1);
}

TEST_F(FighterTest, AnEnemyFartherThanTheThreatPositionIsNotTargeted) {
    const float threat = Fighter().baseRange + Fighter().GetReach();
    Place(1, threat + 0.05f);
    h->TapRight();
    h->Step();
    EXPECT_EQ(Fighter().markedNpc, nullptr);
    EXPECT_FALSE(Fighter().willHit);
}

TEST_F(FighterTest, AStrikeAtAnEnemyCloserThanTheReachNeverMovesTheFighterBack) {
    // Landing one reach short would mean 0.9 - 1 = -0.1 reaches, behind the fighter, so the dash
    // has to stay at 0 and still count as a hit.
    Place(1, Fighter().GetReach() * 0.9f);
    h->TapRight();
    h->Step();
    FinishDash();
    EXPECT_FLOAT_EQ(PlayerX(), 0.0f);
    EXPECT_EQ(Fighter().currentState, FState::Idle);
}

TEST_F(FighterTest, TheComboCyclesOverHitsAndMissesAndIsNotResetBetweenRuns) {
    // Read and not assumed to be 0, since the index carries over from earlier strikes and runs.
    const int start = Fighter().comboIndex;
    for (int i = 0; i < 5; ++i) {
        // Five strikes over four animations are sure to pass the wrap: starting at 3 the order is
        // 3, 0, 1, 2, 3.
        const int expected = (start + i) % 4;
        h->TapLeft();
        h->Step();
        EXPECT_EQ(Fighter().skeletonAnimation->CurrentAnimation(), "FistAttack" + std::to_string(expected));
        EXPECT_EQ(Fighter().comboIndex, (expected + 1) % 4);
        // These strikes meet nothing, so the wait includes the recovery; a tap during it would be
        // dropped.
        h->AdvanceUntil([this] { return Fighter().currentState == FState::Idle; }, 1.0f);
    }
    const int before = Fighter().comboIndex;
    Scene().GameOver(true);
    h->Step();
    Scene().StartGame();
    EXPECT_EQ(Fighter().comboIndex, before);
}

TEST_F(FighterTest, TheCameraStaysInWhileHitsFollowWithinASecond) {
    Place(-1, 2.0f);
    Place(-1, 2.0f); // queued behind the first at the minimum distance
    h->TapLeft();
    h->Step();
    EXPECT_TRUE(Fighter().isZooming);
    h->Advance(0.9f);
    EXPECT_TRUE(Fighter().isZooming);
    h->TapLeft(); // a second hit keeps it
    h->Step();
    h->Advance(0.9f);
    EXPECT_TRUE(Fighter().isZooming);
    // 0.9 + 0.2 = 1.1 s since the second hit, just over the second allowed. Counted from the first
    // hit, the zoom would already have ended at the check before.
    h->Advance(0.2f);
    EXPECT_FALSE(Fighter().isZooming);
}

TEST_F(FighterTest, AStrikeTowardsACoinInReachCountsAsAHitAndEndsOnTheCoin) {
    auto& coins = *Korvan::MonetizationManager::instance;
    // A bare object stands for the coin, placed 2 units to the right; the fighter only needs its
    // position, side and spawn time.
    engine::SceneObject& coin = h->GetScene().CreateObject("TestCoin");
    coin.SetPosition({2.0f, 1.5f, 0.0f});
    coins.coinObject = &coin;
    coins.coinSpawned = true;
    coins.coinSide = 1;
    coins.coinSpawnTime = engine::Time::CurrentTimeExact(); // out just now: it does not expire
    h->TapRight();
    h->Step();
    EXPECT_TRUE(Fighter().willHit);
    FinishDash();
    EXPECT_EQ(Fighter().currentState, FState::Idle);
    // The dash ends on the coin itself at 2.0, unlike one at an enemy, which stops a reach short.
    EXPECT_FLOAT_EQ(PlayerX(), 2.0f);
    // The manager holds a raw pointer to a scene object, so the flag and the pointer are both
    // cleared before the scene goes away.
    coins.coinSpawned = false;
    coins.coinObject = nullptr;
}

TEST_F(FighterTest, BeingStruckDownCountsAndTheResetStandsTheFighterUp) {
    // The counter may already hold deaths, so only the increase is checked.
    const int before = Korvan::StatManager::Read(Korvan::StatManager::Deaths);
    Fighter().GotHit({3.0f, 2.0f}, false);
    EXPECT_EQ(Fighter().currentState, FState::Falling);
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::Deaths), before + 1);
    h->TapLeft();
    h->Step();
    EXPECT_EQ(Fighter().inputQueue.Count(), 0); // a falling fighter takes no taps
    // Height and depth are moved off the standing values on purpose. Reset has to restore those
    // two and leave x at 1.
    Fighter().Object().SetPosition({1.0f, 0.2f, 0.0f});
    Fighter().Reset();
    EXPECT_EQ(Fighter().currentState, FState::Idle);
    EXPECT_EQ(Fighter().Object().Position(),
              engine::Vector3(1.0f, CharacterManager::StandingY, CharacterManager::StandingZ));
}

} // namespace
} // namespace fighttest
