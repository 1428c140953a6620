// The auto-play bot's choices, its driver through menus and the tutorial, and the determinism
// of a seeded bot session.
#include <cstdint>

#include "engine/core/Log.h"
#include "testing/FightFixture.h"
#include "game/core/AutoPlay.h"
#include "game/core/RRNSBot.h"
#include "game/scoring/RunTally.h"
#include "game/services/MonetizationManager.h"
#include "game/story/TutorialManager.h"

namespace fighttest {
namespace {

using Korvan::RRNSBot;

// Starts each test with a run in progress and the fighter standing at x = 0, so enemy distances
// are measured from a known place.
class BotTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        StartQuietRun();
        Fighter().Object().SetPosition({0.0f, CharacterManager::StandingY, CharacterManager::StandingZ});
    }
    // The coin flag is cleared before the base class tears down, while the manager that holds it
    // can still be reached.
    void TearDown() override {
        auto& coins = *Korvan::MonetizationManager::instance;
        coins.coinSpawned = false;
        FightTest::TearDown();
    }
};

// Strikes are given as a side: -1 is left, 1 is right and 0 means hold.
TEST_F(BotTest, WithNoEnemyAndNoCoinItStrikesLeft) { EXPECT_EQ(RRNSBot::ChooseStrike(), -1); }

TEST_F(BotTest, ItChoosesOnlyWhenTheFighterIsIdleDuringARun) {
    Fighter().currentState = CharacterManager::State::Recovering;
    EXPECT_EQ(RRNSBot::ChooseStrike(), 0);
    // Back to idle first, so that the stopped run is the only reason left for the second 0.
    Fighter().currentState = CharacterManager::State::Idle;
    Scene().gameStarted = false;
    EXPECT_EQ(RRNSBot::ChooseStrike(), 0);
}

// The enemy on the left would draw the bot that way, so a result of 1 shows that the coin comes
// first.
TEST_F(BotTest, ACoinOnTheRightTurnsItsAttentionRight) {
    Place(-1, 2.0f); // would otherwise be watched
    auto& coins = *Korvan::MonetizationManager::instance;
    coins.coinSpawned = true;
    coins.coinSide = 1;
    EXPECT_EQ(RRNSBot::ChooseStrike(), 1);
}

// One situation for the bot, with the side it should strike. The left enemy is always present and
// is the one being watched.
struct WatchCase {
    const char* name;
    float leftDistance; // the watched (left) side's nearest enemy
    float leftSpeed;
    float rightDistance; // <= 0: no enemy on the right
    int expected;
};

class BotWatchTest : public BotTest, public ::testing::WithParamInterface<WatchCase> {};

