// The scene state machine: launches, runs, game over, reset, revive, overlay, texts, demo fight.
#include <nlohmann/json.hpp>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StartBeltBadge.h"
#include "game/scoring/EndlessManager.h"
#include "game/items/StatManager.h"
#include "game/story/StoryManager.h"
#include "game/services/MonetizationManager.h"
#include "testing/FightFixture.h"
#include "game/core/DemoFight.h"
#include "game/core/ScreenFade.h"
#include "game/scoring/ScoreTexts.h"
#include "game/items/ItemManager.h"
#include "game/core/MenuManager.h"

namespace fighttest {
namespace {

using State = SceneManager::State;

// Takes the scene through its states in simulated time and checks what each change does to menu,
// fighter, enemies, overlay and statistics. A normal launch goes from waiting to trainArrived,
// then to gameStarted and gameOver, while a first launch goes straight from waiting to
// gameStarted. Tests begin either at the menu with BootReturning or inside a run with
// StartQuietRun, then call the scene directly or place an enemy to act on it. Timed changes are
// bracketed by one check just before the expected moment and one just after.
TEST_F(FightTest, FirstLaunchSkipsTheMenuAndStartsARunAfterFourSeconds) {
    h = std::make_unique<rrtest::Harness>();
    h->Boot();
    h->Step(2);
    // Saved before the run starts: a crash now would not replay the first launch.
    const auto saved = nlohmann::json::parse(h->Store().GetString("new_playerData"));
    EXPECT_FALSE(saved["firstStart"].get<bool>());
    // The two flags differ on purpose here: the saved one is already false, while the one in
    // memory stays true until the run starts.
    EXPECT_TRUE(Scene().firstStart);

    // 3.9 s is just short of the four-second wait, and the 0.2 s that follow take it to 4.1.
    h->Advance(3.9f);
    EXPECT_EQ(Scene().currentState, State::waiting);
    EXPECT_FALSE(Scene().gameStarted);
    h->Advance(0.2f);
    EXPECT_EQ(Scene().currentState, State::gameStarted);
    EXPECT_TRUE(Scene().gameStarted);
    EXPECT_TRUE(Scene().isEndless);
    EXPECT_EQ(Scene().headingAnim->CurrentState(), "headingClose");
    // Neither opened nor closed: on a first launch the menu is passed over altogether.
    EXPECT_NE(Scene().menu->CurrentState(), "menuOpen");
    EXPECT_NE(Scene().menu->CurrentState(), "menuClose");
    // The first run clears the first-start flag as it starts.
    EXPECT_FALSE(Scene().firstStart);
}

TEST_F(FightTest, NormalLaunchShowsTheMenuWithTheDemoFightBehindIt) {
    BootReturning();
    // Brackets the arrival at half a second, with checks at 0.45 and 0.55 s.
    h->Advance(0.45f);
    EXPECT_EQ(Scene().currentState, State::waiting);
    h->Advance(0.1f);
    EXPECT_EQ(Scene().currentState, State::trainArrived);
    EXPECT_EQ(Scene().menu->CurrentState(), "menuOpen");
    EXPECT_EQ(Scene().headingAnim->CurrentState(), "headingStart");
    EXPECT_FLOAT_EQ(Scene().chaserObject->LocalPosition().y, -1.0f);
    // The demo fight needs a frame after the arrival to bring in its first enemy.
    h->Step();
    EXPECT_GE(Npcs().AliveCount(), 1);
    EXPECT_FALSE(Scene().gameStarted);
}

TEST_F(FightTest, StartGameFromTheMenuEntersAnEndlessRunAndStartsInputHalfASecondLater) {
    BootReturning();
    h->Advance(1.0f);
    Scene().StartGame();
    EXPECT_EQ(Scene().currentState, State::gameStarted);
    EXPECT_TRUE(Scene().gameStarted);
    EXPECT_TRUE(Scene().isEndless);
    EXPECT_FALSE(Scene().ui2->ActiveSelf());
    EXPECT_EQ(Scene().menu->CurrentState(), "menuClose");
    EXPECT_FALSE(Scene().groundCollider->Enabled());
    EXPECT_EQ(Npcs().AliveCount(), 0); // the demo's enemies fly off
    // The run counts as started at once, but taps wait: input is still off at 0.45 s and on at
    // 0.55 s.
    h->Advance(0.45f);
    EXPECT_FALSE(Scene().inputStarted);
    h->Advance(0.1f);
    EXPECT_TRUE(Scene().inputStarted);
}

TEST_F(FightTest, StartGameIsIgnoredWhileAGiftIsOpenOrARunIsGoing) {
    BootReturning();
    h->Advance(1.0f);
    // An open gift must hold the scene in trainArrived; once the flag is cleared, the very same
    // call goes through.
    Scene().gettingItem = true;
    Scene().StartGame();
    EXPECT_EQ(Scene().currentState, State::trainArrived);
    Scene().gettingItem = false;
    Scene().StartGame();
    EXPECT_EQ(Scene().currentState, State::gameStarted);
    // Stops new spawns, so the enemy placed next is the only one that can be first in the list.
    Npcs().paused = true;
    Npc* enemy = Place(1, 5.0f);
    Scene().StartGame();
    EXPECT_EQ(Npcs().rightNpcs.First(), enemy); // no second kill-all
}

// menuAfter matters only for the delayed case; an instant game over is checked without any time
// passing.
struct GameOverCase {
    bool instant;
    float menuAfter; // seconds until the game-over menu shows
};

class GameOverTest : public FightTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverTest, TheRunEndsAndTheSceneResetsToTheGameOverMenu) {
    StartQuietRun();
    // Gives the reset something to clear; with an empty field the later count of 0 would prove
    // nothing.
    Place(-1, 2.0f);
    // Set by hand so the expected change is known: the saved total must rise by exactly these
    // three.
    Npcs().killCount = 3;
    const int killedBefore = Korvan::StatManager::Read(Korvan::StatManager::EnemiesKilled);

