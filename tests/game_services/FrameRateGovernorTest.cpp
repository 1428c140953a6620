// The frame-rate governor's verdicts, driven through real frames of chosen lengths.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "game/core/SceneManager.h"
#include "game/services/FrameRateGovernor.h"
#include "testing/Harness.h"

namespace {

using Korvan::FrameRateGovernor;

struct GovernorFixture : ::testing::Test {
    rrtest::Harness h;
    FrameRateGovernor* governor = nullptr;

    void BootIntoRun() {
        h.SetReturningPlayer();
        h.Boot();
        h.Advance(1.0f);
        ASSERT_TRUE(h.StartQuietRun());
        governor = h.Find<FrameRateGovernor>();
        ASSERT_NE(governor, nullptr);
    }
    // 27 frames over exactly 0.5 s (22 of 1/64 s, 5 of 1/32 s): exactly 54 frames per second,
    // with every sum exact in binary.
    void PlayAtExactly54(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 2.0f); ++i) {
            h.Step(22, 1.0f / 64.0f);
            h.Step(5, 1.0f / 32.0f);
        }
    }
    ~GovernorFixture() override { engine::Device::OverrideAppVersion("", 0); }
};

TEST_F(GovernorFixture, ExactlyTheThresholdStaysUncapped) {
    BootIntoRun();
    ASSERT_TRUE(governor->measuring);
    // Setting up the run took frames of 1/60 s; start the sample clean so the average is exact.
    governor->playTime = 0.0f;
    governor->sampledTime = 0.0f;
    governor->sampledFrames = 0;
    h.Step(127, 1.0f / 64.0f); // the warm-up, just short of 2 s
    EXPECT_EQ(governor->sampledFrames, 0);
    engine::LogCapture log;
    PlayAtExactly54(12.0f);
    EXPECT_FALSE(governor->measuring);
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 60);
    EXPECT_NE(h.Store().GetInt(FrameRateGovernor::CappedKey, 0), 1);
    EXPECT_TRUE(log.Contains("[FrameRate] 54.0 fps over 12.0 s of play; now targeting 60 fps"));
}

TEST_F(GovernorFixture, SlowPlayCapsAndIsRemembered) {
    BootIntoRun();
    h.Advance(16.0f, 1.0f / 40.0f);
    EXPECT_FALSE(governor->measuring);
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 30);
    EXPECT_EQ(h.Store().GetInt(FrameRateGovernor::CappedKey), 1);
    EXPECT_EQ(h.Store().GetString(FrameRateGovernor::CappedVersionKey), engine::Device::AppVersion());
    EXPECT_EQ(h.Store().GetInt(FrameRateGovernor::LaunchesKey, -1), 0);
}

TEST_F(GovernorFixture, WarmUpRestartsOnInterruptionButSamplesCountAndHitchesAreSkipped) {
    BootIntoRun();
    h.Advance(3.0f, 1.0f / 60.0f); // past the warm-up: about 1 s sampled
    const int sampled = governor->sampledFrames;
    EXPECT_GT(sampled, 0);

    engine::Time::SetTimeScale(0.0f); // a pause
    h.Step(1);
    EXPECT_EQ(governor->playTime, 0.0f);
    engine::Time::SetTimeScale(1.0f);
    h.Advance(1.0f, 1.0f / 60.0f); // warming up again: nothing sampled
    EXPECT_EQ(governor->sampledFrames, sampled);

    h.Step(1, 0.3f); // a hitch: left out, and it does not end the warm-up
    EXPECT_EQ(governor->sampledFrames, sampled);
    EXPECT_LT(governor->playTime, FrameRateGovernor::WarmUpSeconds + 0.31f);
    h.Advance(1.5f, 1.0f / 60.0f);
    EXPECT_GT(governor->sampledFrames, sampled); // the earlier samples are still there
    EXPECT_TRUE(governor->measuring);
}

TEST(FrameRateGovernorStartTest, CappedLaunchesAndVersionChanges) {
    struct Case {
        const char* name;
        int capped;
        const char* version;
        int launches;
        bool measures;
        int launchesAfter;
    };
    const Case cases[] = {
        {"capped, same version, early launch", 1, "1.0.0", 3, false, 4},
        {"capped, 19th capped launch is the last", 1, "1.0.0", 18, false, 19},
        {"capped, 20th launch measures again", 1, "1.0.0", 19, true, 19},
        {"capped, the application was updated", 1, "0.9.0", 2, true, 2},
        {"not capped", 0, "1.0.0", 0, true, 0},
    };
    for (const Case& c : cases) {
        rrtest::Harness h;
        h.SetReturningPlayer();
        h.Store().SetInt(FrameRateGovernor::CappedKey, c.capped);
        h.Store().SetString(FrameRateGovernor::CappedVersionKey, c.version);
        h.Store().SetInt(FrameRateGovernor::LaunchesKey, c.launches);
        h.Boot();
        auto* governor = h.Find<FrameRateGovernor>();
        ASSERT_NE(governor, nullptr) << c.name;
        EXPECT_EQ(governor->measuring, c.measures) << c.name;
        EXPECT_EQ(engine::Screen::TargetFrameRate(), c.measures ? 60 : 30) << c.name;
        EXPECT_EQ(h.Store().GetInt(FrameRateGovernor::LaunchesKey), c.launchesAfter) << c.name;
    }
}

} // namespace
