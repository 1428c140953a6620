// Rendering: silent edges, the loudest moment at the asked peak, loops without a seam, layer
// mixes that follow their curves, and the same samples every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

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
