// Rendering: silent edges, the loudest moment at the asked peak, loops without a seam, layer
// mixes that follow their curves, and the same samples every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/resources/Resources.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

engine::SoundBank Bank(const char* json) {
    auto parsed = engine::ParseSoundBank(json, "test.json");
    EXPECT_TRUE(parsed.bank) << parsed.error;
    return parsed.bank ? std::move(*parsed.bank) : engine::SoundBank{};
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

// The largest jump between neighbouring samples of one channel, the loop's seam included.
float LargestStep(const std::vector<float>& stereo, bool acrossTheSeam) {
    const std::size_t frames = stereo.size() / 2;
    float step = 0.0f;
    for (std::size_t f = 1; f < frames; ++f)
        for (int c = 0; c < 2; ++c) step = std::max(step, std::fabs(stereo[f * 2 + c] - stereo[(f - 1) * 2 + c]));
    if (acrossTheSeam)
        for (int c = 0; c < 2; ++c) step = std::max(step, std::fabs(stereo[c] - stereo[(frames - 1) * 2 + c]));
    return step;
}

TEST(SynthTest, AOneShotStartsAndEndsInSilenceAndPeaksWhereAsked) {
    // A square that would start at full level: the edges must still be silent.
    const auto bank = Bank(R"({"events": {"hit": {"peakDb": -6, "voices": [
        {"wave": "square", "freq": 200, "attack": 0.0005, "length": 0.1, "sustain": 1, "release": 0.002},
        {"wave": "noise", "delay": 0.05, "decay": 0.2, "filter": {"type": "lowpass", "cutoff": 2000}}]}}})");
    const engine::RenderedSound sound = engine::Synthesize(bank, bank.events[0]);
    const std::vector<float> mix = sound.Mix({});
    ASSERT_GT(sound.frames, 0u);
    EXPECT_NEAR(sound.Seconds(), 0.27, 0.005); // the noise's delay + decay + release
    EXPECT_NEAR(Peak(mix), std::pow(10.0f, -6.0f / 20.0f), 1e-3f);
    EXPECT_EQ(mix[0], 0.0f);
    EXPECT_EQ(mix[1], 0.0f);
    EXPECT_EQ(mix[mix.size() - 1], 0.0f);
    EXPECT_EQ(mix[mix.size() - 2], 0.0f);
}

TEST(SynthTest, ALoopRingsOnAcrossItsSeamAndKeepsItsExactLength) {
    // The last note rings two beats past the loop's end, and the echo repeats it further.
    const auto bank = Bank(R"({"instruments": {"p": {"voices": [{"wave": "triangle", "decay": 1.5, "release": 0.05}]}},
      "events": {"loop": {"loop": true, "tempo": 120, "bars": 1, "peakDb": -6,
        "layers": [{"name": "a", "echo": {"beats": 0.5, "feedback": 0.4, "mix": 0.3},
                    "tracks": [{"instrument": "p", "step": 1, "notes": "A3 . . E4"}]}]}}})");
    const engine::RenderedSound sound = engine::Synthesize(bank, bank.events[0]);
    EXPECT_EQ(sound.frames, 88200u); // 4 beats at 120 bpm
    const std::vector<float> mix = sound.Mix({});
    // The seam is no bigger a step than the sound's own steps: there is no click.
    const float inside = LargestStep(mix, false);
    EXPECT_LE(LargestStep(mix, true), inside * 1.01f);
    // The tail of the last note is heard at the start, before the first note's attack.
    EXPECT_GT(std::fabs(mix[200]) + std::fabs(mix[201]) + std::fabs(mix[400]), 0.0f);
}

