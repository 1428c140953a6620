// The local advert service: loads, fill, failures at each step, the ways an advert ends, and
// events that only ever arrive on a later frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/AdvertAgeDialog.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/ReviewService.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StoreOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "testing/EngineHarness.h"

namespace {

using engine::AdvertFormat;
using engine::AdvertService;

// Records every event of both formats in order ("rewarded:earned", "init:ok", ...).
struct Recorder {
    // One list for both formats and the service itself, so tests can compare the order of events
    // and not just their number.
    std::vector<std::string> seen;
    // The listeners hold this, so a Recorder must stay where it was built for as long as the
    // service can raise events. It has to be made before Initialize to see the init result.
    explicit Recorder(AdvertService& ads) {
        ads.initialized.AddListener([this](bool ok, const std::string&) { seen.push_back(ok ? "init:ok" : "init:failed"); });
        for (AdvertFormat f : {AdvertFormat::interstitial, AdvertFormat::rewarded}) {
            // Captured by value below, because the string ends with this turn of the loop, long
            // before an event arrives.
            const std::string name = engine::ToString(f);
            auto& e = ads.Events(f);
            e.loaded.AddListener([this, name] { seen.push_back(name + ":loaded"); });
            e.loadFailed.AddListener([this, name](const std::string& why) { seen.push_back(name + ":loadFailed:" + why); });
            e.opened.AddListener([this, name] { seen.push_back(name + ":opened"); });
            // The reason is dropped here, unlike for loadFailed, so expected lists name openFailed
            // without a text.
            e.openFailed.AddListener([this, name](const std::string&) { seen.push_back(name + ":openFailed"); });
            e.closed.AddListener([this, name] { seen.push_back(name + ":closed"); });
            e.earned.AddListener([this, name] { seen.push_back(name + ":earned"); });
        }
        // A single callback rather than a listener list, and not tied to a format, so its entry
        // carries no format name.
        ads.onAdvertScreenGone = [this] { seen.push_back("focus"); };
    }
};

class AdvertServiceTest : public ::testing::Test {
protected:
    // Time is shared by the whole process; without the reset a test would begin with the time left
    // by the one before.
    void SetUp() override { engine::Time::Reset(); }
    // One frame of `seconds` real time, then the service's step.
    void Frame(AdvertService& ads, double seconds = 1.0 / 60.0) {
        // Advance takes both the length of the frame and the running total, so the total has to
        // grow by the same amount.
        clock += seconds;
        engine::Time::Advance(static_cast<float>(seconds), clock);
        ads.Tick(nullptr);
    }
    // Builds a configuration whose adverts are ended by the automatic viewer, with extra settings
    // given as name=value pairs split by semicolons.
    AdvertService::Config Headless(const std::string& overrides = "") {
        engine::Settings settings;
        for (std::size_t at = 0; at < overrides.size();) {
            // find returns npos after the last pair, and min turns that into the end of the
            // string. For "advertEnding=skip;advertSeconds=3" the first pair ends at 17, the next
            // begins at 18 and ends at 33, and at becomes 34, which stops the loop. An empty
            // string never enters it.
            const std::size_t end = std::min(overrides.find(';', at), overrides.size());
            settings.ApplyOverride(overrides.substr(at, end - at));
            at = end + 1;
        }
        return AdvertService::ConfigFrom(settings, true, 7);
    }
    double clock = 0.0;
};

// Events are delivered by Tick, never from within Initialize or Load, so a caller can finish its
// own work before its handlers run.
TEST_F(AdvertServiceTest, LoadsAfterTheLoadTimeAndNeverInsideTheCall) {
    AdvertService ads(Headless("advertLoadSeconds=0.5"));
    Recorder r(ads);
    ads.Initialize();
    EXPECT_TRUE(r.seen.empty());
    Frame(ads);
    ASSERT_EQ(r.seen, std::vector<std::string>{"init:ok"});
    ads.Load(AdvertFormat::rewarded);
    ads.Load(AdvertFormat::rewarded); // already loading: nothing more
    // 0.3 s is short of the 0.5 s load time; the second frame brings it to 0.6 s.
    Frame(ads, 0.3);
    EXPECT_FALSE(ads.IsLoaded(AdvertFormat::rewarded));
    Frame(ads, 0.3);
    EXPECT_TRUE(ads.IsLoaded(AdvertFormat::rewarded));
    EXPECT_EQ(r.seen.back(), "rewarded:loaded");
    // The second call made while loading is not counted as a request.
    EXPECT_EQ(ads.LoadRequests(AdvertFormat::rewarded), 1);
}

TEST_F(AdvertServiceTest, FailuresAtEachStepAreReportedAndLeaveNothingLoaded) {
    struct Case {
        const char* settings;
        std::vector<std::string> expected;
    };
    // Each case lets the service get a little further before it fails. The calls after a failure
    // are still made and each has to report its own: without initialising, Load fails with a
    // reason, and with nothing loaded, Show ends in openFailed.
    const Case cases[] = {
        {"advertFail=init", {"init:failed", "rewarded:loadFailed:the service is not initialised", "rewarded:openFailed"}},
        {"advertFillRate=0", {"init:ok", "rewarded:loadFailed:no fill", "rewarded:openFailed"}},
        {"advertFail=load", {"init:ok", "rewarded:loadFailed:load failed (advertFail=load)", "rewarded:openFailed"}},
        {"advertFail=open", {"init:ok", "rewarded:loaded", "rewarded:openFailed"}},
    };
    for (const Case& c : cases) {
        AdvertService ads(Headless(c.settings));
        Recorder r(ads);
        ads.Initialize();
        Frame(ads);
        ads.Load(AdvertFormat::rewarded);
        // One short frame is enough for loading here, unlike in the windowed test below, which has
        // to wait out its load time.
        Frame(ads);
        ads.Show(AdvertFormat::rewarded);
        Frame(ads);
        // The whole list is compared, so a surplus or repeated event fails the case too.
        EXPECT_EQ(r.seen, c.expected) << c.settings;
        // This matters most for advertFail=open, where an advert had been loaded: a failed opening
        // uses it up, and the game has to load again.
        EXPECT_FALSE(ads.IsLoaded(AdvertFormat::rewarded)) << c.settings;
        EXPECT_FALSE(ads.Showing()) << c.settings;
    }
}

// Plays one rewarded advert per case and compares only what follows its opening. The reward must
// come before closed, and focus comes last.
TEST_F(AdvertServiceTest, ARewardedAdvertEarnsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* settings;
        bool closeEarly; // the viewer presses "skip" during the countdown
        std::vector<std::string> ending;
    };
    // A missed ending reports neither earned nor closed, only that the advert's screen is gone, so
    // a game that waits for closed alone would hang there. The last case shows that closing early
    // wins over a viewer set to watch to the end.
    const Case cases[] = {
        {"advertEnding=watch", false, {"rewarded:earned", "rewarded:closed", "focus"}},
        {"advertEnding=skip", false, {"rewarded:closed", "focus"}},
        {"advertEnding=missed", false, {"focus"}},
        {"advertEnding=watch", true, {"rewarded:closed", "focus"}},
    };
    for (const Case& c : cases) {
        AdvertService ads(Headless(std::string(c.settings) + ";advertSeconds=3"));
        Recorder r(ads);
        ads.Initialize();
        Frame(ads);
        ads.Load(AdvertFormat::rewarded);
        Frame(ads);
        ads.Show(AdvertFormat::rewarded);
        Frame(ads);
        // Drops the init, loaded and opened entries, leaving just the ending to compare.
        r.seen.clear();
        if (c.closeEarly) {
            ASSERT_TRUE(ads.Showing());
            // One frame of 1/60 s has passed out of 3 s, so about 2.98 s remain.
            EXPECT_GT(ads.SecondsLeft(), 2.0);
            ads.Close();
        }
        // Four seconds outlast the 3 s advert. The case closed early runs them too, which shows
        // that no late reward follows.
        for (int i = 0; i < 4; ++i) Frame(ads, 1.0);
        EXPECT_EQ(r.seen, c.ending) << c.settings << (c.closeEarly ? " closed early" : "");
        EXPECT_FALSE(ads.Showing());
    }
}

