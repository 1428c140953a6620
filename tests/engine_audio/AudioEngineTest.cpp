// The audio engine on its silent backend: what plays, instances and parameters, the pause, a
// broken bank, and a device that goes away; and a streamed loop on SDL's disk driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

// Drives the engine with banks written as inline JSON and reads the outcome back from whichever
// backend is in use. The fixture tests start on the recording silent backend, and some replace it
// through UseBackend with a fake that can be lost or one that asks for samples. The device tests
// instead let SDL write its output to a file, then compare that file sample by sample with a
// separate Synthesize render mixed by the test's own arithmetic. In both kinds a bank is loaded
// before anything is played.
constexpr const char* TestBank = R"({"events": {
  "tap": {"voices": [{"wave": "sine", "freq": 880, "decay": 0.05}]},
  "bg": {"loop": true, "seconds": 1, "parameters": ["Music", "Rain"], "layers": [
    {"name": "menu", "parameter": "Music", "curve": [[0, 0], [0.5, 1], [1, 1]], "voices": [{"wave": "sine", "freq": 220, "loopSpan": true, "sustain": 1}]},
    {"name": "run", "parameter": "Music", "curve": [[0, 0], [0.5, 0], [1, 1]], "voices": [{"wave": "saw", "freq": 110, "loopSpan": true, "sustain": 1}]},
    {"name": "rain", "parameter": "Rain", "curve": [[0, 0], [1, 1]], "voices": [{"wave": "noise", "loopSpan": true, "sustain": 1}]}]}}})";

// GoogleTest builds a new fixture for each test, so the engine and its recorded counts start
// afresh.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // A fatal failure in SetUp keeps the test body from running, so a bank that doesn't load
        // is reported here and not as a string of later failures.
        ASSERT_TRUE(audio.LoadBankText(TestBank, "test.json"));
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
    // Dereferences without a check. audio.Recorder() is null while a device backend is in use, so
    // call this only on the silent backend.
    engine::SilentAudioBackend& Recorder() { return *audio.Recorder(); }
    engine::AudioEngine audio;
};

TEST_F(AudioEngineTest, OneShotsAreRecordedAndUnknownEventsIgnored) {
    audio.PlayOneShot("tap");
    audio.PlayOneShot("tap");
    audio.PlayOneShot("nothing");
    EXPECT_EQ(Recorder().Count("tap"), 2);
    // The total is checked as well as the count for "tap", so the unknown name can't have been
    // recorded under another event.
    EXPECT_EQ(Recorder().TotalOneShots(), 2);
    ASSERT_EQ(Recorder().Recent().size(), 2u);
    EXPECT_EQ(Recorder().Recent().back().event, "tap");
}

TEST_F(AudioEngineTest, InstanceParametersAreClampedAndReachTheBackendAsLayerGains) {
    engine::EventInstance bg = audio.CreateInstance("bg");
    ASSERT_TRUE(bg.IsValid());
    EXPECT_FALSE(audio.CreateInstance("nothing").IsValid());
    bg.Start();
    EXPECT_TRUE(bg.SetParameter("Music", 0.75f));
    // A value out of range is accepted and clamped, 3.0 to 1.0. The name on the next line isn't
    // among the event's parameters, so that call returns false.
    EXPECT_TRUE(bg.SetParameter("Rain", 3.0f));
    EXPECT_FALSE(bg.SetParameter("Volume", 1.0f));
    EXPECT_FLOAT_EQ(bg.GetParameter("Rain"), 1.0f);
    audio.Update();
    ASSERT_EQ(Recorder().PlayingInstances("bg"), 1);
    // The gains come in the bank's layer order: menu, run, rain. Music at 0.75 lies on the flat
    // part of menu's curve, giving 1, and halfway from (0.5, 0) to (1, 1) on run's, giving 0.5.
    // Rain was clamped to 1.
    const std::vector<float> expected{1.0f, 0.5f, 1.0f};
    EXPECT_EQ(Recorder().Instances()[0].layerGains, expected);
    bg.Stop();
    EXPECT_EQ(Recorder().PlayingInstances("bg"), 0);
}

TEST_F(AudioEngineTest, WhilePausedOneShotsAreDroppedAndBothPausesMustLift) {
    audio.SetPaused(true);
    audio.PlayOneShot("tap");
    EXPECT_TRUE(Recorder().Paused());
    audio.SetPausedByApplication(true);
    // Lifts only one of the two pauses. The application's is still set, so the backend must stay
    // paused and the next cue is dropped too.
    audio.SetPaused(false);
    audio.PlayOneShot("tap");
    EXPECT_TRUE(Recorder().Paused());
    audio.SetPausedByApplication(false);
    EXPECT_FALSE(Recorder().Paused());
    audio.PlayOneShot("tap");
    // Three cues were asked for and one counts. The two dropped during the pauses are not kept
    // back and played later.
    EXPECT_EQ(Recorder().Count("tap"), 1);
}

