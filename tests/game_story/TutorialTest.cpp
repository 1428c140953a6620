// A new player's first run: the scripted enemies, the freezes, the prompts over the half to
// tap, and the progress kept in the player record.
#include <nlohmann/json.hpp>

#include "testing/FightFixture.h"
#include "game/story/Tutorial.h"
#include "game/story/TutorialManager.h"
#include "engine/ui/Text.h"

namespace fighttest {
namespace {

using Korvan::TutorialManager;

// Plays a booted first run through the real scene by stepping the harness, tapping halves of the
// screen, and reading the tutorial manager, the enemy lists and the stored player record. Setup
// leaves each test at the moment the run has started, with tutorial 0 still to come. From there a
// test waits for a freeze, which is a time scale of zero, answers the prompt, and checks that play
// resumes and the index moves on. The index goes 0, 2, 3, 4 and finally 5 at the game over, and
// its saved copy is checked beside the one in memory.
class TutorialTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        h = std::make_unique<rrtest::Harness>();
        h->Boot(); // a new player: the first run starts by itself
        // A fatal failure in SetUp makes googletest skip the test body, so no test plays against a
        // run that never started.
        ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().gameStarted; }, 5.0f));
    }
    TutorialManager& Tutorials() { return *TutorialManager::instance; }
    // The comparison is exact, so a game that is merely slowed down does not count as frozen.
    bool Frozen() const { return engine::Time::TimeScale() == 0.0f; }
    bool WaitForFreeze(float seconds = 8.0f) {
        return h->AdvanceUntil([this] { return Frozen(); }, seconds);
    }
    // Reads the stored record rather than the manager, which proves that progress was written out.
    // A record without the field fails the test, because get<int> throws on null.
    int SavedIndex() {
        return nlohmann::json::parse(h->Store().GetString("new_playerData"))["tutorialIndex"].get<int>();
    }
    // The second step of a two-tap tutorial: the prompt after the 0.4 s of play.
    void PassSecondPrompt() {
        ASSERT_TRUE(WaitForFreeze(2.0f));
        h->TapLeft();
        h->Step();
        ASSERT_FALSE(Frozen());
    }
};

TEST_F(TutorialTest, TheFirstEnemyComesFromTheRightAndFreezesTheGameWithAPrompt) {
    EXPECT_EQ(Tutorials().tutorialIndex, 0);
    // One frame is enough for the scripted enemy to exist, so its side and speed are checked long
    // before it triggers the freeze.
    h->Step();
    ASSERT_EQ(Npcs().rightNpcs.Count(), 1);
    EXPECT_TRUE(Npcs().leftNpcs.Empty());
    EXPECT_FLOAT_EQ(Npcs().rightNpcs.First()->speed, 4.0f);
    EXPECT_EQ(Tutorials().activeTutorial, Tutorials().tutorials[0]);
    ASSERT_TRUE(WaitForFreeze());
    EXPECT_TRUE(Npcs().rightNpcs.First()->markedForKill);
    // Sides are 1 for the right half, -1 for the left and 0 for no prompt.
    EXPECT_EQ(Tutorials().ShownTapSide(), 1);
    EXPECT_EQ(Tutorials().ShownTapText(), "TAP!");
    EXPECT_TRUE(Tutorials().tapRight->Object().ActiveSelf());
    EXPECT_FALSE(Tutorials().tapLeft->Object().ActiveSelf());
}

TEST_F(TutorialTest, AWrongHalfDoesNothingAndTheRightHalfStrikesAndSkipsTutorialOne) {
    ASSERT_TRUE(WaitForFreeze());
    h->TapLeft();
    // Several frames pass so that a late reaction to the wrong tap would also be caught.
    h->Step(5);
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
    EXPECT_EQ(Tutorials().tutorialIndex, 0);

    h->TapRight();
    h->Step();
    EXPECT_FALSE(Frozen());
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Running);
    EXPECT_EQ(Fighter().side, 1);
    // The index jumps from 0 to 2 on one correct tap, and tutorials[2] is the next panel to become
    // active. Code that expects each tutorial to add one would break here.
    EXPECT_EQ(Tutorials().tutorialIndex, 2);
    EXPECT_EQ(SavedIndex(), 2);
    EXPECT_EQ(Tutorials().ShownTapSide(), 0);
    // Still the active panel until the next tutorial takes over.
    EXPECT_EQ(Tutorials().activeTutorial, Tutorials().tutorials[0]);
    ASSERT_TRUE(h->AdvanceUntil([this] { return Tutorials().activeTutorial == Tutorials().tutorials[2]; }, 1.0f));
    ASSERT_EQ(Npcs().leftNpcs.Count(), 1);
    // Two entries in hitSides mean two strikes, which is why this tutorial shows two prompts.
    EXPECT_EQ(Npcs().leftNpcs.First()->hitSides.size(), 2u);
}

TEST_F(TutorialTest, WhileTheTutorialRunsTapsOutsideThePromptsNeverStrike) {
    h->Advance(1.0f);
    EXPECT_FALSE(Scene().inputStarted);
    h->TapLeft();
    h->TapRight();
    h->Step();
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
}