TEST_F(AdvertServiceTest, AnInterstitialCannotBeClosedBeforeItsCountdown) {
    engine::Settings settings;
    // With the age dialog on, initialising would wait for an answer that nobody gives in this
    // test.
    settings.ApplyOverride("advertAgeDialog=false");
    AdvertService ads(AdvertService::ConfigFrom(settings, false, 1)); // a window: the player closes
    Recorder r(ads);
    ads.Initialize();
    Frame(ads);
    ads.Load(AdvertFormat::interstitial);
    // Longer than the default load time of 1.5 s, which applies here because no setting shortens
    // it.
    Frame(ads, 2.0);
    ads.Show(AdvertFormat::interstitial);
    Frame(ads);
    // A close during the countdown is ignored, not remembered: the advert is still showing after
    // five more seconds and needs a second Close.
    ads.Close();
    Frame(ads);
    EXPECT_TRUE(ads.Showing());
    Frame(ads, 5.0);
    EXPECT_TRUE(ads.Showing()) << "nobody closed it";
    ads.Close();
    Frame(ads);
    EXPECT_EQ(r.seen.back(), "focus");
    // closed comes just before focus, the same order as for rewarded adverts.
    EXPECT_EQ(r.seen[r.seen.size() - 2], "interstitial:closed");
}