TEST_F(AudioEngineTest, ABrokenBankLogsOnceAndLeavesTheEngineSilent) {
    // Taken from the good bank, to show further down that a failed load also invalidates handles
    // that already exist.
    engine::EventInstance old = audio.CreateInstance("bg");
    engine::LogCapture log;
    EXPECT_FALSE(audio.LoadBankText(R"({"events": {"gong": {"voices": [{"wave": "gongish"}]}}})", "Sounds/Broken.json"));
    // The capture began after SetUp, so the single entry belongs to the broken load. The later
    // calls with "tap" and "bg" come after this check.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Sounds/Broken.json: event \"gong\""));
    EXPECT_FALSE(audio.HasBank());
    EXPECT_FALSE(old.IsValid());
    // "tap" was in the bank loaded by SetUp. A failed load doesn't fall back to that bank, so the
    // cue is ignored and the total stays 0.
    audio.PlayOneShot("tap");
    EXPECT_FALSE(audio.CreateInstance("bg").IsValid());
    audio.Update();
    EXPECT_EQ(Recorder().TotalOneShots(), 0);
}

TEST_F(AudioEngineTest, AHandleOutlivesItsEngineSafely) {
    // Declared outside the block so that it is still there after the engine that made it has been
    // destroyed.
    engine::EventInstance bg;
    {
        engine::AudioEngine other;
        ASSERT_TRUE(other.LoadBankText(TestBank, "test.json"));
        bg = other.CreateInstance("bg");
        bg.Start();
        EXPECT_TRUE(bg.IsPlaying());
    }
    EXPECT_FALSE(bg.IsValid());
    EXPECT_FALSE(bg.IsPlaying());
    EXPECT_FALSE(bg.SetParameter("Music", 1.0f));
    // Nothing is left to check after this call; the test passes if stopping a dead handle simply
    // returns.
    bg.Stop();
}

// A device that can be unplugged.
class FlakyDevice : public engine::AudioBackend {
public:
    // Keeps a reference to the test's own flag, so the test can unplug the device after the engine
    // has taken ownership of it.
    explicit FlakyDevice(bool& lostFlag) : lost(lostFlag) {}
    const char* Name() const override { return "flaky"; }
    bool WantsSamples() const override { return false; }
    void Clear() override {}
    // One flag serves all events: after the first Load, IsLoaded answers true for any index.
    void Load(int, const engine::EventDesc&, std::shared_ptr<const engine::RenderedSound>) override { loaded = true; }
    bool IsLoaded(int) const override { return loaded; }
    void PlayOneShot(int) override {}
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
    // Parameter and pause are both set while the device still works. The silent backend never sees
    // these calls directly, so what it shows later must have been handed over by the engine.
    audio.SetPaused(true);
    audio.Update();

    // Opened just before the device is lost, so the one entry expected below can only come from
    // the handover.
    engine::LogCapture log;
    lost = true;
    audio.Update();
    // A second Update after the loss shows that the handover is done and logged once, not on each
    // frame.
    audio.Update();
    ASSERT_NE(audio.Recorder(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "lost"));
    EXPECT_EQ(Recorder().PlayingInstances("bg"), 1);
    // Music at 0.5 puts menu at its full 1 while run is still at 0. Rain was never set, and its
    // layer stays at 0.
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
        // A null sound is noted as 0 frames. The event then still counts as loaded, which is why
        // PlayOneShot also asks for more than 0 frames.
        frames[event] = sound ? sound->frames : 0;
    }
    bool IsLoaded(int event) const override { return frames.count(event) > 0; }
    // The order of the two tests matters: operator[] would insert a missing event, and IsLoaded
    // would then report it as loaded. Asking IsLoaded first prevents that.
    void PlayOneShot(int event) override { playedLoaded.push_back(IsLoaded(event) && frames[event] > 0); }
    // Hands out 0, 1, 2 and so on. A start refused with -1 leaves the counter alone, so started
    // counts only the instances that really began.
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
    // Taken before the move below, which leaves the unique_ptr empty; the test reads the fake's
    // notes through this reference.
    SampleDevice& samples = *device;
    engine::EventInstance bg = audio.CreateInstance("bg");
    // Started while the silent backend is still in use, so the engine has to start the loop again
    // on the new device.
    bg.Start();
    audio.UseBackend(std::move(device));
    // A cue in the very first frame still sounds: it waits for its render.
    audio.PlayOneShot("tap");
    ASSERT_EQ(samples.playedLoaded, std::vector<bool>{true});
    audio.FinishLoading();
    audio.Update();
    // Both events of the bank have arrived, although only "tap" was asked for as a one-shot.
    EXPECT_EQ(samples.frames.size(), 2u);
    EXPECT_EQ(samples.frames[audio.FindEvent("bg")], 44100u); // the one-second loop, whole
    EXPECT_EQ(samples.started, 1);                           // the music started once it was ready
}

