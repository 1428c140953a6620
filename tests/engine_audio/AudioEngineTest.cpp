// The audio engine on its silent backend: what plays, instances and parameters, the pause, a
// broken bank, and a device that goes away.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace {

// The two Music curves differ on purpose: menu reaches full gain at 0.5 and stays there, while run
// stays at 0 up to 0.5 and then climbs to 1. Music at 0.75 thus gives menu 1 and run (0.75 - 0.5)
// / 0.5 = 0.5, so the gains show which curve was applied to which layer.
constexpr const char* TestBank = R"({"events": {
  "tap": {"voices": [{"wave": "sine", "freq": 880, "decay": 0.05}]},
  "bg": {"loop": true, "seconds": 1, "parameters": ["Music", "Rain"], "layers": [
    {"name": "menu", "parameter": "Music", "curve": [[0, 0], [0.5, 1], [1, 1]], "voices": [{"wave": "sine", "freq": 220, "loopSpan": true, "sustain": 1}]},
    {"name": "run", "parameter": "Music", "curve": [[0, 0], [0.5, 0], [1, 1]], "voices": [{"wave": "saw", "freq": 110, "loopSpan": true, "sustain": 1}]},
    {"name": "rain", "parameter": "Rain", "curve": [[0, 0], [1, 1]], "voices": [{"wave": "noise", "loopSpan": true, "sustain": 1}]}]}}})";

class AudioEngineTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the bank
    // being loaded.
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        ASSERT_TRUE(audio.LoadBankText(TestBank, "test.json"));
    }
    // The console switch is static and outlives the fixture, so it has to be turned back on for
    // tests that run later in the same process.
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    // Dereferences without a check, so call it only while the silent backend is in use. With
    // another backend the engine's Recorder() returns null, as the lost-device test shows.
    engine::SilentAudioBackend& Recorder() { return *audio.Recorder(); }
    engine::AudioEngine audio;
};

TEST_F(AudioEngineTest, OneShotsAreRecordedAndUnknownEventsIgnored) {
    audio.PlayOneShot("tap");
    audio.PlayOneShot("tap");
    // The bank has no such event. The call must leave no record, so the total below stays at 2.
    audio.PlayOneShot("nothing");
    EXPECT_EQ(Recorder().Count("tap"), 2);
    EXPECT_EQ(Recorder().TotalOneShots(), 2);
    // Must be an ASSERT: back() on an empty vector is undefined, so the test has to stop here if
    // nothing was recorded.
    ASSERT_EQ(Recorder().Recent().size(), 2u);
    EXPECT_EQ(Recorder().Recent().back().event, "tap");
}

TEST_F(AudioEngineTest, InstanceParametersAreClampedAndReachTheBackendAsLayerGains) {
    engine::EventInstance bg = audio.CreateInstance("bg");
    ASSERT_TRUE(bg.IsValid());
    EXPECT_FALSE(audio.CreateInstance("nothing").IsValid());
    bg.Start();
    EXPECT_TRUE(bg.SetParameter("Music", 0.75f));
    // A value beyond the range is accepted and stored as 1, the upper end, so the call still
    // returns true. Only a name missing from the event's parameter list, such as "Volume" below,
    // is refused.
    EXPECT_TRUE(bg.SetParameter("Rain", 3.0f));
    EXPECT_FALSE(bg.SetParameter("Volume", 1.0f));
    EXPECT_FLOAT_EQ(bg.GetParameter("Rain"), 1.0f);
    audio.Update();
    ASSERT_EQ(Recorder().PlayingInstances("bg"), 1);
    // Gains come in the bank's layer order: menu, run, rain. Music 0.75 gives 1 and 0.5, and the
    // clamped Rain gives 1. These values are exact in binary, so comparing whole vectors with ==
    // is fine.
    const std::vector<float> expected{1.0f, 0.5f, 1.0f};
    EXPECT_EQ(Recorder().Instances()[0].layerGains, expected);
    bg.Stop();
    // Stopping reaches the backend at once, with no Update in between.
    EXPECT_EQ(Recorder().PlayingInstances("bg"), 0);
}

TEST_F(AudioEngineTest, WhilePausedOneShotsAreDroppedAndBothPausesMustLift) {
    audio.SetPaused(true);
    audio.PlayOneShot("tap");
    EXPECT_TRUE(Recorder().Paused());
    // The second pause is set while the first still holds, so lifting the first alone must leave
    // the backend paused.
    audio.SetPausedByApplication(true);
    audio.SetPaused(false);
    audio.PlayOneShot("tap");
    EXPECT_TRUE(Recorder().Paused());
    audio.SetPausedByApplication(false);
    EXPECT_FALSE(Recorder().Paused());
    audio.PlayOneShot("tap");
    // Three plays were asked for and only the last counts: the two made during the pause are
    // dropped, not kept for later.
    EXPECT_EQ(Recorder().Count("tap"), 1);
}

TEST_F(AudioEngineTest, ABrokenBankLogsOnceAndLeavesTheEngineSilent) {
    // Taken from the good bank, to show that a failed load also ends the handles made before it.
    engine::EventInstance old = audio.CreateInstance("bg");
    // Captures from here on, so the single entry expected below belongs to the failed load.
    engine::LogCapture log;
    EXPECT_FALSE(audio.LoadBankText(R"({"events": {"gong": {"voices": [{"wave": "gongish"}]}}})", "Sounds/Broken.json"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Sounds/Broken.json: event \"gong\""));
    EXPECT_FALSE(audio.HasBank());
    EXPECT_FALSE(old.IsValid());
    // "tap" was in the first bank. It no longer plays, because a failed load drops the old bank
    // instead of keeping it.
    audio.PlayOneShot("tap");
    EXPECT_FALSE(audio.CreateInstance("bg").IsValid());
    audio.Update();
    EXPECT_EQ(Recorder().TotalOneShots(), 0);
}