// The game's own reading of the player's input, as the fight does it.
struct GameInput : engine::Component {
    // Totals over all frames since boot, so input that slips through in one frame still shows in a
    // later check.
    int touches = 0;
    int keys = 0;
    void Update() override {
        touches += engine::Input::TouchCount();
        keys += static_cast<int>(engine::Input::KeysPressed().size());
    }
};

// Follows one installation through two starts: the first asks for the age and holds initialising
// back until the answer, the second finds the stored answer and goes straight on.
TEST(AdvertAgeDialogTest, AskedOncePerInstallationBeforeTheServiceInitialisesInTheGivenColours) {
    rrtest::EngineHarness h;
    h.GetSettings().ApplyOverride("advertAgeDialog=true");
    GameInput* game = nullptr;
    h.Boot([&](engine::Scene& scene) { game = scene.CreateObject("Game").AddComponent<GameInput>(); });
    AdvertService& ads = h.GetEngine().Adverts();
    std::vector<bool> inits;
    ads.initialized.AddListener([&](bool ok, const std::string&) { inits.push_back(ok); });
    engine::AdvertPrivacy privacy;
    privacy.ageDialog.titleBackground = engine::Color::White();
    privacy.ageDialog.buttonBackground = engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f);
    // The colours are given before Initialize, since that call is what leads to the dialog being
    // built.
    ads.ConfigurePrivacy(privacy);
    ads.Initialize();
    h.Step(3);
    ASSERT_TRUE(ads.AgeDialogOpen());
    EXPECT_TRUE(inits.empty()) << "initialising waits for the answer";
    auto* dialog = h.Find<engine::AdvertAgeDialog>();
    ASSERT_NE(dialog, nullptr);
    // The path follows the dialog's own object tree, so renaming one of those objects means
    // changing it here as well.
    EXPECT_EQ(dialog->Object().Find("Dim/Card/TitleBar")->GetComponent<engine::Image>()->color, engine::Color::White());
    EXPECT_EQ(dialog->olderButton->Object().GetComponent<engine::Image>()->color, privacy.ageDialog.buttonBackground);

    // The dialog holds everything back from the game: a tap beside it, a key.
    h.TapLeft();
    engine::Input::QueueKey(engine::Input::Key::Left);
    h.Step(2);
    // A tap beside the card must not dismiss the dialog, and neither the touch nor the key may
    // reach the game below it.
    EXPECT_TRUE(ads.AgeDialogOpen());
    EXPECT_EQ(game->touches, 0);
    EXPECT_EQ(game->keys, 0);

    // The "16 or older" button, pressed where it is drawn (the card is centred on the screen).
    h.Tap({rrtest::EngineHarness::ScreenWidth * 0.5f + 150.0f, rrtest::EngineHarness::ScreenHeight * 0.5f - 107.0f});
    h.Step(3);
    EXPECT_FALSE(ads.AgeDialogOpen());
    EXPECT_EQ(game->touches, 0) << "the press that closed it did not reach the game";
    h.TapLeft();
    h.Step();
    EXPECT_EQ(game->touches, 1) << "once it is gone the game has its input back";
    // Comparing the list checks two things: initialising succeeded, and it was reported once.
    EXPECT_EQ(inits, std::vector<bool>{true});
    EXPECT_EQ(h.Store().GetString(AdvertService::AgeAnswerKey), "16plus");

    // The next start of the same installation initialises at once.
    h.Shutdown();
    // The harness keeps its store across Shutdown, which is what makes this the same installation.
    // The game pointer and the ads reference belong to the first start and must not be used from
    // here on, so the service is fetched anew.
    h.Boot([](engine::Scene&) {});
    bool initialised = false;
    h.GetEngine().Adverts().initialized.AddListener([&](bool ok, const std::string&) { initialised = ok; });
    h.GetEngine().Adverts().Initialize();
    // A single step is enough, as there is no answer to wait for.
    h.Step();
    EXPECT_TRUE(initialised);
    EXPECT_FALSE(h.GetEngine().Adverts().AgeDialogOpen());
}