    Scene().GameOver(GetParam().instant);
    EXPECT_EQ(Scene().currentState, State::gameOver);
    EXPECT_FALSE(Scene().inputStarted);
    if (!GetParam().instant) {
        EXPECT_FALSE(Scene().ui2->ActiveSelf());
        // The menu must still be hidden at 0.95 s and appear within the next 0.1 s, which pins the
        // delay to about one second.
        h->Advance(GetParam().menuAfter - 0.05f);
        EXPECT_FALSE(Scene().ui2->ActiveSelf());
        ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().ui2->ActiveSelf(); }, 0.1f));
    }
    EXPECT_TRUE(Scene().ui2->ActiveSelf());
    EXPECT_FALSE(Scene().gameStarted);
    EXPECT_EQ(Scene().menu->CurrentState(), "menuGameOver");
    EXPECT_EQ(Npcs().AliveCount(), 0);
    EXPECT_FLOAT_EQ(Scene().targetCameraZ, -9.0f);
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::EnemiesKilled), killedBefore + 3);
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
}

// The name generator gives the cases readable names; test names may hold only letters and digits
// here, so the float is not printed.
INSTANTIATE_TEST_SUITE_P(Instants, GameOverTest, ::testing::Values(GameOverCase{true, 0.0f}, GameOverCase{false, 1.0f}),
                         [](const auto& testCase) { return testCase.param.instant ? "Instant" : "AfterOneSecond"; });

TEST_F(FightTest, PlayAgainFromGameOverPlaysTheRestartAnimation) {
    StartQuietRun();
    Scene().GameOver(true);
    h->Step();
    Scene().StartGame();
    // The menu was showing game over, so it plays its restart animation, not the menuClose of a
    // start from the main menu.
    EXPECT_EQ(Scene().menu->CurrentState(), "menuRestart");
    EXPECT_EQ(Scene().currentState, State::gameStarted);
}

TEST_F(FightTest, TheKillingStrikeEndsTheRunThroughItsAnimationEvents) {
    StartQuietRun();
    // No revive offer (it would freeze the strike): adverts off.
    Korvan::MonetizationManager::instance->adsDisabled = true;
    // Within the strike distance of 0.4 and with no speed of its own, so the next step brings the
    // strike.
    Place(1, 0.3f, 0.0f);
    h->Step();
    EXPECT_FALSE(Scene().gameStarted); // cleared by the killing strike itself
    EXPECT_FLOAT_EQ(Scene().targetCameraZ, -6.0f);
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Falling);
    // The flag and the state part ways during the strike: gameStarted is already false, but the
    // state turns to gameOver only when the animation gets there.
    EXPECT_EQ(Scene().currentState, State::gameStarted);
    ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().currentState == State::gameOver; }, 3.0f));
    ASSERT_TRUE(h->AdvanceUntil([this] { return Scene().ui2->ActiveSelf(); }, 1.5f));
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
}

