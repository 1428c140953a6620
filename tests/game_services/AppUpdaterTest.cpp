// In-app updates against the local update service: every outcome of an offer, as a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/AppUpdateService.h"
#include "engine/platform/Device.h"
#include "engine/store/MemoryStore.h"
#include "game/core/SceneManager.h"
#include "game/services/AppUpdater.h"
#include "game/services/UpdateDialog.h"
#include "testing/Harness.h"

namespace {

using Korvan::AppUpdater;
using engine::WallClock;

// A fixed start time, so the schedule checks do not depend on when the tests run.
const WallClock::TimePoint Day0 = WallClock::FromTicks(639000000000000000LL);

// Takes fractions of a day: 0.5 becomes 43200 seconds, then the clock's own duration unit.
WallClock::TimePoint Days(double days) {
    return Day0 + std::chrono::duration_cast<WallClock::TimePoint::duration>(std::chrono::duration<double>(days * 86400));
}

// Keeps the order of sending, which the tests compare too. Searching with rfind from position 0
// matches only ids that begin with "update:", so boot events drop out.
std::vector<std::string> UpdateIds(rrtest::Harness& h) {
    std::vector<std::string> ids;
    for (const auto& e : h.GetEngine().Analytics().Recent())
        if (e["kind"] == "design" && e["id"].get<std::string>().rfind("update:", 0) == 0) ids.push_back(e["id"]);
    return ids;
}

// One start of the application with a scripted update service. The constructor boots the game, so
// whatever must exist before Boot has to be passed in or set up before a Launch is made.
struct Launch {
    rrtest::Harness h;
    explicit Launch(const std::string& service, const std::string& remote = "", bool startRun = false) {
        // The updater's results are static, so those of the previous launch would otherwise still
        // be there, and Settle could return at once on an old Settled.
        AppUpdater::ResetForNewLaunch();
        WallClock::SetOverride(Day0);
        h.SetReturningPlayer();
        h.GetSettings().Set("updateService", service);
        h.Boot();
        // Given after Boot and before Settle runs any frames. An empty text leaves the remote
        // configuration as it is.
        if (!remote.empty()) h.GetEngine().Analytics().SetRemoteConfig({{AppUpdater::SettingsKey, remote}});
        if (startRun) {
            h.Advance(0.7f);
            EXPECT_TRUE(h.StartQuietRun());
        }
    }
    // The clock override is global; left in place, it would hold later tests at Day0.
    ~Launch() { WallClock::SetOverride(std::nullopt); }
    // Returns as soon as the updater settles, so the 90 seconds are only a limit, and scripted
    // waits such as a 12 second download must fit inside it. Running out is a non-fatal failure,
    // so the checks after it still run.
    void Settle(float seconds = 90.0f) {
        h.Step(2);
        EXPECT_TRUE(h.AdvanceUntil([] { return AppUpdater::Settled; }, seconds));
    }
};

TEST(AppUpdaterTest, OutcomesOfAnOffer) {
    struct Case {
        const char* name;
        const char* service;
        std::vector<std::string> ids;
        int acceptedAfter; // AcceptedVersionKey, 0 when absent
    };
    // The accepted version stays stored only after a successful download or an accepted immediate
    // update. A failed and a cancelled download give the same ids and leave no version behind.
    const std::vector<Case> cases = {
        {"no update", R"({})", {}, 0},
        {"flexible, accepted and downloaded",
         R"({"availableVersionCode":121,"answer":"accept","download":"downloaded","downloadSeconds":8})",
         {"update:offered:flexible", "update:accepted:flexible", "update:downloaded"},
         121},
        {"flexible, declined", R"({"availableVersionCode":121,"answer":"decline"})",
         {"update:offered:flexible", "update:declined:flexible"},
         0},
        {"flexible, the flow fails", R"({"availableVersionCode":121,"answer":"fail"})",
         {"update:offered:flexible", "update:failed:flexible"},
         0},
        {"flexible, the download fails", R"({"availableVersionCode":121,"answer":"accept","download":"failed"})",
         {"update:offered:flexible", "update:accepted:flexible", "update:download_failed"},
         0},
        {"flexible, the download is cancelled",
         R"({"availableVersionCode":121,"answer":"accept","download":"canceled"})",
         {"update:offered:flexible", "update:accepted:flexible", "update:download_failed"},
         0},
        {"immediate in progress", R"({"availableVersionCode":121,"immediateInProgress":true,"answer":"accept"})",
         {"update:offered:immediate", "update:accepted:immediate"},
         121},
        {"already downloaded at launch", R"({"availableVersionCode":121,"installStatus":"downloaded"})",
         {"update:install:launch"},
         0},
        {"flexible not allowed", R"({"availableVersionCode":121,"flexibleAllowed":false})", {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh launch for each row keeps stored versions and events of one outcome away from
        // the next.
        Launch launch(c.service);
        launch.Settle();
        EXPECT_EQ(UpdateIds(launch.h), c.ids) << c.name;
        EXPECT_EQ(launch.h.Store().GetInt(AppUpdater::AcceptedVersionKey, 0), c.acceptedAfter) << c.name;
        // The expected flag follows from the ids: false for the two rows without events, true for
        // the others, including the download found at launch, which sends only an install event.
        EXPECT_EQ(AppUpdater::OfferedThisRun, !c.ids.empty()) << c.name;
    }
}

TEST(AppUpdaterTest, ImmediateBelowAVersionWhenTheStoreAllowsIt) {
    // Version code 105 lies below the limit of 110, which makes the update immediate. When the
    // store does not allow that, the same limit leads to a flexible offer.
    engine::Device::OverrideAppVersion("1.0.5", 105);
    {
        Launch launch(R"({"availableVersionCode":121,"answer":"decline"})", R"({"immediateBelow":110})");
        launch.Settle();
        EXPECT_EQ(UpdateIds(launch.h), (std::vector<std::string>{"update:offered:immediate", "update:declined:immediate"}));
    }
    {
        Launch launch(R"({"availableVersionCode":121,"answer":"decline","immediateAllowed":false})",
                      R"({"immediateBelow":110})");
        launch.Settle();
        EXPECT_EQ(UpdateIds(launch.h), (std::vector<std::string>{"update:offered:flexible", "update:declined:flexible"}));
    }
    // The override outlasts both launches, so it is replaced before other tests run.
    engine::Device::OverrideAppVersion("", 0);
}

TEST(AppUpdaterTest, FlexibleOffersRepeatOnTheirSchedule) {
    engine::MemoryStore store;
    // Default settings: a repeat every 3 days and an immediate limit of 0, as the parsing checks
    // below confirm.
    const AppUpdater::Settings every3{};
    EXPECT_TRUE(AppUpdater::FlexibleOfferDue(store, every3, 120, Day0)); // never offered
    // Version and time are stored together: the time decides for the same version, while a
    // different version is due at once.
    store.SetInt(AppUpdater::OfferedVersionKey, 120);
    store.SetString(AppUpdater::OfferedTimeKey, std::to_string(WallClock::ToTicks(Day0)));
    // Two days are too few, exactly three are enough, so the limit is inclusive.
    EXPECT_FALSE(AppUpdater::FlexibleOfferDue(store, every3, 120, Days(2)));
    EXPECT_TRUE(AppUpdater::FlexibleOfferDue(store, every3, 120, Days(3)));
    EXPECT_TRUE(AppUpdater::FlexibleOfferDue(store, every3, 121, Days(0.5))); // a new version at once
    // The -1 wins over everything else: 121 is newer than the stored 120 and ten days have passed,
    // yet no offer is due.
    EXPECT_FALSE(AppUpdater::FlexibleOfferDue(store, {0, -1}, 121, Days(10)));  // switched off
    // An unreadable time counts as due. One day after a readable Day0 the answer would have been
    // no.
    store.SetString(AppUpdater::OfferedTimeKey, "yesterday");
    EXPECT_TRUE(AppUpdater::FlexibleOfferDue(store, every3, 120, Days(1)));

    // Must exist before the parsing, as it has to catch the messages logged there.
    engine::LogCapture log;
    const AppUpdater::Settings broken = AppUpdater::ParseSettings("{\"immediateBelow\":\"x\"}");
    EXPECT_EQ(broken.immediateBelow, 0);
    EXPECT_EQ(broken.promptEveryDays, 3);
    EXPECT_TRUE(log.Contains("[AppUpdater] Ignoring AppUpdateSettings: "));
    // Numbers no int can hold are refused, not converted.
    for (const char* text : {R"({"immediateBelow": 1e20})", R"({"promptEveryDays": -3e9})", R"({"immediateBelow": 1e400})"}) {
        // 1e20 and -3e9 lie outside the range of a 32-bit int, and 1e400 is too large even for a
        // double. Both settings must keep their defaults, including the one the text does not
        // mention.
        const AppUpdater::Settings huge = AppUpdater::ParseSettings(text);
        EXPECT_EQ(huge.immediateBelow, 0) << text;
        EXPECT_EQ(huge.promptEveryDays, 3) << text;
    }
    EXPECT_TRUE(log.Contains("\"immediateBelow\" must be a whole number"));
}

TEST(AppUpdaterTest, APlayerInARunTheWholeWaitGetsNoOffer) {
    // The store answers only once the run is under way.
    Launch launch(R"({"availableVersionCode":121,"answer":"accept","responseSeconds":1.5})", "", true);
    // The constructor advances 0.7 seconds before starting the run, less than the 1.5 the store
    // takes to answer. The updater must still settle within the limit, without an offer.
    launch.Settle();
    EXPECT_TRUE(UpdateIds(launch.h).empty());
    EXPECT_FALSE(AppUpdater::OfferedThisRun);
}

TEST(AppUpdaterTest, TheDialogAsksThePlayerAndShowsTheDownload) {
    Launch launch(R"({"availableVersionCode":121,"answer":"ask","downloadSeconds":12})");
    auto* dialog = launch.h.Find<Korvan::UpdateDialog>();
    // The dialog may not exist yet, so each poll looks it up again and tests for null before
    // asking it. ASSERT stops the test here, because the pointer is used below.
    ASSERT_TRUE(launch.h.AdvanceUntil([&] { return (dialog = launch.h.Find<Korvan::UpdateDialog>()) && dialog->QuestionShown(); }, 5.0f));
    launch.h.GetEngine().Updates().AnswerFlow(true); // what the dialog's Update button does
    // One second into a 12 second download, the question must be gone and the progress visible.
    launch.h.Advance(1.0f);
    EXPECT_FALSE(dialog->QuestionShown());
    EXPECT_TRUE(dialog->ProgressShown());
    launch.Settle();
    EXPECT_FALSE(dialog->ProgressShown());
    EXPECT_EQ(UpdateIds(launch.h),
              (std::vector<std::string>{"update:offered:flexible", "update:accepted:flexible", "update:downloaded"}));
}

TEST(AppUpdaterTest, AnAcceptedVersionIsReportedInstalledOnceAndAnUnreachableStoreIsLogged) {
    {
        // Uses a plain harness because the accepted version must be in the store before Boot, and
        // Launch boots in its constructor.
        rrtest::Harness h;
        AppUpdater::ResetForNewLaunch();
        h.SetReturningPlayer();
        // Storing the running version's own code makes this start look like the first one after
        // the update.
        h.Store().SetInt(AppUpdater::AcceptedVersionKey, engine::Device::AppVersionCode());
        h.Boot();
        h.Step(3);
        EXPECT_EQ(UpdateIds(h), std::vector<std::string>{"update:installed"});
        // Removing the key is what keeps the next start from reporting the installation again.
        EXPECT_FALSE(h.Store().HasKey(AppUpdater::AcceptedVersionKey));
    }
    // Declared before the launch so that messages logged during Boot are captured too.
    engine::LogCapture log;
    Launch launch(R"({"unavailable":"no store on this machine"})");
    // Even without a reachable store the updater must settle, not wait for an answer.
    launch.Settle();
    EXPECT_TRUE(log.Contains("[AppUpdater] Play in-app updates unavailable: no store on this machine"));
}

} // namespace
