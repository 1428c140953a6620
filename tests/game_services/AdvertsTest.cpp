// The adverts side of the game through the shipped scene: each way a rewarded advert ends (the
// revive, the sound pause, the loading indicator), the game-over screen's coin advert and
// cadence, the free gift, the belt retry, promotions, the rate button and the tips.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/WallClock.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/ReviewService.h"
#include "engine/platform/StoreOpener.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiText.h"
#include "game/core/CharacterManager.h"
#include "game/core/MenuManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/scoring/RunTally.h"
#include "game/services/MonetizationManager.h"
#include "game/services/StoreReview.h"
#include "game/services/TidewalkerPromo.h"
#include "game/story/GameOverTipManager.h"
#include "game/story/StoryManager.h"
#include "testing/Harness.h"

namespace {

using engine::AdvertFormat;
using Korvan::MenuManager;
using Korvan::MonetizationManager;
using Korvan::SceneManager;
using State = Korvan::SceneManager::State;

// A null object counts as not shown, so a false result means either that the object is absent or
// that it or one of its parents is inactive.
bool Shown(const engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }
bool Shown(const engine::Component* part) { return part && part->Object().ActiveInHierarchy(); }

// The harness is built by Boot and not by a SetUp, so a test must call Boot before it uses the
// accessors below: they dereference the harness or the game's static instance pointers. A test may
// boot several times, and each boot starts with a new harness, store and event list.
class AdvertsTest : public ::testing::Test {
protected:
    // The pin is set through a static call and would outlast the test that made it, giving later
    // tests a frozen clock.
    void TearDown() override { engine::WallClock::Unpin(); }

    // A returning player, booted with these settings ("key=value" each) and record fields.
    void Boot(std::initializer_list<const char*> settings = {}, const std::string& record = "") {
        // The old harness has to go first. A plain assignment would construct the new one while
        // the old one still lives, and the game's managers are reached through static instance
        // pointers that both would share.
        h.reset();
        // This state is static and does not go away with the harness, so a promotion state left by
        // an earlier boot would carry over into this one.
        Korvan::TidewalkerPromo::ResetForNewLaunch();
        h = std::make_unique<rrtest::Harness>(3);
        // Settings and record are put in place before the harness boots, so that start-up already
        // runs with them.
        for (const char* s : settings) h->GetSettings().ApplyOverride(s);
        h->SetReturningPlayer(record);
        h->Boot();
        h->Advance(1.0f);
    }
    MonetizationManager& M() { return *MonetizationManager::instance; }
    SceneManager& Scene() { return *SceneManager::instance; }
    MenuManager& Menu() { return *MenuManager::instance; }
    engine::AdvertService& Ads() { return h->GetEngine().Adverts(); }
    bool SoundPaused() { return h->GetEngine().Audio().AllPaused(); }
    bool Loading() { return Shown(Korvan::ItemManager::instance->loadingObject); }
    // Counts the recorded events of one kind whose named field equals the value. An event without
    // the field reads as an empty text and does not match. The field has to hold a text: reading a
    // number this way would throw.
    int Count(const std::string& kind, const std::string& key, const std::string& value) {
        int n = 0;
        for (const auto& e : h->GetEngine().Analytics().Recent())
            if (e.value("kind", "") == kind && e.value(key, "") == value) ++n;
        return n;
    }
    // An endless run whose fighter an enemy is about to strike down: the revive offer is open.
    void ToReviveOffer() {
        // A failed ASSERT in this helper leaves only the helper, and the calling test goes on.
        // When later expectations fail in bulk, look for the first failure here.
        ASSERT_TRUE(h->StartQuietRun());
        Korvan::NpcManager::instance->paused = true;
        auto* npc = Korvan::NpcManager::instance->SpawnEnemy(1, 3.0f, 0.0f, 0);
        ASSERT_NE(npc, nullptr);
        // The enemy stands 0.3 to the right of the fighter at the fighter's own height and depth,
        // close enough to strike soon. The wait below ends in the frame the offer opens, with 5 s
        // as its limit, so the offer's timer has hardly run when the test acts.
        npc->Object().SetPosition({Korvan::CharacterManager::instance->Object().Position().x + 0.3f,
                                   Korvan::CharacterManager::StandingY, Korvan::CharacterManager::StandingZ});
        ASSERT_TRUE(h->AdvanceUntil([this] { return Menu().resTimerActive; }, 5.0f));
    }
    // Ends the run directly, without a fight, and plays one frame. The decisions (whether an
    // advert is offered, its amount, its text) can be read after that; tests that look at visible
    // objects or shown adverts play further frames first.
    void GameOverNow() {
        Scene().GameOver(true);
        h->Step();
    }