TEST_F(FightTest, ReviveDuringTheKillingStrikeContinuesTheRun) {
    StartQuietRun();
    // A score that is not zero, to show that a revive continues the run instead of starting a new
    // one.
    Korvan::EndlessManager::instance->point = 700;
    Place(-1, 0.3f, 0.0f);
    h->Step();
    ASSERT_EQ(Fighter().currentState, CharacterManager::State::Falling);
    // Far enough in for the strike to be playing, but well before it would end the run.
    h->Advance(0.2f);
    Scene().OnRevive();
    EXPECT_TRUE(Scene().gameStarted);
    EXPECT_TRUE(Scene().inputStarted);
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
    EXPECT_EQ(Npcs().AliveCount(), 0);
    EXPECT_EQ(Korvan::EndlessManager::instance->point, 700);
    // Long enough for the strike to have reached its game over, had the revive not cut it off.
    h->Advance(2.0f);
    EXPECT_EQ(Scene().currentState, State::gameStarted); // the cut-off strike never ends the run
    // Nor do its blows land on the revived fighter once the striker is blown away.
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
}

// The two taps fall on either side of the strike's game over: 0.5 s is still inside the strike,
// 1.6 s is after it but before the reset that follows a second later.
struct MenuStrikeCase {
    const char* name;
    float playAfter; // seconds from the strike to the play tap
};

class MenuStrikeTest : public FightTest, public ::testing::WithParamInterface<MenuStrikeCase> {};

// The demo fight behind the game-over menu can fell the fighter too; play tapped during that
// strike, or after its game over but before the scene was put back, starts a whole run.
TEST_P(MenuStrikeTest, PlayAfterTheDemoFelledTheFighterStartsARunThatGoesOn) {
    StartQuietRun();
    Scene().GameOver(true);
    h->Step();
    Npc* striker = Place(1, 0.3f);
    ASSERT_NE(striker, nullptr);
    // Called directly so that the strike starts now and playAfter can be counted from this line.
    striker->Hit();
    h->Advance(0.1f);
    EXPECT_FALSE(Korvan::MenuManager::instance->resTimerActive); // no revive offer outside a run
    // playAfter runs from the strike, so the 0.1 s already spent is taken off: 1.6 leaves 1.5 to
    // wait.
    h->Advance(GetParam().playAfter - 0.1f);
    Scene().StartGame();
    // Runs past the time at which the old reset was due. If that reset were still pending, it
    // would end the new run and the checks below would fail.
    h->Advance(1.5f);
    EXPECT_EQ(Scene().currentState, State::gameStarted);
    EXPECT_TRUE(Scene().gameStarted);
    EXPECT_TRUE(Scene().inputStarted);
    EXPECT_TRUE(Scene().RunInProgress());
    EXPECT_NE(Fighter().currentState, CharacterManager::State::Falling);
    EXPECT_FALSE(Npcs().paused);
}

TEST_F(FightTest, ADemoKillingStrikeOnTheGameOverMenuPutsTheSceneBackWithoutCountingTheRunAgain) {
    StartQuietRun();
    Npcs().killCount = 3;
    Scene().GameOver(true);
    h->Step();
    // Both totals are read after the run's own game over, so any later rise could come only from
    // the demo's strike.
    const int killed = Korvan::StatManager::Read(Korvan::StatManager::EnemiesKilled);
    const int gameOvers = Korvan::MonetizationManager::instance->gameOverCount;
    Npc* striker = Place(1, 0.3f);
    ASSERT_NE(striker, nullptr);
    striker->Hit();
    ASSERT_EQ(Fighter().currentState, CharacterManager::State::Falling);
    h->Advance(3.0f); // the strike, its game over and the reset a second later
    EXPECT_EQ(Scene().currentState, State::gameOver);
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
    EXPECT_FALSE(Npcs().paused); // the demo goes on
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::EnemiesKilled), killed);
    EXPECT_EQ(Korvan::MonetizationManager::instance->gameOverCount, gameOvers);
}

