// The event names the makers' reports are built on, and the start-up of the analytics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsService.h"
#include "game/services/AnalyticsManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::AnalyticsManager;

// Hands out the service's own list by reference, so each call sees the events sent since the last
// one.
const std::deque<nlohmann::json>& Events(rrtest::Harness& h) { return h.GetEngine().Analytics().Recent(); }

// Copies the design ids in sending order. The kind is tested first because the id is read only
// from design events; reading a missing key of a const JSON object is undefined, so each entry
// must carry "kind".
std::vector<std::string> DesignIds(rrtest::Harness& h) {
    std::vector<std::string> ids;
    for (const auto& e : Events(h))
        if (e["kind"] == "design") ids.push_back(e["id"]);
    return ids;
}

// Runs each operation alone against a booted game and compares the one event it leaves with a
// table row.
TEST(AnalyticsManagerTest, EveryDesignOperationSendsItsFixedId) {
    rrtest::Harness h;
    h.SetReturningPlayer();
    h.Boot();
    AnalyticsManager* a = AnalyticsManager::instance;
    ASSERT_NE(a, nullptr);
    // An empty value means the event must have no "value" field at all, which is different from a
    // value of 0.
    struct Case {
        std::function<void()> call;
        const char* id;
        std::optional<double> value;
    };
    // Step numbers are padded to two digits, so 3 gives step03 and 12 gives step12. The frame
    // rates 41.5 and 58.0 are exact in both float and double, so widening them does not upset the
    // comparison.
    const std::vector<Case> cases = {
        {[&] { a->PlayedFirstGame(); }, "funnel:first_game", {}},
        {[&] { a->TutorialPassed(3); }, "tutorial:step03", {}},
        {[&] { a->TutorialPassed(12); }, "tutorial:step12", {}},
        {[&] { a->Revived(); }, "revive:endless", {}},
        {[&] { a->InterstitialSkipped("not_loaded"); }, "interstitial:skipped:not_loaded", {}},
        {[&] { a->RewardedVideoAvailable(); }, "ad:offer:coins", {}},
        {[&] { a->RewardedVideoStarted(); }, "ad:tap:coins", {}},
        {[&] { a->RateShown(); }, "rate:shown", {}},
        {[&] { a->RatePressed(); }, "rate:tap", {}},
        {[&] { a->PromoShown("tidewalker", "popup"); }, "promo:tidewalker:shown:popup", {}},
        {[&] { a->PromoTapped("tidewalker", "gameover"); }, "promo:tidewalker:tap:gameover", {}},
        {[&] { a->PromoClosed("tidewalker", "popup"); }, "promo:tidewalker:closed:popup", {}},
        {[&] { a->PromoGameInstalled("tidewalker", true); }, "promo:tidewalker:installed:tapped", {}},
        {[&] { a->PromoGameInstalled("tidewalker", false); }, "promo:tidewalker:installed:not_tapped", {}},
        {[&] { a->UpdateOffered("flexible", 121); }, "update:offered:flexible", 121},
        {[&] { a->UpdateAnswered("immediate", "declined", 121); }, "update:declined:immediate", 121},
        {[&] { a->UpdateDownloaded(121, true); }, "update:downloaded", 121},
        {[&] { a->UpdateDownloaded(121, false); }, "update:download_failed", 121},
        {[&] { a->UpdateInstalling("resume", 121); }, "update:install:resume", 121},
        {[&] { a->UpdateInstalled(121); }, "update:installed", 121},
        {[&] { a->FrameRateCapped(41.5f); }, "performance:fps_cap_30", 41.5},
        {[&] { a->FrameRateCapLifted(58.0f); }, "performance:fps_cap_lifted", 58.0},
    };
    for (const auto& c : cases) {
        // Emptying the list first makes a size of 1 prove that this call sent exactly one event,
        // with nothing left over from boot or the previous row.
        h.GetEngine().Analytics().ClearRecent();
        c.call();
        // This has to be an ASSERT: with no event, back() on the empty list below would be
        // undefined.
        ASSERT_EQ(Events(h).size(), 1u) << c.id;
        const auto& e = Events(h).back();
        EXPECT_EQ(e["kind"], "design") << c.id;
        EXPECT_EQ(e["id"], c.id);
        if (c.value) EXPECT_DOUBLE_EQ(e["value"].get<double>(), *c.value) << c.id;
        else EXPECT_FALSE(e.contains("value")) << c.id;
    }
}