    std::unique_ptr<rrtest::Harness> h;
};

TEST_F(AdvertsTest, EachWayARewardedReviveAdvertEnds) {
    struct Case {
        const char* name;
        // An initializer_list only refers to its array of texts. These arrays live as long as the
        // local table they are written in, so a case must not be kept beyond it.
        std::initializer_list<const char*> settings;
        bool revived;
        // False only when the advert never reached the screen. An advert can open and still give
        // no reward, which is why this is kept apart from the revive.
        bool opened;
    };
    const Case cases[] = {
        {"watched", {"advertSeconds=1"}, true, true},
        {"closed early", {"advertSeconds=1", "advertEnding=skip"}, false, true},
        {"open failed", {"advertSeconds=1", "advertFail=open"}, false, false},
        {"callback missed", {"advertSeconds=1", "advertEnding=missed"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot(c.settings);
        // The tally is static and survives a reboot. Without this, the revive of the "watched"
        // case could still be counted in the cases that expect none.
        Korvan::RunTally::Clear();
        ToReviveOffer();
        Menu().WatchAdToResurrectPressed();
        EXPECT_TRUE(M().isShowingRewardedAd);
        EXPECT_EQ(M().rewardedVideoType, MonetizationManager::RewardRevive);
        EXPECT_TRUE(Loading()) << "the indicator shows from the request on";
        // The service answers a frame later: the advert opens (sound paused, the indicator
        // stays until the advert ends) or fails to open (the offer ends in that frame).
        h->Step();
        EXPECT_EQ(SoundPaused(), c.opened);
        EXPECT_EQ(Loading(), c.opened);
        EXPECT_EQ(Scene().currentState, State::gameStarted) << "the offer holds the run while the advert plays";

        // The advert lasts 1 s, so 1.5 s takes three of the cases past their end. Only the missed
        // callback is still open then.
        h->Advance(1.5f);
        // The name is a plain character pointer; turning one side into a string compares the
        // characters and not the addresses.
        if (c.name == std::string("callback missed")) {
            // Nothing came back: the game waits 2 s of real time after the focus returned.
            EXPECT_TRUE(M().isShowingRewardedAd);
            EXPECT_TRUE(SoundPaused());
            h->Advance(2.0f);
        }
        EXPECT_FALSE(M().isShowingRewardedAd);
        EXPECT_FALSE(SoundPaused());
        EXPECT_FALSE(Loading());
        EXPECT_FALSE(Menu().resTimerActive);
        // One revive has to show up in three places alike: the run's tally, the design event and
        // the advert event. The other endings leave all three at zero.
        EXPECT_EQ(Korvan::RunTally::revives, c.revived ? 1 : 0);
        EXPECT_EQ(Count("design", "id", "revive:endless"), c.revived ? 1 : 0);
        EXPECT_EQ(Count("advert", "action", "reward_received"), c.revived ? 1 : 0);
        if (c.revived) {
            EXPECT_EQ(Scene().currentState, State::gameStarted);
            EXPECT_TRUE(Scene().inputStarted);
        } else {
            EXPECT_TRUE(h->AdvanceUntil([this] { return Scene().currentState == State::gameOver; }, 5.0f))
                << "without the reward the strike ends the run";
        }
        // The next advert is on its way in every case.
        h->Step(2);
        EXPECT_TRUE(Ads().IsLoaded(AdvertFormat::rewarded));
    }
}

TEST_F(AdvertsTest, ARewardArrivingAfterTheRunEndedRevivesNothingAndNoRewardIsGrantedTwice) {
    Boot({"advertSeconds=1"});
    Korvan::RunTally::Clear();
    ToReviveOffer();
    Menu().WatchAdToResurrectPressed();
    // The first frame brings the service's answer and the second has the advert playing, so the
    // game over below falls in the middle of it. The reward then arrives about a second later, for
    // a run that has already ended.
    h->Step(2);
    Scene().GameOver(true); // the run ends under the advert
    h->Advance(1.5f);
    EXPECT_EQ(Korvan::RunTally::revives, 0);
    EXPECT_EQ(Scene().currentState, State::gameOver);

    // A service that sends "earned" twice for one coin advert pays once.
    const int before = M().coins;
    // Type and amount are set by hand here, in place of the offer and its button. They have to be
    // set before the call that shows the advert, since they decide what the reward pays.
    M().rewardedVideoType = MonetizationManager::RewardCoins;
    M().watchToWinAmount = 100;
    M().ShowRewardedAd();
    auto& events = Ads().Events(AdvertFormat::rewarded);
    // The advert must be open before "earned" is sent by hand. It then runs on to its own end
    // within the 1.5 s below, and the balance may still rise by 100 only once.
    h->Step();
    events.earned.Invoke();
    events.earned.Invoke();
    h->Advance(1.5f);
    EXPECT_EQ(M().coins, before + 100);
}

TEST_F(AdvertsTest, TheCoinAdvertOffersTwiceTheRunsCoinsAboveOneHundred) {
    struct Case {
        int won;
        int offered;
        const char* key;
    };
    // The offer is twice the run's coins but at least 100, and the text changes only once the
    // double is above 100. With 40 won the double is 80, so 100 is offered; 50 gives exactly 100
    // and keeps the gift text; 51 gives 102 and the other text.
    for (const Case& c : {Case{80, 160, "x3Coins"}, Case{40, 100, "xFreeGift"}, Case{50, 100, "xFreeGift"}, Case{51, 102, "x3Coins"}}) {
        SCOPED_TRACE(c.won);
        // Game over 10 with the phase at 1: no interstitial, the offer stands.
        Boot({}, R"("gameoverCount":10,"interstitialShowCount":1,"coins":20)");
        ASSERT_TRUE(h->StartQuietRun());
        // These coins come on top of the 20 in the record. The offer counts only what the run won:
        // with 80 won the balance is 100, yet 160 is offered and not 200.
        M().GetCoins(c.won, false);
        GameOverNow();
        EXPECT_TRUE(M().willShowAd);
        EXPECT_EQ(M().watchToWinAmount, c.offered);
        EXPECT_EQ(engine::TextOf(M().watchToWin), engine::TextFormat::Format(Korvan::LanguageManager::Text(c.key), c.offered));
        h->Step();
        EXPECT_TRUE(Shown(M().watchButton));
        EXPECT_FALSE(Shown(M().tipObject));
        EXPECT_EQ(Count("design", "id", "ad:offer:coins"), 1);

        const int balance = M().coins;
        // Calls the button's handler directly. The second that follows is enough for the advert to
        // play to its end and pay, and the paid balance must already be in the saved record.
        M().OnWatchPressed();
        h->Advance(1.0f);
        EXPECT_EQ(M().coins, balance + c.offered);
        EXPECT_EQ(Korvan::SaveLoadManager::instance->playerData.coins, M().coins);
        // The record had 10 game overs and this one made it 11, so the phase becomes 10. The next
        // interstitial is counted from there, not from the old phase of 1.
        EXPECT_EQ(M().interstitialShowCount, M().gameOverCount - 1) << "the cadence starts again";
        EXPECT_EQ(Count("resource", "itemId", "watch_to_win"), 1);
        EXPECT_FALSE(M().willShowAd);
    }
}

// The cases follow from the distance between count and phase. The coin advert gives way when the
// distance is a multiple of four, and an interstitial is shown only if it is also above zero: 5 -
// 1 = 4 and 9 - 1 = 8 show one, 1 - 1 = 0 and 3 - 7 = -4 only withdraw the offer, 6 - 1 = 5 does
// neither.
TEST_F(AdvertsTest, TheInterstitialCadenceFromAGivenCount) {
    struct Case {
        int gameOver;     // game overs so far (the count at this game over)
        int phase;        // interstitialShowCount
        bool withdrawn;   // the coin advert gives way
        bool shown;       // an interstitial is shown
    };
    const Case cases[] = {
        {1, 1, true, false}, {2, 1, false, false}, {4, 1, false, false}, {5, 1, true, true},
        {9, 1, true, true},  {6, 1, false, false}, {0, 1, false, false}, {3, 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameOver) + "/" + std::to_string(c.phase));
        Boot({}, "\"gameoverCount\":" + std::to_string(c.gameOver) + ",\"interstitialShowCount\":" + std::to_string(c.phase));
        ASSERT_TRUE(h->StartQuietRun());
        GameOverNow();
        EXPECT_EQ(!M().willShowAd, c.withdrawn);
        h->Step(2);
        EXPECT_EQ(Ads().ShownCount(AdvertFormat::interstitial), c.shown ? 1 : 0);
        // The cadence is judged with the count before this game over; by the time the test reads
        // it, the count has gone up by one.
        EXPECT_EQ(M().gameOverCount, c.gameOver + 1);
    }
}

TEST_F(AdvertsTest, ANewPlayerSeesTheFirstInterstitialAtTheSixthGameOver) {
    Boot();
    EXPECT_EQ(M().interstitialShowCount, 1);
    int first = -1;
    // The sixth game over is judged with a count of 5, which is four past the starting phase of 1.
    // The loop stops at the first interstitial and gives up after ten runs, leaving -1.
    for (int i = 0; i < 10 && first < 0; ++i) {
        ASSERT_TRUE(h->StartQuietRun());
        GameOverNow();
        h->Step(2);
        if (Ads().ShownCount(AdvertFormat::interstitial) > 0) first = i + 1;
        // This also runs after the run that showed the interstitial, because the loop condition is
        // tested later. The sound check below depends on it: the advert needs this time to end.
        h->Advance(1.5f);
    }
    EXPECT_EQ(first, 6);
    EXPECT_FALSE(SoundPaused()) << "the headless interstitial has ended";
}

TEST_F(AdvertsTest, FreeGiftWaitsAndTheRemainingTimeText) {
    Boot();
    struct Case {
        int count;
        int secondsSince;
        bool ready;
    };
    // The cases bracket the wait after each gift: none at first, then 3 minutes, 6 minutes, 30
    // minutes, up to 1 hour, 3 hours, and 6 hours from the sixth gift on. The wait has to be
    // exceeded, so 180 s is too early and 181 s is enough. A last gift in the future is not ready,
    // and waits of about a day still are.
    const Case cases[] = {
        {0, 1, true},          {1, 180, false},       {1, 181, true},        {2, 360, false},
        {2, 361, true},        {3, 1799, false},      {3, 1801, true},       {4, 3601, true},
        {5, 10799, false},     {5, 10801, true},      {6, 21599, false},     {9, 21601, true},
        {9, 86399, true},      {6, 86400, true},      {6, -600, false},
    };
    const std::int64_t now = MonetizationManager::LocalNow();
    for (const Case& c : cases) {
        M().freeGiftCount = c.count;
        M().lastGiftTime = now - c.secondsSince;
        EXPECT_EQ(M().CheckForFreeGift(), c.ready) << c.count << " gifts, " << c.secondsSince << " s";
        // The panel itself is hidden outside the game-over screen; the claim button follows the gift.
        EXPECT_EQ(M().giftClaim->ActiveSelf(), c.ready);
    }
    // 30 minutes of wait with 29 min 30 s left reads 0 hours and 30 minutes.
    M().freeGiftCount = 3;
    M().lastGiftTime = now - 30;
    // The check itself writes the countdown text, so it has to run before the text is read; no
    // frame is played in between.
    ASSERT_FALSE(M().CheckForFreeGift());
    EXPECT_EQ(engine::TextOf(M().giftNotReady), engine::TextFormat::Format(Korvan::LanguageManager::Text("freeGiftRemainingTime"), 0, 30));
}

TEST_F(AdvertsTest, FreeGiftAmountsAndTheClaim) {
    Boot({}, R"("coins":150)");
    ASSERT_TRUE(h->StartQuietRun());
    GameOverNow();
    // The amount depends on how many gifts were taken. From zero the first three are fixed at 100,
    // 100 and 120; after that they are random multiples of ten from 40 to 1000.
    M().freeGiftCount = 0;
    EXPECT_EQ(M().GetFreeGift(), 100);
    EXPECT_EQ(M().GetFreeGift(), 100);
    EXPECT_EQ(M().GetFreeGift(), 120);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int gift = M().GetFreeGift();
        EXPECT_EQ(gift % 10, 0);
        EXPECT_GE(gift, 40);
        EXPECT_LE(gift, 1000);
        seen.insert(gift);
    }
    EXPECT_GT(seen.size(), 5u);
    // Each call counts one gift and stores the count: 3 fixed and 400 random ones make 403. The
    // calls do not touch the balance, which is why the claim below still starts from 150 coins.
    EXPECT_EQ(Korvan::SaveLoadManager::instance->playerData.freeGiftCount, 403);

    // A claim: the coins, the statistic, the report, the item offer once the balance allows it.
    M().freeGiftCount = 0;
    // The earliest possible time makes the gift ready at once. With the count back at zero the
    // claim pays the fixed 100, so 150 becomes 250, enough for an item at 200.
    M().lastGiftTime = MonetizationManager::MinGiftTime;
    M().OnClaimPressed();
    EXPECT_EQ(M().coins, 250);
    EXPECT_TRUE(M().willShowItem);
    EXPECT_EQ(Count("resource", "itemId", "free_gift"), 1);
    EXPECT_FALSE(M().CheckForFreeGift()) << "the next gift waits";
    EXPECT_TRUE(M().giftNotReady->Object().ActiveSelf()) << "its countdown shows in the claim button's place";
    EXPECT_FALSE(M().giftClaim->ActiveSelf());
    const std::string saved = Korvan::SaveLoadManager::instance->playerData.lastGiftTimeString;
    // The time is saved as text and has to read back as the very same value, or the next gift's
    // wait would shift after a restart.
    EXPECT_EQ(MonetizationManager::ReadGiftTime(saved, MonetizationManager::LocalNow()), M().lastGiftTime);
    const int coins = M().coins;
    M().OnClaimPressed();
    EXPECT_EQ(M().coins, coins) << "no second gift";
}

TEST(GiftTimeTest, TheSavedGiftTimeIsReadExactlyOrTheGiftIsReady) {
    // The second argument is the present time, here chosen far ahead so that the date is accepted.
    // The value read becomes the present for the cases below.
    const std::int64_t now = MonetizationManager::ReadGiftTime("24-12-2026 12:00:00", 4'000'000'000);
    ASSERT_NE(now, MonetizationManager::MinGiftTime);
    EXPECT_EQ(MonetizationManager::FormatGiftTime(now), "24-12-2026 12:00:00");
    struct Case {
        const char* text;
        bool readable;
    };
    // A time up to an hour ahead of the present is accepted (12:59:59 against 12:00:00), but
    // 13:00:01 is not. The form must match to the character, including separators and a trailing
    // space, and the date must exist: 31 February is refused although its form is right.
    const Case cases[] = {
        {"24-12-2026 11:59:59", true}, {"24-12-2026 12:59:59", true},  {"24-12-2026 13:00:01", false},
        {"02-01-0001 00:00:00", true}, {"", false},                    {"garbage", false},
        {"31-02-2026 10:00:00", false}, {"24/12/2026 10:00:00", false}, {"24-12-2026 24:00:00", false},
        {"24-12-2026 10:00", false},   {"2026-12-24 10:00:00", false}, {"24-12-2026 10:00:00 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonetizationManager::ReadGiftTime(c.text, now) != MonetizationManager::MinGiftTime, c.readable) << c.text;
    EXPECT_EQ(MonetizationManager::FormatGiftTime(MonetizationManager::ReadGiftTime("29-02-2024 23:05:09", now)), "29-02-2024 23:05:09");
}

TEST_F(AdvertsTest, BadCountersInTheRecordAreClampedAndABadGiftTimeMakesTheGiftReady) {
    Boot({}, R"("coins":-50,"gameoverCount":-3,"freeGiftCount":-1,"gotItemCount":9,"lastGiftTimeString":"99-99-9999 99:99:99")");
    EXPECT_EQ(M().coins, 0);
    EXPECT_EQ(M().gameOverCount, 0);
    EXPECT_EQ(M().freeGiftCount, 0);
    // Three is where this count stops growing, since the random items that follow do not raise it.
    // A larger saved value is brought down to that.
    EXPECT_EQ(M().gotItemCount, 3);
    // Checked on its own because the next line would not prove it: with a gift count of zero the
    // gift is ready whatever the last time is.
    EXPECT_EQ(M().lastGiftTime, MonetizationManager::MinGiftTime);
    EXPECT_TRUE(M().CheckForFreeGift());
}

TEST_F(AdvertsTest, TheBeltRetryPriceAndPayingForIt) {
    struct Case {
        int level;
        int price;
    };
    // The price is 50 coins a level, held between 200 and 600, and level 0 is free. Level 4 gives
    // exactly 200, level 5 gives 250, level 12 reaches 600, and level 15 would be 750 but stays at
    // 600.
    for (const Case& c : {Case{0, 0}, Case{1, 200}, Case{4, 200}, Case{5, 250}, Case{11, 550}, Case{12, 600}, Case{15, 600}, Case{20, 600}})
        EXPECT_EQ(MonetizationManager::BeltRetryPrice(c.level), c.price) << c.level;

    // A failed exam: by advert when one is loaded (free at level 0), else for coins or not at all.
    struct Retry {
        const char* fill;
        int level;
        int coins;
        // Whether the button carries the video mark. It also decides what the press does: with the
        // mark the exam waits for an advert, without it the exam starts at once or is refused for
        // lack of coins.
        bool advertMark;
        int price; // in the text; -1: the advert text
        bool restarts;
        int coinsAfter;
    };
    // With 300 coins a price of 250 leaves 50; with 100 nothing is taken and the exam does not
    // start. A loaded advert spares the coins. Level 0 restarts freely either way, but its text
    // differs: the advert text when one is loaded, otherwise the coin text with a price of 0.
    const Retry retries[] = {
        {"advertFillRate=0", 5, 300, false, 250, true, 50},
        {"advertFillRate=0", 5, 100, false, 250, false, 100},
        {"advertFillRate=1", 5, 100, true, -1, true, 100},
        {"advertFillRate=1", 0, 0, false, -1, true, 0},
        {"advertFillRate=0", 0, 0, false, 0, true, 0},
    };
    for (const Retry& c : retries) {
        SCOPED_TRACE(std::string(c.fill) + " level " + std::to_string(c.level) + ", " + std::to_string(c.coins) + " coins");
        Boot({c.fill, "advertSeconds=0.5"}, "\"coins\":" + std::to_string(c.coins) + ",\"storyLevel\":" + std::to_string(c.level));
        ASSERT_TRUE(h->StartQuietRun());
        // The quiet run starts as an endless one. These two lines turn it into an exam that was
        // not passed, and they must come before the game over, which chooses what its screen
        // offers.
        Scene().isEndless = false;
        Korvan::StoryManager::instance->levelCompleted = false;
        GameOverNow();
        h->Step();
        EXPECT_TRUE(Shown(M().beltExamButton));
        EXPECT_EQ(Shown(M().tryAgainVideoImage), c.advertMark);
        const std::string text = c.price < 0 ? Korvan::LanguageManager::Text("tryAgain")
                                             : engine::TextFormat::Format(Korvan::LanguageManager::Text("tryAgainForCoins"), c.price);
        EXPECT_EQ(engine::TextOf(M().beltExam), text);
        h->Advance(1.5f);
        M().OnBeltExamAgainPressed();
        if (c.advertMark) {
            EXPECT_TRUE(M().isShowingRewardedAd);
            EXPECT_FALSE(Scene().gameStarted) << "the exam waits for the advert";
            // The advert lasts 0.5 s in these cases, so a second is enough for it to end and for
            // the exam to start.
            h->Advance(1.0f);
        }
        EXPECT_EQ(Scene().gameStarted, c.restarts);
        EXPECT_EQ(M().coins, c.coinsAfter);
        if (c.restarts) {
            EXPECT_FALSE(Scene().isEndless);
        }
        // The report is about coins spent, so a retry that was free, paid by an advert or refused
        // sends none.
        EXPECT_EQ(Count("resource", "itemId", "retry"), c.coins - c.coinsAfter > 0 ? 1 : 0);
    }
}

TEST_F(AdvertsTest, TheThirdItemBoughtIsTheDaggerAndTheFourthIsRandom) {
    // The first two (the hat "viking", the sword "sword1h0") are the item tests' own.
    Boot({}, R"("coins":400,"gotItemCount":2)");
    ASSERT_TRUE(h->StartQuietRun());
    GameOverNow();
    ASSERT_TRUE(M().CheckForCoinGift());
    M().OnClaimWithCoinPressed();
    EXPECT_EQ(M().coins, 200);
    EXPECT_EQ(M().gotItemCount, 3);
    EXPECT_EQ(Korvan::ItemManager::instance->currentWeapon->id, "dagger2");
    // The bought item is presented in a window of its own that opens some time after the claim.
    // The test waits for it and closes it before the next purchase.
    ASSERT_TRUE(h->AdvanceUntil([] { return Korvan::ItemManager::instance->GotItemOpen(); }, 5.0f));
    Korvan::ItemManager::instance->CloseGotItem();
    h->Step();

    M().OnClaimWithCoinPressed();
    EXPECT_EQ(M().coins, 0);
    EXPECT_EQ(M().gotItemCount, 3) << "random items leave the count alone";
    EXPECT_EQ(Korvan::SaveLoadManager::instance->playerData.gotItemCount, 3);
    EXPECT_TRUE(Scene().gettingItem);
    // Both purchases are reported under the same item name, the fixed dagger as well as the random
    // one.
    EXPECT_EQ(Count("resource", "itemId", "random_item"), 2);
}

TEST_F(AdvertsTest, PromotionsAfterARestartAndTheRateButton) {
    // The sibling game is promoted while it is not installed.
    Boot({}, R"("freeGiftCount":6,"gameoverCount":1)");
    EXPECT_EQ(M().NextCrossPromo(), Korvan::TidewalkerPromo::Game);

    // The gift waits long (six hours), so the panel counts down every sixth game over and
    // promotes at the others: the first time at once, then at counts divisible by four.
    // With the sibling game installed the other game is promoted.
    Boot({"installedPackages=com.brightforge.tidewalker"}, R"("freeGiftCount":6,"gameoverCount":1)");
    M().lastGiftTime = MonetizationManager::LocalNow();
    std::vector<int> promotedAt;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(h->StartQuietRun());
        // Read before the game over, because the game over itself moves this count on.
        const int count = M().crossPromCount;
        GameOverNow();
        if (Shown(M().adForGiftObject)) promotedAt.push_back(count);
        h->Advance(1.5f);
    }
    // The count starts at 0, so reaching 8 takes all nine runs of the loop; a shorter loop would
    // lose the last promotion.
    EXPECT_EQ(promotedAt, (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(M().crossPromGame, "rrns3");
    EXPECT_EQ(Count("design", "id", "promo:rrns3:shown:gameover"), 3);

    M().OnAdPressed();
    EXPECT_TRUE(Korvan::SaveLoadManager::instance->playerData.rr3CrossPromClicked);
    // With the sibling game installed and the other promotion tapped, no candidate is left, and
    // the name comes back empty.
    EXPECT_EQ(M().NextCrossPromo(), "") << "a promotion once tapped is not shown again";
    M().willShowRate = true;
    M().OnRatePressed();
    EXPECT_FALSE(M().willShowRate);
    const auto& links = h->GetEngine().StoreLinks().Recorded();
    // The promotion was tapped before the rate button, so its link comes first. The second boot
    // brought a new engine, so nothing from the first is in this list.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], MonetizationManager::Rrns3StoreLink);
    EXPECT_EQ(links[1], "market://details?id=com.kalemira.roninrushnightsentinel");
    EXPECT_EQ(Count("link", "url", links[1]), 1);
    EXPECT_EQ(Count("design", "id", "rate:tap"), 1);
}

TEST_F(AdvertsTest, TheTipRotation) {
    struct Case {
        int saved;
        std::vector<int> shown;
    };
    // There are nine tips, 0 to 8. A call returns the tip at the saved index and moves on, so 7
    // gives 7, 8 and then starts over at 0. A saved index outside the range, such as 12 or -2,
    // begins at 0.
    const Case cases[] = {{0, {0, 1, 2}}, {7, {7, 8, 0, 1}}, {12, {0, 1}}, {-2, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        Boot({}, "\"lastTipIndex\":" + std::to_string(c.saved));
        auto& tips = *Korvan::GameOverTipManager::instance;
        for (const int i : c.shown) EXPECT_EQ(tips.GetNextTip(), Korvan::LanguageManager::Text("tip" + std::to_string(i)));
        tips.Save();
        EXPECT_EQ(Korvan::SaveLoadManager::instance->playerData.lastTipIndex, tips.lastTipIndex);
    }
    // The rotation goes on after a restart, in the new language.
    Boot({}, R"("lastTipIndex":3)");
    ASSERT_TRUE(h->StartQuietRun());
    Scene().isEndless = true;
    M().interstitialShowRate = 0;
    M().adsDisabled = true; // no coin advert: the tip shows
    GameOverNow();
    EXPECT_EQ(engine::TextOf(M().tipText), Korvan::LanguageManager::Text("tip3"));
    h->Advance(1.2f);
    EXPECT_TRUE(Shown(M().tipObject));
    // Shuts down and boots the same harness, not the fixture's Boot, which would start with a new
    // one and lose the saved index. Tip 3 was shown above, so the restart has to continue at 4.
    h->Shutdown();
    h->SetLanguage("german");
    h->Boot();
    h->Step();
    EXPECT_EQ(Korvan::GameOverTipManager::instance->GetNextTip(), Korvan::LanguageManager::Text("tip4"));
    // Both sides of the comparison above come from the same lookup, and two empty texts would be
    // equal too. This makes sure that the tip really has a text.
    EXPECT_NE(Korvan::LanguageManager::Text("tip4"), "");
}

TEST_F(AdvertsTest, TheReviewPromptsScheduleAndKeys) {
    Boot();
    engine::KeyValueStore& store = h->GetEngine().Store();
    engine::ReviewService& review = h->GetEngine().Review();
    const std::time_t start = 1'800'000'000;
    // The schedule is measured in whole days, so the clock is held at a chosen second and moved by
    // hand. The limit is exact: 59 days are refused and 60 are accepted.
    engine::WallClock::Pin(start);
    ASSERT_TRUE(Korvan::StoreReview::TryRequest(M()));
    EXPECT_EQ(store.GetInt(Korvan::StoreReview::CountKey, 0), 1);
    h->Step(2);
    EXPECT_EQ(review.CardsShown(), 1);

    engine::WallClock::Pin(start + 59 * 86400);
    EXPECT_FALSE(Korvan::StoreReview::TryRequest(M())) << "59 days later";
    engine::WallClock::Pin(start + 60 * 86400);
    EXPECT_TRUE(Korvan::StoreReview::TryRequest(M())) << "60 days later";
    store.SetString(Korvan::StoreReview::LastKey, "not a number");
    // A stored time that cannot be read does not block the request, although the clock has not
    // moved since the last one. This is the third counted request.
    EXPECT_TRUE(Korvan::StoreReview::TryRequest(M()));
    const int requests = review.RequestCount();
    store.SetString(Korvan::StoreReview::LastKey, "");
    EXPECT_FALSE(Korvan::StoreReview::TryRequest(M())) << "the fourth attempt of an installation";
    // The unchanged number shows that the limit of three is applied before the service is called,
    // not after its answer.
    EXPECT_EQ(review.RequestCount(), requests) << "without asking the store";

    // A service that cannot serve: not counted, the last time unchanged.
    store.SetInt(Korvan::StoreReview::CountKey, 0);
    review.SetAnswer(engine::ReviewService::Answer::unavailable);
    const std::string last = store.GetString(Korvan::StoreReview::LastKey, "");
    EXPECT_FALSE(Korvan::StoreReview::TryRequest(M()));
    EXPECT_EQ(store.GetInt(Korvan::StoreReview::CountKey, 0), 0);
    EXPECT_EQ(store.GetString(Korvan::StoreReview::LastKey, ""), last);
}

TEST_F(AdvertsTest, APassedExamAtBeltTwoAsksForAReviewInsteadOfTheCoinAdvert) {
    // Count 10 and phase 1 are the values at which the coin advert normally stands (10 - 1 is no
    // multiple of four). Its absence below is therefore due to the passed exam and not to the
    // cadence.
    Boot({}, R"("storyLevel":2,"gameoverCount":10,"interstitialShowCount":1)");
    ASSERT_TRUE(h->StartQuietRun());
    Scene().isEndless = false;
    Korvan::StoryManager::instance->levelCompleted = true;
    GameOverNow();
    EXPECT_FALSE(M().willShowAd);
    EXPECT_EQ(Count("design", "id", "rate:shown"), 1);
    EXPECT_EQ(h->GetEngine().Store().GetInt(Korvan::StoreReview::CountKey, 0), 1);
}

TEST_F(AdvertsTest, WithTheServiceDownTheGameOverScreenOffersNoAdvertAndStaysPlayable) {
    // The same count and phase at which the coin advert would be offered, so here its absence
    // comes from the failed start of the service.
    Boot({"advertFail=init"}, R"("gameoverCount":10,"interstitialShowCount":1)");
    ASSERT_TRUE(h->StartQuietRun());
    GameOverNow();
    h->Step();
    EXPECT_FALSE(Shown(M().watchButton));
    EXPECT_TRUE(Shown(M().tipObject));
    EXPECT_EQ(engine::TextOf(M().tipText), Korvan::LanguageManager::Text("tip0")) << "the tip in the offer's place has its text";
    // The handler is called although its button is hidden. It must not mark an advert as showing,
    // because no callback would come to clear that mark.
    M().OnWatchPressed();
    EXPECT_FALSE(M().isShowingRewardedAd);
    h->Advance(1.5f);
    Scene().StartGame();
    EXPECT_TRUE(Scene().gameStarted);
}

} // namespace