INSTANTIATE_TEST_SUITE_P(PlayTaps, MenuStrikeTest,
                         ::testing::Values(MenuStrikeCase{"DuringTheStrike", 0.5f}, MenuStrikeCase{"BeforeTheReset", 1.6f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FightTest, ShineFadesTheOverlayLinearlyToBlackWithTheTargetAlphaAndHoldsIt) {
    BootReturning();
    h->Advance(0.2f);
    // Starts from a fully clear overlay, so that the alpha halfway through the fade is known.
    h->GetEngine().Render().SetOverlayColor(engine::Color::Clear());
    // The target is white, yet the overlay ends as black with alpha 1: only the alpha of the
    // target is used.
    Scene().Shine(engine::Color(1, 1, 1, 1), 0.2);
    // Half of the 0.2 s fade, so alpha should be near 0.5; the tolerance allows for where the
    // frames fall.
    h->Advance(0.1f);
    EXPECT_NEAR(Scene().OverlayColor().a, 0.5f, 0.06f);
    h->Advance(0.15f);
    EXPECT_EQ(Scene().OverlayColor(), engine::Color(0, 0, 0, 1));
    h->Advance(0.5f);
    EXPECT_EQ(Scene().OverlayColor(), engine::Color(0, 0, 0, 1));
}

TEST_F(FightTest, SceneryBeyondTheLimitIsRecentredAndTheOverlayFadesOut) {
    BootReturning();
    h->Advance(0.2f);
    h->GetEngine().Render().SetOverlayColor(engine::Color(0, 0, 0, 0.8f));
    // Far beyond the limit on x only. Recentring must bring x back to the start and leave y at 3
    // and z at -10.
    Scene().mover->SetLocalPosition({900.0f, 3.0f, -10.0f});
    h->Step();
    // Back at the start; the mover then rolls on for the rest of that frame.
    const engine::Vector3 p = Scene().mover->Position();
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LT(p.x, 0.5f);
    EXPECT_EQ(p.y, 3.0f);
    EXPECT_EQ(p.z, -10.0f);
    // The jump and the fade belong together: recentring also sets a clear target, and the 0.8
    // alpha then runs down to 0.
    EXPECT_EQ(Scene().fade->shineTarget, engine::Color(0, 0, 0, 0));
    h->Advance(0.6f);
    EXPECT_NEAR(Scene().OverlayColor().a, 0.0f, 1e-5f);
}

// colorIndex follows the level but stops at 15, so level 20 still shows colour 15. In these cases
// the alternate image is on for 2 and 14 and off for 0, 1, 15 and 20.
struct BeltCase {
    int level;
    bool alternate;
    int colorIndex;
};

class BeltBadgeTest : public FightTest, public ::testing::WithParamInterface<BeltCase> {};

TEST_P(BeltBadgeTest, TheBadgeShowsTheBeltOfTheReadyExam) {
    BootReturning();
    h->Step(2);
    Korvan::StoryManager::instance->level = GetParam().level;
    Scene().isBeltExamReady = true;
    // The badge does not watch the level or the flag, so the test calls this after each change.
    Scene().SetStartBeltState();
    EXPECT_TRUE(Scene().beltBadge->beltImage->Object().ActiveSelf());
    EXPECT_TRUE(Scene().beltBadge->beltRadial->Object().ActiveSelf());
    EXPECT_EQ(Scene().beltBadge->beltAltImage->Object().ActiveSelf(), GetParam().alternate);
    ASSERT_NE(Korvan::ItemManager::instance, nullptr);
    EXPECT_EQ(Scene().beltBadge->beltImage->color,
              Korvan::ItemManager::instance->beltColors[static_cast<std::size_t>(GetParam().colorIndex)]);
    Scene().isBeltExamReady = false;
    Scene().SetStartBeltState();
    EXPECT_FALSE(Scene().beltBadge->beltImage->Object().ActiveSelf());
    EXPECT_FALSE(Scene().beltBadge->beltRadial->Object().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, BeltBadgeTest,
                         ::testing::Values(BeltCase{0, false, 0}, BeltCase{1, false, 1}, BeltCase{2, true, 2},
                                           BeltCase{14, true, 14}, BeltCase{15, false, 15}, BeltCase{20, false, 15}));

TEST_F(FightTest, ScoreTextsAreRewrittenOnlyWhenAShownValueChanges) {
    StartQuietRun();
    h->Step();
    EXPECT_EQ(Scene().scoreTexts->pointsText->text, "0 P");
    EXPECT_EQ(Scene().scoreTexts->coinsText->text, "0 (0) C");
    // A marker in place of the real text: a rewrite on every frame would wipe it out, so its
    // survival shows that nothing was written.
    Scene().scoreTexts->pointsText->text = "untouched";
    h->Step(3);
    EXPECT_EQ(Scene().scoreTexts->pointsText->text, "untouched");
    Korvan::EndlessManager::instance->point = 250;
    h->Step();
    EXPECT_EQ(Scene().scoreTexts->pointsText->text, "250 P");
    // The points stay at 250, but game over changes the wording from P to points, so the texts
    // must be written again even though no number changed.
    Scene().GameOver(true);
    h->Step();
    EXPECT_EQ(Scene().scoreTexts->pointsText->text, "250 points");
    EXPECT_EQ(Scene().scoreTexts->coinsText->text, "0 (0) coins");
}

TEST_F(FightTest, DemoEnemyReachingEightAndAHalfUnitsBringsExactlyOneFollower) {
    BootReturning();
    h->Advance(0.6f);
    ASSERT_EQ(Scene().currentState, State::trainArrived);
    // Removes the enemies the demo brought in by itself, so the counts below start from none.
    Npcs().KillAll({0, 10}, {0, 0}, nullptr);
    Npcs().SpawnEnemyStarting(1);
    Npc* first = Npcs().rightNpcs.First();
    ASSERT_NE(first, nullptr);
    const float playerX = PlayerX();
    first->Object().SetPosition({playerX + 8.6f, CharacterManager::StandingY, CharacterManager::StandingZ});
    // Without speed the enemy stays where the test puts it, 0.1 outside the 8.5 limit first and
    // 0.1 inside it later.
    first->speed = 0.0f;
    h->Step(3);
    EXPECT_EQ(Npcs().AliveCount(), 1);
    first->Object().SetPosition({playerX + 8.4f, CharacterManager::StandingY, CharacterManager::StandingZ});
    h->Step();
    // lastRight remembers the enemy that has already brought its follower. That is why five more
    // steps within the limit add nobody.
    EXPECT_EQ(Scene().demoFight->lastRight, first);
    EXPECT_EQ(Npcs().AliveCount(), 2);
    h->Step(5);
    EXPECT_EQ(Npcs().AliveCount(), 2);
}

TEST_F(FightTest, DemoFighterStrikesWhenTheEnemyIsWithinTheDrawnRange) {
    BootReturning();
    h->Advance(0.6f);
    Npcs().KillAll({0, 10}, {0, 0}, nullptr);
    Npcs().SpawnEnemyStarting(-1);
    Npc* enemy = Npcs().leftNpcs.First();
    ASSERT_NE(enemy, nullptr);
    enemy->speed = 0.0f;
    // Marks the enemy as one that has already been followed, by the same memory that lastRight
    // keeps for the other side.
    Scene().demoFight->lastLeft = enemy; // no follow-up for this test
    // The range is normally drawn at random, so it is fixed here: 2.6 is just outside 2.5 and must
    // leave the fighter idle, while 2.4 is just inside and must start the dash.
    Scene().demoFight->lastHitRange = 2.5f;
    enemy->Object().SetPosition({PlayerX() - 2.6f, CharacterManager::StandingY, CharacterManager::StandingZ});
    h->Step(2);
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Idle);
    enemy->Object().SetPosition({PlayerX() - 2.4f, CharacterManager::StandingY, CharacterManager::StandingZ});
    h->Step();
    EXPECT_EQ(Fighter().currentState, CharacterManager::State::Running);
    EXPECT_EQ(Fighter().side, -1);
    // Only the bounds can be checked once the fighter has struck, since the exact value of a drawn
    // range is not known to the test.
    EXPECT_GE(Scene().demoFight->lastHitRange, 2.0f);
    EXPECT_LE(Scene().demoFight->lastHitRange, 3.0f);
}

} // namespace
} // namespace fighttest
