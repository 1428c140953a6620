// The sibling game's promotion: when the start-screen pop-up appears, what its buttons do, and
// how the installed game and remote switches change it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/StoreOpener.h"
#include "engine/runtime/Engine.h"
#include "game/services/AppUpdater.h"
#include "game/services/TidewalkerPromo.h"
#include "testing/Harness.h"

namespace {

using Korvan::TidewalkerPromo;

// Starts the game with a chosen launch count, settings and remote configuration, then checks
// whether the promotion's pop-up appears, what is reported to analytics and which store links are
// opened. A Launch clears the state held in static members before it boots, because several
// launches share one test process. The launch count and the shown and reported flags are kept in
// the harness's store instead, which is how a second boot on the same harness still knows about
// the first. Events are compared as ordered lists, so an extra or repeated report fails a test.
std::vector<std::string> PromoIds(rrtest::Harness& h) {
    std::vector<std::string> ids;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "promo:tidewalker:tap:popup" passes, while an id with the prefix further in does not.
    for (const auto& e : h.GetEngine().Analytics().Recent())
        if (e["kind"] == "design" && e["id"].get<std::string>().rfind("promo:tidewalker", 0) == 0) ids.push_back(e["id"]);
    return ids;
}

// Turns %XX sequences back into characters, so "a%3Db" becomes "a=b". Other characters, including
// "+", are copied unchanged, and so is a "%" with fewer than two characters after it.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two hex digits; the loop's own increment then passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One launch of the game: `launchesBefore` earlier launches are on record.
struct Launch {
    rrtest::Harness h;
    // Everything that boot may read has to be in place before Boot is called: the static state is
    // reset, the launch count stored and the settings applied. The boot itself is the next launch,
    // so launchesBefore = 2 plays the third.
    explicit Launch(int launchesBefore, const std::vector<std::pair<std::string, std::string>>& settings = {}) {
        TidewalkerPromo::ResetForNewLaunch();
        Korvan::AppUpdater::ResetForNewLaunch();
        h.SetReturningPlayer();
        h.Store().SetInt(TidewalkerPromo::LaunchesKey, launchesBefore);
        for (const auto& [key, value] : settings) h.GetSettings().Set(key, value);
        h.Boot();
    }
    TidewalkerPromo* Promo() { return h.Find<TidewalkerPromo>(); }
    // Looks the promotion up again on each check, and a missing one counts as not shown. Returns
    // as soon as the pop-up is up, or false once the given seconds have run out.
    bool PopupAppears(float seconds = 8.0f) {
        return h.AdvanceUntil([this] { return Promo() && Promo()->PopupShown(); }, seconds);
    }
};

// Earlier counts of 0 and 1 are the first and second launch and must stay quiet; a count of 2 is
// the third and shows the pop-up.
TEST(TidewalkerPromoTest, ThePopupAppearsFromTheThirdLaunchOnceAndItsButtonsWork) {
    for (int before : {0, 1}) {
        Launch launch(before);
        EXPECT_FALSE(launch.PopupAppears()) << "launch " << before + 1;
    }
    {
        Launch launch(2);
        ASSERT_TRUE(launch.PopupAppears());
        // The flag is already stored while the pop-up is open, so quitting without pressing a
        // button still uses up the one showing.
        EXPECT_EQ(launch.h.Store().GetInt(TidewalkerPromo::PopupShownKey), 1);
        EXPECT_EQ(PromoIds(launch.h), std::vector<std::string>{"promo:tidewalker:shown:popup"});
        EXPECT_EQ(launch.Promo()->popup->Name(), "TidewalkerPopup");
        launch.Promo()->Close(); // "no thanks"
        launch.h.Step(2);
        EXPECT_FALSE(launch.Promo()->PopupShown());
        EXPECT_EQ(PromoIds(launch.h),
                  (std::vector<std::string>{"promo:tidewalker:shown:popup", "promo:tidewalker:closed:popup"}));
        // Shown once per installation.
        launch.h.Shutdown();
        // The second boot is in the same process, so the static state is cleared by hand. With two
        // earlier launches on record the count no longer holds the pop-up back; the stored flag
        // does.
        TidewalkerPromo::ResetForNewLaunch();
        launch.h.Boot();
        EXPECT_FALSE(launch.PopupAppears());
    }
}

TEST(TidewalkerPromoTest, GetOpensTheStorePageWithTheCampaignOfItsPlacement) {
    Launch launch(5);
    ASSERT_TRUE(launch.PopupAppears());
    // One press closes the pop-up, remembers the tap and opens the store link, which makes it the
    // first recorded link. The direct call for "gameover" below adds the second.
    launch.Promo()->Get();
    EXPECT_FALSE(launch.Promo()->PopupShown());
    EXPECT_TRUE(TidewalkerPromo::Tapped(launch.h.GetEngine()));
    EXPECT_EQ(PromoIds(launch.h),
              (std::vector<std::string>{"promo:tidewalker:shown:popup", "promo:tidewalker:tap:popup"}));
    TidewalkerPromo::Open(launch.h.GetEngine(), "gameover");
    const auto& links = launch.h.GetEngine().StoreLinks().Recorded();
    ASSERT_EQ(links.size(), 2u);
    const std::string prefix = "market://details?id=com.brightforge.tidewalker&referrer=";
    ASSERT_EQ(links[1].rfind(prefix, 0), 0u) << links[1];
    // A bare "&" would end the referrer parameter and cut off the medium and the campaign, so the
    // separators inside it must be encoded, as %26.
    EXPECT_EQ(links[1].find('&', prefix.size()), std::string::npos) << "the referrer is one encoded value";
    EXPECT_EQ(PercentDecode(links[1].substr(prefix.size())),
              "utm_source=rrns1&utm_medium=cross_promo&utm_campaign=gameover");
    EXPECT_EQ(PercentDecode(links[0].substr(prefix.size())),
              "utm_source=rrns1&utm_medium=cross_promo&utm_campaign=popup");
}

TEST(TidewalkerPromoTest, NoPopupInARunOrAfterAnUpdateOfferOrWhenSwitchedOff) {
    {
        Launch launch(5);
        launch.h.Step(1);
        ASSERT_TRUE(launch.h.StartQuietRun()); // in a run when the routine looks for the start screen
        EXPECT_FALSE(launch.PopupAppears(25.0f));
    }
    {
        Launch launch(5, {{"updateService", R"({"availableVersionCode":121,"answer":"decline"})"}});
        // The wait is 25 seconds instead of the default 8, so a pop-up that was merely delayed by
        // the update offer would be caught too.
        EXPECT_FALSE(launch.PopupAppears(25.0f));
        EXPECT_TRUE(Korvan::AppUpdater::OfferedThisRun);
    }
    {
        Launch launch(5);
        // The launch has already booted here, so this works only because the switch is read
        // afterwards, before the pop-up is shown. A popupFromLaunch of 0 means never, not from the
        // first launch on.
        launch.h.GetEngine().Analytics().SetRemoteConfig({{TidewalkerPromo::SettingsKey, R"({"popupFromLaunch":0})"}});
        EXPECT_FALSE(launch.PopupAppears());
    }
    {
        engine::LogCapture log;
        Launch launch(5);
        // Text that is not valid JSON must not disable the promotion: the sixth launch still
        // qualifies under the defaults, and the problem is logged.
        launch.h.GetEngine().Analytics().SetRemoteConfig({{TidewalkerPromo::SettingsKey, "{broken"}});
        EXPECT_TRUE(launch.PopupAppears()); // the defaults apply
        EXPECT_TRUE(log.Contains("[TidewalkerPromo] Couldn't read TidewalkerPromoSettings: "));
    }
}

TEST(TidewalkerPromoTest, AnInstalledSiblingIsNotPromotedAndIsReportedOnce) {
    {
        // The sibling comes second in the list and after a space, so the lookup has to separate
        // the entries and ignore the blank.
        Launch launch(5, {{"installedPackages", "org.example.other, com.brightforge.tidewalker"}});
        EXPECT_FALSE(launch.PopupAppears());
        EXPECT_TRUE(TidewalkerPromo::IsInstalled(launch.h.GetEngine()));
        EXPECT_FALSE(TidewalkerPromo::Available(launch.h.GetEngine()));
        launch.h.Advance(6.0f); // past the cache: asked again, reported no second time
        EXPECT_TRUE(TidewalkerPromo::IsInstalled(launch.h.GetEngine()));
        // The suffix is not_tapped because no promotion was pressed before the installed game was
        // found. Both queries together leave this single event, guarded by the stored flag checked
        // next.
        EXPECT_EQ(PromoIds(launch.h), std::vector<std::string>{"promo:tidewalker:installed:not_tapped"});
        EXPECT_EQ(launch.h.Store().GetInt(TidewalkerPromo::InstalledSentKey), 1);
    }

    // The capture is created before the launch so that a failed query during boot is recorded too.
    // A failed query counts as not installed.
    engine::LogCapture log;
    Launch failing(5, {{"packageQueryError", "no package manager"}});
    EXPECT_FALSE(TidewalkerPromo::IsInstalled(failing.h.GetEngine()));
    EXPECT_TRUE(log.Contains("[TidewalkerPromo] Couldn't check for Tide Walker: no package manager"));
}

} // namespace