TEST_F(AdvertServiceTest, AHandlerThatLoadsAgainOnEveryFailureWaitsForTheNextFrame) {
    AdvertService ads(Headless("advertFail=load"));
    int failures = 0;
    // Loads again from inside the failure handler. If that load could fail within the same Tick,
    // handler and service would call each other without end.
    ads.Events(AdvertFormat::rewarded).loadFailed.AddListener([&](const std::string&) {
        ++failures;
        ads.Load(AdvertFormat::rewarded);
    });
    ads.Initialize();
    Frame(ads);
    ads.Load(AdvertFormat::rewarded);
    for (int i = 0; i < 5; ++i) Frame(ads);
    // One failure per frame: five frames, five failures.
    EXPECT_EQ(failures, 5);
}

TEST(AdvertServiceSettingsTest, BadValuesFallBackToTheDefaults) {
    engine::Settings settings;
    settings.ApplyOverride("advertFillRate=7");
    settings.ApplyOverride("advertLoadSeconds=-3");
    settings.ApplyOverride("advertEnding=sideways");
    // The known word in the list still counts, so failOpen is set although the word beside it is
    // refused.
    settings.ApplyOverride("advertFail=open,sometimes");
    const auto config = AdvertService::ConfigFrom(settings, false, 1);
    // 7 is not a usable fill rate, -3 not a usable time and sideways not an ending, so each gives
    // way to its default: 1.0, 1.5 s and watch.
    EXPECT_FLOAT_EQ(config.fillRate, 1.0f);
    EXPECT_DOUBLE_EQ(config.loadSeconds, 1.5);
    EXPECT_EQ(config.ending, AdvertService::Config::Ending::watch);
    EXPECT_TRUE(config.failOpen);
    EXPECT_FALSE(config.failLoad);
    EXPECT_FALSE(config.automaticViewer);
}

// Walks the two-step review flow for each answer: request, Tick, launch with the result, Tick,
// then count the cards.
TEST(ReviewServiceTest, AnswersAsAStoreWould) {
    using engine::ReviewService;
    struct Case {
        ReviewService::Answer answer;
        bool successful;
        int cards;
    };
    // A declined review still completes as successful and just shows no card, so the caller cannot
    // learn from the task whether the player saw one.
    for (const Case& c : {Case{ReviewService::Answer::granted, true, 1}, Case{ReviewService::Answer::declined, true, 0},
                          Case{ReviewService::Answer::failed, false, 0}}) {
        // A new service for each case keeps the card count starting from 0.
        ReviewService review(c.answer, true);
        auto task = review.RequestReviewFlow();
        EXPECT_FALSE(task->IsComplete()) << "never inside the call";
        review.Tick(nullptr);
        ASSERT_TRUE(task->IsComplete());
        EXPECT_EQ(task->IsSuccessful(), c.successful);
        // The result is taken from a successful task only; a failed one has nothing to launch
        // with.
        if (task->IsSuccessful()) review.LaunchReviewFlow(task->GetResult());
        review.Tick(nullptr);
        EXPECT_EQ(review.CardsShown(), c.cards);
    }
    ReviewService unavailable(ReviewService::Answer::unavailable, true);
    // An unavailable service throws from the call itself and hands back no task, so callers need a
    // catch as well as a check of the task. The attempt is not counted as a request.
    EXPECT_THROW(unavailable.RequestReviewFlow(), engine::ReviewUnavailable);
    EXPECT_EQ(unavailable.RequestCount(), 0);
}

TEST(StoreOpenerTest, OnlyStoreAndWebLinksAreRecordedAndHeadlessNothingIsLaunched) {
    engine::StoreOpener opener(false);
    int launched = 0;
    // Would count and report success for each launch, so the 0 at the end proves that it was not
    // called.
    opener.launcher = [&](const std::string&) { return ++launched > 0; };
    std::vector<std::string> logged;
    opener.onRecorded = [&](const std::string& url) { logged.push_back(url); };
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"market://details?id=com.kalemira.roninrushnightsentinel", true},
        {"https://example.invalid/page?x=1", true},
        {"file:///etc/passwd", false},
        {"market://details?id=x; rm -rf ~", false},
        {"market://details?id=x\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(opener.Open(c.url), c.accepted) << c.url;
    opener.Tick(nullptr);
    // The callback and the service's own list must both hold just the two accepted links, in the
    // order they were opened.
    EXPECT_EQ(logged, (std::vector<std::string>{cases[0].url, cases[1].url}));
    EXPECT_EQ(opener.Recorded(), logged);
    EXPECT_EQ(launched, 0);
}

} // namespace
