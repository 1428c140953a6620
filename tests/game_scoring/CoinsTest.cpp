// Points of an endless run, the coin pickups and their combos, the balance during and after a
// run, and the game-over screen's item for coins.
#include "testing/RunFixture.h"
#include "engine/ui/Text.h"
#include "game/story/StoryManager.h"

namespace scoringtest {
namespace {

using CoinsTest = RunTest;

// Type 0 is the normal enemy, 2 and 3 are special: three times 100 and twice 150 make 600. With no
// coin picked up, the points without coins are the same.
TEST_F(CoinsTest, NormalKillsScoreAHundredAndSpecialOnesAHundredAndFifty) {
    BootAndStart();
    for (int type : {0, 2, 0, 3, 0}) KillNew(type);
    EXPECT_EQ(Endless().point, 600);
    EXPECT_EQ(Endless().pointWithoutCoins, 600);
    EndRun();
    // Nothing scores once the run is over.
    Endless().OnNormalEnemyKilled();
    Endless().OnSpecialEnemyKilled();
    EXPECT_EQ(Endless().point, 600);
    // The highest score is taken at the end of the run, and the two late kills leave it at 600.
    EXPECT_EQ(Stats().Value(StatManager::HighestScore), 600);
}

TEST_F(CoinsTest, TheFirstCoinComesAtTheFirstCheckAfterTheFirstKill) {
    BootAndStart();
    h->Advance(3.0f);
    EXPECT_FALSE(Coins().coinSpawned);
    KillNew();
    // Noted before the step, because the coin is placed relative to where the fighter stands
    // during it.
    const float fighterX = PlayerX();
    h->Step();
    ASSERT_TRUE(Coins().coinSpawned);
    EXPECT_DOUBLE_EQ(Coins().coinSpawnTime, Now());
    // Multiplying by the side, 1 or -1, makes the distance positive on both sides. A coin placed
    // on the wrong side comes out negative and fails the lower bound.
    const float distance = (Coins().coinObject->Position().x - fighterX) * static_cast<float>(Coins().coinSide);
    EXPECT_GE(distance, MonetizationManager::CoinMinDistance);
    EXPECT_LE(distance, MonetizationManager::CoinMaxDistance);
    EXPECT_EQ(Coins().lastCoinSide, Coins().coinSide);
    // It pops in within 0.21 s and then keeps its size.
    h->Advance(0.1f);
    EXPECT_LT(Coins().coinObject->LocalScale().x, MonetizationManager::CoinFullScale);
    h->Advance(0.2f);
    EXPECT_FLOAT_EQ(Coins().coinObject->LocalScale().x, MonetizationManager::CoinFullScale);
    EXPECT_TRUE(Coins().coinObject->ActiveSelf());
}

// The balance starts at 10, so the coins of three pickups (13) can be told from the combo and the
// collected statistic, both 3.
TEST_F(CoinsTest, AChainOfPickupsCountsAComboUntilACoinExpires) {
    BootAndStart(R"("coins":10)");
    KillNew();
    h->Step();
    engine::Text* combo = Coins().comboText;
    ASSERT_NE(combo, nullptr);
    for (int pickup = 1; pickup <= 3; ++pickup) {
        ReachCoin();
        h->Step();
        EXPECT_EQ(Coins().comboCount, pickup);
        // A single pickup is no combo yet; the text appears from the second on.
        EXPECT_EQ(combo->Object().ActiveSelf(), pickup >= 2);
        if (pickup >= 2) {
            EXPECT_EQ(combo->text, "COMBO x" + std::to_string(pickup));
        }
        // The next coin is out at once, on the other side three times in four.
        EXPECT_TRUE(Coins().coinSpawned);
        EXPECT_EQ(Coins().lastCoinSide, Coins().coinSide);
    }
    EXPECT_EQ(Coins().coins, 13);
    EXPECT_EQ(Coins().highestCoinCombo, 3);
    EXPECT_EQ(Stats().Value(StatManager::HighestCoinCombo), 3);
    EXPECT_EQ(Stats().Value(StatManager::CoinsCollected), 3);

    // Not collected within 4 s: the coin goes and the combo with it.
    const double placed = Coins().coinSpawnTime;
    ASSERT_TRUE(h->AdvanceUntil([&] { return !Coins().coinSpawned; }, 5.0f));
    EXPECT_NEAR(Now() - placed, MonetizationManager::CoinLifetime, 0.02);
    EXPECT_EQ(Coins().comboCount, 0);
    // The count falls to 0 as the coin expires, while the text is checked a frame later, once the
    // display has had its update.
    h->Step();
    EXPECT_FALSE(combo->Object().ActiveSelf());
    EXPECT_EQ(Coins().highestCoinCombo, 3);
    // It shrinks away, and the next chain waits 10 s from the last coin placed.
    ASSERT_TRUE(h->AdvanceUntil([&] { return !Coins().coinObject->ActiveSelf(); }, 1.0f));
    EXPECT_FLOAT_EQ(Coins().coinObject->LocalScale().x, 0.0f);
    // The pause runs from the placing, not the expiry: 4 of the 10 seconds are already gone, so
    // the new coin is due in about 6 and 8 are allowed.
    ASSERT_TRUE(h->AdvanceUntil([&] { return Coins().coinSpawned; }, 8.0f));
    EXPECT_NEAR(Coins().coinSpawnTime - placed, MonetizationManager::ChainPause, 0.02);
}

// The two pickups pay 4 coins, and the collected statistic counts those coins rather than the
// pickups. The second pickup needs no step before it, as a new coin is out at once.
TEST_F(CoinsTest, TheCoinDoublerPaysTwoPerPickupButTheComboCountsOne) {
    BootAndStart(R"("coins":0,"coinDoublerBought":true)");
    KillNew();
    h->Step();
    ReachCoin();
    ReachCoin();
    EXPECT_EQ(Coins().coins, 4);
    EXPECT_EQ(Coins().comboCount, 2);
    EXPECT_EQ(Stats().Value(StatManager::CoinsCollected), 4);
}

// How far before the coin the fighter stops, on either side. A negative shortBy carries him past
// it: -1 ends one unit beyond, and the coin still counts, so the reach is not a plain distance to
// both sides.
struct ReachCase {
    int side;
    float shortBy;
    bool collected;
};

class CoinReachTest : public RunTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(CoinReachTest, TheFighterCollectsACoinOnceHeIsWithinThreeTenths) {
    BootAndStart();
    // Putting the coin by hand fixes its side and distance, which are drawn at random when a kill
    // brings it.
    PutCoin(GetParam().side, 4.0f);
    ReachCoin(GetParam().shortBy);
    EXPECT_EQ(Coins().comboCount, GetParam().collected ? 1 : 0);
    EXPECT_EQ(Coins().coins, GetParam().collected ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Distances, CoinReachTest,
                         ::testing::Values(ReachCase{1, 0.25f, true}, ReachCase{1, 0.35f, false}, ReachCase{-1, 0.25f, true},
                                           ReachCase{-1, 0.35f, false}, ReachCase{1, -1.0f, true}));

// Two separate refusals: tutorial step 4 is still short of the finished 5, so even a kill brings
// no coin, and after the run's end a direct call to SpawnCoin places nothing either.
TEST_F(CoinsTest, NoCoinInTheTutorialOrOutsideARun) {
    Boot(R"("tutorialIndex":4)");
    StartQuietRun();
    KillNew();
    h->Advance(0.5f);
    EXPECT_FALSE(Coins().coinSpawned);
    EndRun();
    Coins().SpawnCoin(1);
    h->Step();
    EXPECT_FALSE(Coins().coinSpawned);
}

// During the run the coins won are the balance less coinAmount, the balance at the start: 52 - 50
// = 2, then 152 - 50 = 102. The end freezes that into coinsWon and sets coinAmount to -1, so the
// later 30 reach the balance alone: 182.
TEST_F(CoinsTest, CoinsWonFollowsTheBalanceDuringARunAndStaysFixedAfterIt) {
    BootAndStart(R"("coins":50)");
    EXPECT_EQ(Endless().coinAmount, 50);
    EXPECT_EQ(Endless().CoinsWon(), 0);
    KillNew();
    h->Step();
    ReachCoin();
    ReachCoin();
    EXPECT_EQ(Endless().CoinsWon(), 2);
    Coins().GetCoins(100, false); // a reward during the run counts
    EXPECT_EQ(Endless().CoinsWon(), 102);
    EndRun();
    EXPECT_EQ(Endless().coinAmount, -1);
    EXPECT_EQ(Endless().coinsWon, 102);
    Coins().GetCoins(30, true);
    EXPECT_EQ(Endless().CoinsWon(), 102);
    EXPECT_EQ(Save().playerData.coins, 182);
}

// An item costs 200. From 150 the text asks for 50 more, and at exactly 200 the claim button takes
// the text's place.
TEST_F(CoinsTest, TheGameOverScreenOffersTheItemOnceTheBalanceReachesTwoHundred) {
    BootAndStart(R"("coins":150)");
    EndRun();
    h->Step();
    ASSERT_NE(Coins().coinNotReady, nullptr);
    EXPECT_FALSE(Coins().CheckForCoinGift());
    EXPECT_EQ(Coins().coinNotReady->text, "50 more coins for an item");
    EXPECT_TRUE(Coins().coinNotReady->Object().ActiveSelf());
    EXPECT_FALSE(Coins().coinClaim->ActiveSelf());

    Coins().GetCoins(50, true);
    EXPECT_TRUE(Coins().CheckForCoinGift());
    EXPECT_TRUE(Coins().coinClaim->ActiveSelf());
    EXPECT_FALSE(Coins().coinNotReady->Object().ActiveSelf());

    // The screen checks once a second by itself.
    Coins().GetCoins(-1, true);
    // Slightly more than the one second between checks, so exactly this change of the balance has
    // been noticed. 199 asks for one coin in the singular, 198 for two in the plural.
    h->Advance(1.1f);
    EXPECT_FALSE(Coins().coinClaim->ActiveSelf());
    EXPECT_EQ(Coins().coinNotReady->text, "1 more coin for an item");
    Coins().GetCoins(-1, true);
    h->Advance(1.1f);
    EXPECT_EQ(Coins().coinNotReady->text, "2 more coins for an item");
}

TEST_F(CoinsTest, AfterAFailedExamTheCoinOfferLeavesTheScreenAlone) {
    BootAndStart(R"("coins":150)");
    EndRun();
    // Set after the run's end, these two flags make the finished run look like a failed exam to
    // CheckForCoinGift.
    Scene().isEndless = false;
    Korvan::StoryManager::instance->levelCompleted = false;
    // A marker no code would write, so even rewriting the same offer would show.
    Coins().coinNotReady->text = "untouched";
    EXPECT_FALSE(Coins().CheckForCoinGift());
    EXPECT_EQ(Coins().coinNotReady->text, "untouched");
}

// The balance grows from 7 to 8 and must be in the record by the end of the run, along with one
// more game over. The open coin and its combo go too, though the coin's 4 seconds are not up.
TEST_F(CoinsTest, ARunsEndStoresTheBalanceAndClearsTheCoin) {
    BootAndStart(R"("coins":7)");
    KillNew();
    h->Step();
    ReachCoin();
    EXPECT_TRUE(Coins().coinSpawned);
    EndRun();
    EXPECT_FALSE(Coins().coinSpawned);
    EXPECT_EQ(Coins().comboCount, 0);
    EXPECT_EQ(Save().playerData.coins, 8);
    EXPECT_EQ(Save().playerData.gameoverCount, 1);
}

} // namespace
} // namespace scoringtest