TEST_F(AudioEngineTest, AHandleOutlivesItsEngineSafely) {
    engine::EventInstance bg;
    {
        // This engine dies at the end of the block while bg, declared outside, lives on.
        engine::AudioEngine other;
        ASSERT_TRUE(other.LoadBankText(TestBank, "test.json"));
        bg = other.CreateInstance("bg");
        bg.Start();
        EXPECT_TRUE(bg.IsPlaying());
    }
    // With its engine gone the handle must answer false everywhere, and Stop() must return without
    // reaching into the destroyed engine.
    EXPECT_FALSE(bg.IsValid());
    EXPECT_FALSE(bg.IsPlaying());
    EXPECT_FALSE(bg.SetParameter("Music", 1.0f));
    bg.Stop();
}

// A device that can be unplugged.
class FlakyDevice : public engine::AudioBackend {
public:
    // Keeps a reference to the caller's flag, so the test can still unplug the device after the
    // engine has taken ownership of it.
    explicit FlakyDevice(bool& lostFlag) : lost(lostFlag) {}
    const char* Name() const override { return "flaky"; }
    bool WantsSamples() const override { return false; }
    void Clear() override {}
    // One flag serves all events: after the first Load, IsLoaded answers true for every index.
    void Load(int, const engine::EventDesc&, std::shared_ptr<const engine::RenderedSound>) override { loaded = true; }
    bool IsLoaded(int) const override { return loaded; }
    void PlayOneShot(int) override {}
    // Every start gets the same id 0, which is enough for a test with a single instance.
    int StartInstance(int) override { return 0; }
    void SetLayerGains(int, std::span<const float>) override {}
    void StopInstance(int) override {}
    void SetPaused(bool) override {}
    bool DeviceLost() const override { return lost; }

private:
    bool& lost;
    bool loaded = false;
};

TEST_F(AudioEngineTest, ALostDeviceHandsOverToTheSilentBackendWithOneLogLineAndTheMusicGoesOn) {
    bool lost = false;
    audio.UseBackend(std::make_unique<FlakyDevice>(lost));
    EXPECT_EQ(audio.Recorder(), nullptr);
    engine::EventInstance bg = audio.CreateInstance("bg");
    bg.Start();
    bg.SetParameter("Music", 0.5f);
    audio.SetPaused(true);
    audio.Update();

    // Starts capturing just before the loss, so the entry count covers the handover alone.
    engine::LogCapture log;
    lost = true;
    audio.Update();
    // The second Update shows that the loss is handled once: the log must still hold one entry.
    audio.Update();
    ASSERT_NE(audio.Recorder(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "lost"));
    EXPECT_EQ(Recorder().PlayingInstances("bg"), 1);
    // The replayed instance keeps its parameters. Music 0.5 puts menu at 1 and run at 0, and Rain
    // was never set, so its layer stays at 0.
    EXPECT_EQ(Recorder().Instances()[0].layerGains, (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Recorder().Paused()); // the pause carries over
    EXPECT_TRUE(bg.IsPlaying());
}

} // namespace

// A device that plays samples: notes which events arrive loaded when they are played.
class SampleDevice : public engine::AudioBackend {
public:
    const char* Name() const override { return "samples"; }
    bool WantsSamples() const override { return true; }
    void Clear() override { frames.clear(); }
    void Load(int event, const engine::EventDesc&, std::shared_ptr<const engine::RenderedSound> sound) override {
        // A null sound is stored as 0 frames: the event then counts as loaded, but PlayOneShot
        // notes it as played without samples.
        frames[event] = sound ? sound->frames : 0;
    }
    bool IsLoaded(int event) const override { return frames.count(event) > 0; }
    // IsLoaded has to be asked first. frames[event] inserts a missing entry, which would make the
    // event look loaded from then on.
    void PlayOneShot(int event) override { playedLoaded.push_back(IsLoaded(event) && frames[event] > 0); }
    // Refuses with -1 until the event is loaded. Only successful starts raise the counter, so it
    // is both the next id and the number of starts.
    int StartInstance(int event) override { return IsLoaded(event) ? started++ : -1; }
    void SetLayerGains(int, std::span<const float>) override {}
    void StopInstance(int) override {}
    void SetPaused(bool) override {}

    std::map<int, std::size_t> frames;
    std::vector<bool> playedLoaded;
    int started = 0;
};

TEST_F(AudioEngineTest, OnADeviceEveryEventRendersInTheBackgroundAndAOneShotWaitsOnlyForItsOwnSamples) {
    auto device = std::make_unique<SampleDevice>();
    // Taken before the pointer is moved into the engine; it stays valid as long as the engine
    // keeps this backend.
    SampleDevice& samples = *device;
    engine::EventInstance bg = audio.CreateInstance("bg");
    // Started before the device is in place, so the switch has to carry a playing instance over
    // and start it there.
    bg.Start();
    audio.UseBackend(std::move(device));
    // A cue in the very first frame still sounds: it waits for its render.
    audio.PlayOneShot("tap");
    ASSERT_EQ(samples.playedLoaded, std::vector<bool>{true});
    audio.FinishLoading();
    audio.Update();
    EXPECT_EQ(samples.frames.size(), 2u);
    EXPECT_EQ(samples.frames[audio.FindEvent("bg")], 44100u); // the one-second loop, whole
    EXPECT_EQ(samples.started, 1);                           // the music started once it was ready
}