TEST(AnalyticsManagerTest, ProgressionAdvertAndResourceEvents) {
    rrtest::Harness h;
    h.SetReturningPlayer();
    // Set before Boot so that the advert events further down can be expected to name this network.
    h.GetSettings().Set("advertNetwork", "testnet");
    h.Boot();
    AnalyticsManager* a = AnalyticsManager::instance;
    // Returns a copy, as auto drops the reference. Looking up an absent key then adds null to the
    // temporary and the check simply fails.
    auto last = [&] { return Events(h).back(); };

    // Belt 16 is named "eclipse" and carries its score of 23, while belt 3 is named belt03 and its
    // 7 is left out. Belts 0 and 15 below pin the padded names at both ends.
    a->BeltFailed(16, 23);
    EXPECT_EQ(last()["status"], "fail");
    EXPECT_EQ(last()["names"], nlohmann::json::array({"belt", "eclipse"}));
    EXPECT_EQ(last()["score"], 23);
    a->BeltFailed(3, 7);
    EXPECT_EQ(last()["names"], nlohmann::json::array({"belt", "belt03"}));
    EXPECT_FALSE(last().contains("score"));
    a->BeltStarted(0);
    EXPECT_EQ(last()["names"][1], "belt00");
    a->BeltCompleted(15);
    EXPECT_EQ(last()["status"], "complete");
    EXPECT_EQ(last()["names"][1], "belt15");
    a->EndlessEnded(4200);
    EXPECT_EQ(last()["names"], nlohmann::json::array({"endless"}));
    EXPECT_EQ(last()["score"], 4200);

    a->RewardedShown("belt_retry");
    EXPECT_EQ(last()["action"], "show");
    EXPECT_EQ(last()["network"], "testnet");
    EXPECT_EQ(last()["placement"], "belt_retry");
    a->InterstitialFailed();
    EXPECT_EQ(last()["adType"], "interstitial");
    EXPECT_EQ(last()["placement"], "game_over");

    // Zero and negative amounts, and a flush with nothing picked up, must add no event. The count
    // is compared because the last event alone could not show that.
    const std::size_t before = Events(h).size();
    a->CoinsEarned(0, "gift", "free_gift");
    a->CoinsSpent(-5, "item", "random_item");
    a->FlushRunCoins(true); // a run without pickups
    EXPECT_EQ(Events(h).size(), before);

    // Pickups add up until the flush, so 3 and 4 go out as one amount of 7. The counter must then
    // be back at 0, or the next flush would report the same coins again.
    a->CoinPickedUp(3);
    a->CoinPickedUp(4);
    a->FlushRunCoins(false);
    EXPECT_EQ(last()["flow"], "source");
    EXPECT_EQ(last()["amount"], 7);
    EXPECT_EQ(last()["itemType"], "gameplay");
    EXPECT_EQ(last()["itemId"], "belt");
    EXPECT_EQ(a->coinsPickedUp, 0);
}

TEST(AnalyticsManagerTest, FirstLaunchOfANewPlayerAndOfAnUpdater) {
    {
        // Each block has its own harness, so the player type saved for the new player cannot reach
        // the updater's case.
        rrtest::Harness h;
        h.Boot();
        EXPECT_EQ(h.Store().GetString(AnalyticsManager::PlayerTypeKey), "new");
        const auto ids = DesignIds(h);
        EXPECT_NE(std::find(ids.begin(), ids.end(), "boot:first_launch"), ids.end());
        EXPECT_EQ(h.GetEngine().Analytics().CustomDimension01(), "new");
    }
    {
        rrtest::Harness h;
        h.SetReturningPlayer(); // a save from before analytics existed
        h.Boot();
        EXPECT_EQ(h.Store().GetString(AnalyticsManager::PlayerTypeKey), "updater");
        const auto ids = DesignIds(h);
        EXPECT_EQ(std::find(ids.begin(), ids.end(), "boot:first_launch"), ids.end());

        // The type is decided once: a later start keeps it and reports no first launch.
        h.Boot();
        // The second Boot uses the same harness, so the type saved by the first is found again.
        // The id check below holds even if events of the first boot are still listed, since
        // neither boot may report a first launch.
        EXPECT_EQ(h.GetEngine().Analytics().CustomDimension01(), "updater");
        const auto again = DesignIds(h);
        EXPECT_EQ(std::find(again.begin(), again.end(), "boot:first_launch"), again.end());
    }
}

TEST(AnalyticsManagerTest, LoadingDoneGoesOutOncePerApplicationRun) {
    // The flag is static and outlives a harness. Without this reset, an earlier test in the same
    // process that sent the event would leave the count at 0.
    AnalyticsManager::loadingDoneSent = false;
    rrtest::Harness h;
    h.SetReturningPlayer();
    h.Boot();
    h.Step(2);
    // Collects the ids afresh on every call, so the second count would include an event added by
    // the direct call.
    auto count = [&] {
        const auto ids = DesignIds(h);
        return std::count(ids.begin(), ids.end(), "boot:loading_done");
    };
    EXPECT_EQ(count(), 1);
    AnalyticsManager::instance->LoadingDone();
    EXPECT_EQ(count(), 1);
}

} // namespace