namespace device {

// What SDL's disk driver wrote: S16 stereo at the mixer's rate.
std::vector<std::int16_t> ReadRecording(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whole samples only: 7 bytes would give 3 samples, and the copy below would leave the last
    // byte out.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Plays through a real SDL audio device on SDL's disk driver (written as fast as the mixer
// renders) and returns what it wrote once at least `frames` frames have followed the cue.
std::vector<std::int16_t> RecordDevice(const char* bankText, std::size_t frames,
                                       const std::function<void(engine::AudioEngine&)>& play) {
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string file = (std::filesystem::temp_directory_path() / ("rr-disk-audio-" + std::to_string(getpid()) + ".raw")).string();
    // SDL takes its driver and file from the environment, so these must be set before OpenDevice.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        // The engine lives only in this block, so it is gone before the recording is read and
        // removed.
        engine::AudioEngine audio;
        // The ASSERT macros need a function returning void, so failures here are EXPECTs and the
        // code goes on by hand.
        EXPECT_TRUE(audio.LoadBankText(bankText, "test.json"));
        const bool opened = audio.OpenDevice();
        EXPECT_TRUE(opened) << "SDL's disk audio driver is missing";
        if (opened) {
            audio.FinishLoading();
            // The driver writes silence from the moment the device opens: count from here.
            const std::uintmax_t before = std::filesystem::file_size(file);
            play(audio);
            // No further Update follows during the wait, so a loop has to keep sounding without
            // help from this thread.
            audio.Update();
            // A frame is 4 bytes, two sides of 16 bits; 154350 frames mean waiting for 617400 more
            // bytes. The wait gives up after 3000 sleeps of 10 ms, about 30 seconds, and a
            // recording that is too short then fails in LargestDeviation.
            for (int wait = 0; wait < 3000 && std::filesystem::file_size(file) < before + frames * 4; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    unsetenv("SDL_DISKAUDIODELAY");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
    std::vector<std::int16_t> recorded = ReadRecording(file);
    std::filesystem::remove(file);
    return recorded;
}

// The largest difference between the recording and `expected` (by frame from the sound's
// start and side), at the best start within 64 frames before the first sound.
int LargestDeviation(const std::vector<std::int16_t>& recorded, std::size_t frames, const std::function<int(std::size_t, int)>& expected) {
    std::size_t firstSound = 0;
    while (firstSound * 2 + 1 < recorded.size() && recorded[firstSound * 2] == 0 && recorded[firstSound * 2 + 1] == 0) ++firstSound;
    // Covers a recording that is too short and one that is all zeros. The huge result fails the
    // caller's check, and the loops below never read past the end.
    if ((firstSound + frames) * 2 > recorded.size()) return 1 << 30;
    int best = 1 << 30;
    // A sound's first frames can round to zero, so its true start may lie before the first
    // non-zero one. With firstSound at 500 the starts 436 to 500 are tried; at 20, the test
    // against 64 keeps the unsigned subtraction from wrapping and the search begins at 0.
    for (std::size_t start = firstSound > 64 ? firstSound - 64 : 0; start <= firstSound; ++start) {
        int worst = 0;
        // A start is given up once it is no better than the best so far; the min below then leaves
        // best unchanged.
        for (std::size_t f = 0; f < frames && worst < best; ++f)
            for (int c = 0; c < 2; ++c)
                worst = std::max(worst, std::abs(recorded[(start + f) * 2 + static_cast<std::size_t>(c)] - expected(f, c)));
        best = std::min(best, worst);
    }
    return best;
}

// Rounds to a 16-bit step but stays a float, so that gains can be applied afterwards: 1.0 becomes
// 32767 and 0.5 becomes 16384. Anything beyond full scale is clamped first.
float Quantised(float sample) { return static_cast<float>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)); }

TEST(AudioDeviceTest, AStreamedLoopPlaysOnTheDeviceAsItsWholeRenderSoundsAtItsLayerGains) {
    // A loop with a note ringing across its end and an echo, so the device plays past a seam.
    constexpr const char* bankText = R"({"instruments": {"p": {"voices": [{"wave": "triangle", "decay": 0.4, "release": 0.05}]}},
      "events": {"bg": {"loop": true, "tempo": 240, "bars": 1, "peakDb": -6, "parameters": ["Music"], "layers": [
        {"name": "a", "parameter": "Music", "curve": [[0, 0], [1, 1]], "echo": {"beats": 0.5, "feedback": 0.3, "mix": 0.3},
         "tracks": [{"instrument": "p", "step": 1, "notes": "A3 . . E4"}]},
        {"name": "b", "parameter": "Music", "curve": [[0, 1], [1, 0.5]], "voices": [{"wave": "pink", "loopSpan": true, "attack": 0.1, "sustain": 1}]}]}}})";
    const std::size_t frames = 44100 * 5 / 2; // past the one-second loop's end twice
    // The extra second leaves room for the silence before the sound, as the comparison needs all
    // its frames after the start it finds.
    const std::vector<std::int16_t> recorded = RecordDevice(bankText, frames + 44100, [](engine::AudioEngine& audio) {
        engine::EventInstance bg = audio.CreateInstance("bg");
        bg.SetParameter("Music", 0.8f);
        bg.Start();
    });
    // Parsed and rendered apart from the engine, so the expected samples don't depend on how the
    // device streams the loop.
    auto parsed = engine::ParseSoundBank(bankText, "test.json");
    ASSERT_TRUE(parsed.bank);
    const engine::RenderedSound whole = engine::Synthesize(*parsed.bank, parsed.bank->events[0]);
    ASSERT_EQ(whole.frames, 44100u);
    // The curves at Music 0.8: layer a rises from 0 to 1 and gives 0.8, layer b falls from 1 to
    // 0.5 and gives 0.6.
    const float targets[] = {0.8f, 0.6f};
    const float step = 1.0f / (0.03f * 44100.0f); // the backend's gain ramp
    const int deviation = LargestDeviation(recorded, frames, [&](std::size_t frame, int side) {
        float sum = 0.0f;
        for (std::size_t l = 0; l < 2; ++l) {
            // The ramp has a fixed slope, a full 0 to 1 taking 1323 frames, so layer a reaches 0.8
            // after about 1059 frames and b reaches 0.6 after about 794. The + 1 gives the first
            // frame one step of gain already.
            const float gain = std::min(targets[l], static_cast<float>(frame + 1) * step);
            // Each layer is rounded before its gain is applied; rounding only the sum could differ
            // from the device by more than the one step allowed. The remainder wraps the frame
            // back to the loop's start.
            sum += Quantised(whole.layers[l].samples[(frame % whole.frames) * 2 + static_cast<std::size_t>(side)]) * gain;
        }
        return static_cast<int>(std::clamp(sum, -32768.0f, 32767.0f));
    });
    EXPECT_LE(deviation, 1); // rounding only, across two passes of the loop's seam
}