TEST(SynthTest, LayersFollowTheirParameterCurvesAndNoMixGoesOverThePeak) {
    const auto bank = Bank(R"({"events": {"bg": {"loop": true, "seconds": 1, "peakDb": -3, "parameters": ["Music", "Rain"],
      "layers": [
        {"name": "menu", "parameter": "Music", "curve": [[0, 0], [0.5, 1], [1, 1]], "voices": [{"wave": "sine", "freq": 220, "loopSpan": true, "attack": 0.1, "sustain": 1}]},
        {"name": "run", "parameter": "Music", "curve": [[0, 0], [0.5, 0], [1, 1]], "voices": [{"wave": "saw", "freq": 110, "loopSpan": true, "attack": 0.1, "sustain": 1}]},
        {"name": "rain", "parameter": "Rain", "curve": [[0, 0], [1, 1]], "voices": [{"wave": "pink", "loopSpan": true, "attack": 0.2, "sustain": 1}]}]}}})");
    const engine::RenderedSound sound = engine::Synthesize(bank, bank.events[0]);
    ASSERT_EQ(sound.layers.size(), 3u);
    const float values[][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}, {1, 1}, {0.75f, 0.3f}};
    const float limit = std::pow(10.0f, -3.0f / 20.0f) + 1e-4f;
    for (const auto& v : values) EXPECT_LE(Peak(sound.Mix(v)), limit) << v[0] << " " << v[1];
    EXPECT_EQ(Peak(sound.Mix(values[0])), 0.0f);
    EXPECT_FLOAT_EQ(sound.layers[1].GainAt(values[1]), 0.0f); // the run layer is out of the menu mix
    EXPECT_FLOAT_EQ(sound.layers[1].GainAt(values[5]), 0.5f);
    EXPECT_FLOAT_EQ(sound.layers[2].GainAt(values[5]), 0.3f);
    // Steady layers cross the loop point without a seam.
    EXPECT_LE(LargestStep(sound.Mix(values[4]), true), LargestStep(sound.Mix(values[4]), false) * 1.01f);
}

TEST(SynthTest, TheSameDescriptionRendersTheSameSamples) {
    const auto bank = Bank(R"({"events": {"rain": {"seconds": 0.5, "voices": [
        {"wave": "noise", "decay": 0.03, "scatter": {"count": 20, "pitchSpread": 0.5, "gainSpread": 0.5, "panSpread": 1}},
        {"wave": "pluck", "freq": "D4", "decay": 0.4}]}}})");
    EXPECT_EQ(engine::Synthesize(bank, bank.events[0]).Mix({}), engine::Synthesize(bank, bank.events[0]).Mix({}));
}

} // namespace