TEST_F(TutorialTest, TheTwoHitEnemyAsksForASecondTapAfterFourTenthsOfPlay) {
    ASSERT_TRUE(WaitForFreeze());
    h->TapRight();
    ASSERT_TRUE(h->AdvanceUntil([this] { return Tutorials().activeTutorial == Tutorials().tutorials[2]; }, 1.0f));
    ASSERT_TRUE(WaitForFreeze());
    EXPECT_EQ(Tutorials().ShownTapSide(), -1);
    EXPECT_EQ(Tutorials().ShownTapText(), "TAP!");
    h->TapRight(); // wrong half
    h->Step(3);
    EXPECT_TRUE(Frozen());
    h->TapLeft();
    h->Step();
    // Game time stands still during a freeze, so the difference taken from here measures play
    // only.
    const double firstTap = engine::Time::CurrentTimeExact();
    EXPECT_FALSE(Frozen());
    ASSERT_TRUE(WaitForFreeze(2.0f));
    EXPECT_NEAR(engine::Time::CurrentTimeExact() - firstTap, 0.4, 0.02);
    EXPECT_EQ(Tutorials().ShownTapSide(), -1);
    EXPECT_EQ(Tutorials().ShownTapText(), "TAP AGAIN!");
    h->TapLeft();
    h->Step();
    EXPECT_FALSE(Frozen());
    EXPECT_EQ(Tutorials().tutorialIndex, 3);
    EXPECT_EQ(SavedIndex(), 3);
}

TEST_F(TutorialTest, AfterTheLastTutorialNormalPlayBeginsAndTheGameOverMarksItDone) {
    ASSERT_TRUE(WaitForFreeze());
    h->TapRight();
    h->Step();
    ASSERT_TRUE(h->AdvanceUntil([this] { return Tutorials().activeTutorial == Tutorials().tutorials[2]; }, 1.0f));
    ASSERT_TRUE(WaitForFreeze());
    h->TapLeft();
    h->Step();
    PassSecondPrompt();
    ASSERT_TRUE(h->AdvanceUntil([this] { return Tutorials().activeTutorial == Tutorials().tutorials[3]; }, 1.0f));
    ASSERT_EQ(Npcs().rightNpcs.Count(), 1);
    // The entries are in strike order, and the prompts below follow them: first the right half,
    // then the left. As the second tap changes sides, its text stays "TAP!" and not "TAP AGAIN!".
    EXPECT_EQ(Npcs().rightNpcs.First()->hitSides, (std::vector<int>{1, -1}));
    ASSERT_TRUE(WaitForFreeze());
    EXPECT_EQ(Tutorials().ShownTapSide(), 1);
    h->TapRight();
    h->Step();
    ASSERT_TRUE(WaitForFreeze(2.0f));
    EXPECT_EQ(Tutorials().ShownTapSide(), -1);
    EXPECT_EQ(Tutorials().ShownTapText(), "TAP!");
    EXPECT_FALSE(Scene().inputStarted);
    h->TapLeft();
    h->Step();
    EXPECT_EQ(Tutorials().tutorialIndex, 4);
    EXPECT_EQ(SavedIndex(), 4);
    EXPECT_EQ(Tutorials().activeTutorial, nullptr);
    EXPECT_TRUE(Scene().inputStarted);
    // The start time lies 15 s ahead of the last tap, yet enemies are expected within the next
    // half second, so it does not hold back spawning.
    EXPECT_NEAR(Npcs().gameStartTime, engine::Time::CurrentTimeExact() + 15.0, 0.02);
    h->Advance(0.5f);
    EXPECT_GT(Npcs().AliveCount(), 0); // the spawner takes over

    Scene().GameOver(true);
    // In memory the index is 5 as soon as GameOver returns, while the record is read only after a
    // further frame.
    EXPECT_EQ(Tutorials().tutorialIndex, 5);
    h->Step();
    EXPECT_EQ(SavedIndex(), 5);
}

TEST_F(TutorialTest, ARunThatEndsDuringATutorialStartsTheSameTutorialAgain) {
    ASSERT_TRUE(WaitForFreeze());
    // The run is ended from inside a freeze, so the time scale is restored by hand first; at zero,
    // game time would not move.
    engine::Time::SetTimeScale(1.0f);
    Scene().GameOver(true);
    h->Step();
    EXPECT_EQ(Tutorials().tutorialIndex, 0);
    Scene().StartGame();
    ASSERT_TRUE(h->AdvanceUntil([this] { return Npcs().rightNpcs.Count() == 1; }, 1.0f));
    EXPECT_EQ(Tutorials().activeTutorial, Tutorials().tutorials[0]);
    // It watches the new enemy, not the one of the ended run.
    Npc* watched = Tutorials().tutorials[0]->npc;
    // Null is accepted because the tutorial may not have taken up its enemy yet at this frame.
    EXPECT_TRUE(watched == nullptr || watched == Npcs().rightNpcs.First());
    ASSERT_TRUE(WaitForFreeze());
    EXPECT_EQ(Tutorials().ShownTapSide(), 1);
}

TEST_F(TutorialTest, SetTapStateShowsOnePromptOrNoneAndIgnoresOtherValues) {
    Tutorials().SetTapState(-1, "x");
    EXPECT_TRUE(Tutorials().tapLeft->Object().ActiveSelf());
    EXPECT_FALSE(Tutorials().tapRight->Object().ActiveSelf());
    EXPECT_EQ(Tutorials().tapLeft->text, "x");
    // 7 is no side, so the call changes neither the visible prompt nor its text, and the left one
    // keeps "x".
    Tutorials().SetTapState(7, "y");
    EXPECT_TRUE(Tutorials().tapLeft->Object().ActiveSelf());
    EXPECT_EQ(Tutorials().tapLeft->text, "x");
    Tutorials().SetTapState(1, "");
    EXPECT_FALSE(Tutorials().tapLeft->Object().ActiveSelf());
    EXPECT_TRUE(Tutorials().tapRight->Object().ActiveSelf());
    Tutorials().SetTapState(0, "");
    EXPECT_FALSE(Tutorials().tapRight->Object().ActiveSelf());
}

} // namespace
} // namespace fighttest