TEST(AudioDeviceTest, OneShotsPlayTheirLayersAtTheirDefaultGainsOnceAndMonoSoundsOnBothSides) {
    // One layer centred (kept as one channel), and two layers of which the second is panned
    // and under a parameter whose curve starts at 0.5.
    constexpr const char* bankText = R"({"events": {
      "tap": {"voices": [{"wave": "sine", "freq": 880, "decay": 0.2}]},
      "gift": {"parameters": ["P"], "layers": [
        {"name": "a", "voices": [{"wave": "saw", "freq": 220, "decay": 0.3}]},
        {"name": "b", "parameter": "P", "curve": [[0, 0.5], [1, 1]], "voices": [{"wave": "triangle", "freq": 330, "pan": 0.7, "decay": 0.3}]}]}}})";
    auto parsed = engine::ParseSoundBank(bankText, "test.json");
    ASSERT_TRUE(parsed.bank);
    for (const char* name : {"tap", "gift"}) {
        const engine::RenderedSound whole = engine::Synthesize(*parsed.bank, *parsed.bank->Find(name));
        const std::vector<std::int16_t> recorded =
            RecordDevice(bankText, whole.frames + 44100, [name](engine::AudioEngine& audio) { audio.PlayOneShot(name); });
        // Compares half a second beyond the sound's end as well, so a cue that repeated or rang on
        // would show up as a deviation.
        const int deviation = LargestDeviation(recorded, whole.frames + 22050, [&](std::size_t frame, int side) {
            if (frame >= whole.frames) return 0; // played once, then silence
            float sum = 0.0f;
            // A lone layer is taken at full gain. With several, GainAt is asked without parameter
            // values, and layer b of "gift" comes in at its curve's start, 0.5.
            for (const engine::RenderedLayer& layer : whole.layers)
                sum += Quantised(layer.samples[frame * 2 + static_cast<std::size_t>(side)]) * (whole.layers.size() == 1 ? 1.0f : layer.GainAt({}));
            // Rounds to the nearest step and clamps evenly on both sides, where the loop's
            // comparison above cuts off the fraction and allows -32768.
            return static_cast<int>(std::lround(std::clamp(sum, -32767.0f, 32767.0f)));
        });
        EXPECT_LE(deviation, 1) << name;
    }
}

} // namespace device