namespace stream {

// The largest difference between a stream's output, taken in uneven blocks for `cycles` times
// round the loop, and the whole loop as Synthesize renders it.
float LargestDifference(const std::shared_ptr<const engine::SoundBank>& bank, int event, double cycles) {
    const engine::RenderedSound whole = engine::Synthesize(*bank, bank->events[static_cast<std::size_t>(event)]);
    const auto opened = engine::LoopStream::Open(bank, event);
    EXPECT_TRUE(opened);
    if (!opened) return 1.0f;
    EXPECT_EQ(opened->LoopFrames(), whole.frames);
    EXPECT_EQ(opened->LayerCount(), whole.layers.size());
    engine::LoopStream stream(*opened);
    const std::size_t layers = whole.layers.size();
    const auto total = static_cast<std::size_t>(cycles * static_cast<double>(whole.frames));
    static constexpr std::size_t blocks[] = {1024, 1, 3000, 777, 4096, 10};
    std::vector<std::vector<float>> out(layers);
    std::vector<float*> pointers(layers);
    float difference = 0.0f;
    for (std::size_t done = 0, b = 0; done < total; ++b) {
        const std::size_t count = std::min(blocks[b % std::size(blocks)], total - done);
        for (std::size_t l = 0; l < layers; ++l) {
            out[l].assign(count * 2, 0.0f);
            pointers[l] = out[l].data();
        }
        stream.Render(count, pointers.data());
        for (std::size_t l = 0; l < layers; ++l)
            for (std::size_t i = 0; i < count * 2; ++i) {
                const std::size_t at = ((done * 2 + i) % (whole.frames * 2));
                difference = std::max(difference, std::fabs(out[l][i] - whole.layers[l].samples[at]));
            }
        done += count;
    }
    return difference;
}

TEST(LoopStreamTest, PlaysTheShippedMusicAsTheWholeRenderHasIt) {
    engine::Resources::ConfigureSearchRoots("");
    const auto text = engine::Resources::LoadText("Sounds/SoundBank");
    ASSERT_TRUE(text);
    auto parsed = engine::ParseSoundBank(*text, "SoundBank.json");
    ASSERT_TRUE(parsed.bank) << parsed.error;
    const auto bank = std::make_shared<const engine::SoundBank>(std::move(*parsed.bank));
    const int music = bank->IndexOf("Music/Background");
    ASSERT_GE(music, 0);
    // 16-bit output steps by 3e-5; the stream stays well inside one step.
    EXPECT_LT(LargestDifference(bank, music, 1.1), 3e-6f);
    EXPECT_FALSE(engine::LoopStream::Open(bank, bank->IndexOf("Fight/FistHit"))); // a one-shot is rendered whole
}

#if defined(__SSE__)
TEST(LoopStreamTest, RendersLeaveTheirThreadsFloatModeAsTheyFoundIt) {
    // A one-shot may render on the game thread: flushing denormals there would change its
    // physics and posing from then on.
    const auto bank = std::make_shared<const engine::SoundBank>(Bank(R"({"events": {
      "tap": {"voices": [{"wave": "sine", "freq": 880, "decay": 0.2}]},
      "bg": {"loop": true, "tempo": 240, "bars": 1, "layers": [{"name": "a", "voices": [{"wave": "pink", "loopSpan": true, "sustain": 1}]}]}}})"));
    const unsigned before = _mm_getcsr();
    ASSERT_EQ(before & 0x8040u, 0u) << "the test thread starts with denormals kept";
    engine::Synthesize(*bank, *bank->Find("tap"));
    EXPECT_EQ(_mm_getcsr(), before);
    const auto opened = engine::LoopStream::Open(bank, bank->IndexOf("bg"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(_mm_getcsr(), before);
    engine::LoopStream stream(*opened);
    std::vector<float> out(256 * 2);
    float* layer = out.data();
    stream.Render(256, &layer);
    EXPECT_EQ(_mm_getcsr(), before);
}
#endif

TEST(LoopStreamTest, VoicesRingOnAcrossTheSeamAndEchoesWrapAsInTheWholeRender) {
    // Cases the seam makes hard: a note ringing past the end, a voice that sounds for four loops,
    // an echo whose repeats land on the start, a steady voice crossfaded over the seam, and
    // scattered drops. (The whole render's echo starts cold two loops before; a feedback of
    // 0.3 leaves nothing of that, where a stronger one would show it.)
    auto parsed = engine::ParseSoundBank(R"({"instruments": {"p": {"voices": [{"wave": "pluck", "decay": 1.5, "release": 0.05},
          {"wave": "sine", "ratio": 2, "delay": 0.01, "pan": 0.5, "decay": 0.3}]}},
      "events": {"loop": {"loop": true, "tempo": 120, "bars": 1, "peakDb": -6, "parameters": ["A"],
        "layers": [{"name": "a", "echo": {"beats": 0.5, "feedback": 0.3, "mix": 0.4},
                    "tracks": [{"instrument": "p", "step": 1, "pan": -0.3, "gain": 0.7, "notes": "A3 . . E4"}]},
                   {"name": "b", "parameter": "A", "curve": [[0, 0], [1, 2]], "voices": [
                      {"wave": "saw", "freq": 110, "delay": 1.5, "length": 9, "sustain": 0.5, "decay": 1, "release": 0.5},
                      {"wave": "pink", "loopSpan": true, "attack": 0.3, "sustain": 1, "filter": {"type": "lowpass", "cutoff": 900}},
                      {"wave": "noise", "decay": 0.02, "scatter": {"count": 40, "pitchSpread": 0.5, "gainSpread": 0.5, "panSpread": 1}}]}]}}})",
                                         "test.json");
    ASSERT_TRUE(parsed.bank) << parsed.error;
    const auto bank = std::make_shared<const engine::SoundBank>(std::move(*parsed.bank));
    EXPECT_LT(LargestDifference(bank, 0, 3.5), 3e-6f);
}

} // namespace stream