// The bot looks 0.4 seconds ahead: an enemy at 5 moving at 3 will be at 3.8, beyond the limit of
// 3, and is struck. One at 4 will be at 2.8, so the bot holds unless an enemy behind is too close,
// which 0.5 is and 0.7 is not.
TEST_P(BotWatchTest, ItStrikesAtWhatWillStillBeFarOrIsMarkedAndHoldsOtherwise) {
    const WatchCase& c = GetParam();
    Npc* left = Place(-1, c.leftDistance, c.leftSpeed);
    // A mark alone would cause a strike, so it is cleared whatever Place has set.
    left->markedForKill = false; // decided by the prediction alone
    if (c.rightDistance > 0.0f) Place(1, c.rightDistance);
    EXPECT_EQ(RRNSBot::ChooseStrike(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotWatchTest,
    ::testing::Values(WatchCase{"FarEnoughInFourTenths", 5.0f, 3.0f, 0.0f, -1},  // 5 - 1.2 > 3
                      WatchCase{"ComingIntoRange", 4.0f, 3.0f, 0.0f, 0},         // 4 - 1.2 < 3: wait
                      WatchCase{"OtherSideTooClose", 4.0f, 3.0f, 0.5f, 1},       // strike behind
                      WatchCase{"OtherSideNotClose", 4.0f, 3.0f, 0.7f, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// At distance 2 the enemy is already inside the limit of 3, so the mark is what causes the strike.
TEST_F(BotTest, AMarkedEnemyOnTheWatchedSideIsStruck) {
    Npc* left = Place(-1, 2.0f);
    left->markedForKill = true;
    EXPECT_EQ(RRNSBot::ChooseStrike(), -1);
}

// With the left side empty the right is watched by the same rule: 6 - 1.2 = 4.8 is beyond 3, so it
// strikes.
TEST_F(BotTest, EnemiesOnTheRightOnlyAreWatchedInsteadOfRunningFromThem) {
    Place(1, 6.0f, 3.0f);
    EXPECT_EQ(RRNSBot::ChooseStrike(), 1);
}

TEST_F(BotTest, DuringTheTutorialItLeavesTheStrikesToThePrompts) {
    Korvan::TutorialManager::instance->tutorialIndex = 2;
    EXPECT_EQ(RRNSBot::ChooseStrike(), 0);
}

// One bot session: runs, kills, best score and where the fighter ended, folded into a number.
// mistakeRate: the "botMistakeRate" setting as text, or nullptr to leave it unset.
std::uint64_t SessionFingerprint(std::uint32_t seed, bool newPlayer, const char* mistakeRate = nullptr) {
    // The tally and the auto-play switch are shared by the whole process, so both are set afresh
    // before the game boots.
    Korvan::RunTally::Clear();
    Korvan::SetAutoPlay(true);
    rrtest::Harness h(seed);
    // The rate goes into the settings before Boot, so the bot finds it there when it starts.
    if (mistakeRate) h.GetSettings().Set(RRNSBot::MistakeRateSetting, mistakeRate);
    if (!newPlayer) h.SetReturningPlayer();
    h.Boot();
    h.Advance(90.0f);
    // Position in whole thousandths, so even a small drift between two sessions changes the
    // number: 1.2345 becomes 1234.
    const auto x = static_cast<std::int64_t>(CharacterManager::instance->Object().Position().x * 1000.0f);
    std::uint64_t hash = 1469598103934665603ull;
    // Each value is mixed in by xor and then a multiplication, so the order of the values counts
    // as well as their sizes.
    for (std::int64_t v : {static_cast<std::int64_t>(Korvan::RunTally::runs), static_cast<std::int64_t>(Korvan::RunTally::kills),
                           static_cast<std::int64_t>(Korvan::RunTally::bestScore), static_cast<std::int64_t>(NpcManager::instance->killCount), x})
        hash = (hash ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
    // Switched off again so that later tests are not played by the bot.
    Korvan::SetAutoPlay(false);
    return hash;
}

TEST_F(FightTest, TheSameSeedPlaysTheSameSession) {
    EXPECT_EQ(SessionFingerprint(7, false), SessionFingerprint(7, false));
    EXPECT_NE(SessionFingerprint(7, false), SessionFingerprint(8, false));
}

TEST_F(FightTest, WithoutAMistakeRateTheBotPlaysExactlyAsBefore) {
    // Drawing even one unused random number would shift all later draws from the seed, so a rate
    // of 0 must match an unset rate exactly.
    const std::uint64_t unset = SessionFingerprint(7, false);
    EXPECT_EQ(SessionFingerprint(7, false, "0"), unset) << "a rate of 0 draws no random number";
    EXPECT_NE(SessionFingerprint(7, false, "0.2"), unset);
    EXPECT_EQ(SessionFingerprint(7, false, "0.2"), SessionFingerprint(7, false, "0.2")) << "mistakes follow the seed";
}

TEST_F(BotTest, AtItsMistakeRateAStrikeSlipsAndAWaitEndsInAStrikeTooEarly) {
    RRNSBot& bot = *h->GetScene().CreateObject("Bot").AddComponent<RRNSBot>();
    h->Step();
    // At a rate of 1 every chance of a mistake is taken, so the results below do not depend on the
    // seed.
    bot.mistakeRate = 1.0f;

    // Waiting for an enemy coming into reach (the bot would hold): it strikes at it now, once.
    Place(-1, 4.0f, 3.0f)->markedForKill = false;
    ASSERT_EQ(RRNSBot::ChooseStrike(), 0);
    // WithMistakes takes the intended choice and returns the one to act on: here a hold becomes a
    // strike at the watched left side.
    EXPECT_EQ(bot.WithMistakes(0), -1);
    EXPECT_EQ(bot.earlyStrikes, 1);
    EXPECT_EQ(bot.WithMistakes(0), 0) << "one early strike per wait";

    // A strike it means to make comes late: nothing for the slip's length.
    EXPECT_EQ(bot.WithMistakes(-1), 0);
    EXPECT_EQ(bot.slips, 1);
    EXPECT_EQ(bot.WithMistakes(-1), 0) << "still slipping";
    // Goes just past the longest possible slip. The rate then drops to 0 so that the next strike
    // cannot start another slip.
    h->Advance(RRNSBot::SlipMax + 0.05f);
    bot.mistakeRate = 0.0f;
    EXPECT_EQ(bot.WithMistakes(-1), -1);
}

TEST_F(FightTest, AMistakeRateSlipsAndLosesRuns) {
    struct Session {
        int runs = 0;
        int slips = 0;
        int earlyStrikes = 0;
    };
    // Plays 120 seconds with the same seed for each rate, so the rate is the only difference
    // between sessions.
    const auto play = [](const char* rate) {
        Korvan::RunTally::Clear();
        Korvan::SetAutoPlay(true);
        rrtest::Harness game(7);
        game.GetSettings().Set(RRNSBot::MistakeRateSetting, rate);
        game.SetReturningPlayer();
        game.Boot();
        game.Advance(120.0f);
        const RRNSBot* bot = game.Find<RRNSBot>();
        // The counters are copied out because the bot belongs to the local game and is gone when
        // the lambda returns.
        Session session{static_cast<int>(Korvan::RunTally::runs), bot->slips, bot->earlyStrikes};
        Korvan::SetAutoPlay(false);
        return session;
    };
    const Session careful = play("0");
    const Session sloppy = play("0.2");
    EXPECT_EQ(careful.slips + careful.earlyStrikes, 0);
    EXPECT_GT(sloppy.slips, 0);
    EXPECT_GT(sloppy.runs, careful.runs) << "mistakes end runs";
}

TEST_F(FightTest, AMistakeRateOutsideZeroToOneIsBroughtIntoRange) {
    struct Case {
        const char* setting;
        float used;
        bool warned;
    };
    // Text that is not a number is the settings' own fallback (0), without a word from the bot.
    for (const Case& c : {Case{"-1", 0.0f, true}, Case{"3", 1.0f, true}, Case{"x", 0.0f, false}, Case{"0.25", 0.25f, false}}) {
        SCOPED_TRACE(c.setting);
        // The capture starts before Boot so that a warning given while the bot starts is not
        // missed.
        engine::LogCapture log;
        Korvan::SetAutoPlay(true);
        rrtest::Harness game(1);
        game.GetSettings().Set(RRNSBot::MistakeRateSetting, c.setting);
        game.Boot();
        game.Step();
        EXPECT_FLOAT_EQ(game.Find<RRNSBot>()->mistakeRate, c.used);
        EXPECT_EQ(log.Contains(engine::Log::Level::Warning, "botMistakeRate"), c.warned);
        Korvan::SetAutoPlay(false);
    }
}

TEST_F(FightTest, TheDriverTakesANewPlayerThroughTheTutorialAndIntoMoreRuns) {
    Korvan::RunTally::Clear();
    Korvan::SetAutoPlay(true);
    // Replaces the fixture's harness with a fresh game. It is not marked as a returning player, so
    // the tutorial has to be played.
    h = std::make_unique<rrtest::Harness>(3);
    h->Boot();
    // Each wait has a limit in seconds, so a driver stuck in a menu or a prompt fails the test
    // instead of hanging it.
    ASSERT_TRUE(h->AdvanceUntil([] { return Korvan::TutorialManager::instance->tutorialIndex >= 4; }, 40.0f));
    ASSERT_TRUE(h->AdvanceUntil([] { return Korvan::RunTally::runs >= 2; }, 240.0f));
    EXPECT_GE(Korvan::TutorialManager::instance->tutorialIndex, 5);
    EXPECT_GT(Korvan::RunTally::kills, 0);
    EXPECT_EQ(NpcManager::instance->LostCount(), 0);
    Korvan::SetAutoPlay(false);
}

} // namespace
} // namespace fighttest
