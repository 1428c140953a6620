// sound_sheet: renders every event of the sound bank to a WAV file, and the background music at
// "Music" 0, 0.5 and 1 (and its rain alone), so anyone can listen to the game's sound without
// playing. Prints one line per file: length, peak, the edges and the loop seam.
//
//   build/release/tools/sound_sheet [--out DIR] [--bank RESOURCE]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "engine/resources/Resources.h"

namespace {

// Values are linear amplitudes, not decibels, and all stay 0 for an empty sound.
struct Measure {
    float peak = 0.0f;    // largest magnitude
    float edge = 0.0f;    // largest magnitude of the first and last sample
    float seam = 0.0f;    // jump from the last frame to the first (loops)
    float largestStep = 0.0f; // largest sample-to-sample jump inside the sound
};

// Takes interleaved samples: channel c of frame f is at f * 2 + c. For {0.1, 0.2, 0.5, -0.4}, two
// frames, the peak and edge are 0.5, and the seam is 0.6, from 0.2 to -0.4 on the right channel.
Measure Measured(const std::vector<float>& stereo) {
    Measure m;
    const std::size_t frames = stereo.size() / 2;
    // Without this return, frames - 1 would wrap around and index far outside the buffer.
    if (frames == 0) return m;
    for (std::size_t i = 0; i < stereo.size(); ++i) m.peak = std::max(m.peak, std::fabs(stereo[i]));
    // Channels are measured apart, since neighbouring samples in the buffer belong to different
    // channels; the worse one is kept.
    for (int c = 0; c < 2; ++c) {
        m.edge = std::max({m.edge, std::fabs(stereo[static_cast<std::size_t>(c)]), std::fabs(stereo[(frames - 1) * 2 + static_cast<std::size_t>(c)])});
        m.seam = std::max(m.seam, std::fabs(stereo[static_cast<std::size_t>(c)] - stereo[(frames - 1) * 2 + static_cast<std::size_t>(c)]));
        // Starts at 1 because each frame is compared with the one before. The jump from last to
        // first is left to seam.
        for (std::size_t f = 1; f < frames; ++f)
            m.largestStep = std::max(m.largestStep, std::fabs(stereo[f * 2 + static_cast<std::size_t>(c)] - stereo[(f - 1) * 2 + static_cast<std::size_t>(c)]));
    }
    return m;
}

// Full scale 1.0 gives 0 dB and 0.5 about -6.02. Zero has no logarithm, so silence prints as -120.
float Db(float value) { return value > 0.0f ? 20.0f * std::log10(value) : -120.0f; }

// A slash left in the name would make the path point into a subfolder, and main creates only the
// output folder.
std::string FileName(const std::string& event) {
    std::string name = event;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "build/sounds";
    std::string bankPath = "Sounds/SoundBank";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The ++i consumes the value. An option given last, without one, falls through to the
        // usage text and exit code 2.
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else if (arg == "--bank" && i + 1 < argc) bankPath = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--out DIR] [--bank RESOURCE]\n", argv[0]);
            return 2;
        }
    }
    engine::Resources::ConfigureSearchRoots("");
    const auto text = engine::Resources::LoadText(bankPath);
    const auto file = engine::Resources::Locate(bankPath);
    if (!text || !file) {
        std::fprintf(stderr, "sound_sheet: no sound bank at \"%s\"\n", bankPath.c_str());
        return 1;
    }
    const engine::SoundBankParse parsed = engine::ParseSoundBank(*text, file->string());
    if (!parsed.bank) {
        std::fprintf(stderr, "sound_sheet: %s\n", parsed.error.c_str());
        return 1;
    }
    // With an error code this call does not throw; a folder that could not be made shows up as
    // failed writes below.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // Refers into parsed, which therefore has to outlive every use of bank.
    const engine::SoundBank& bank = *parsed.bank;

    std::printf("%-36s %7s %8s %9s %9s %9s %8s\n", "file", "seconds", "peak_dB", "edge", "seam", "max_step", "render_ms");
    int failures = 0;
    // Writes one file and prints its row. A failed write is counted and the run goes on, so the
    // row still appears and only the exit code changes.
    auto write = [&](const std::string& name, const std::vector<float>& samples, bool loop, double ms) {
        const Measure m = Measured(samples);
        const std::filesystem::path path = out / (name + ".wav");
        if (!engine::WriteWav(path, samples, bank.sampleRate)) {
            std::fprintf(stderr, "sound_sheet: cannot write %s\n", path.string().c_str());
            ++failures;
        }
        // Length counts frames, not samples: 88200 samples at a rate of 44100 are 1.00 second. The
        // seam is passed as text so that sounds that do not loop can show "-"; its digits are cut,
        // not rounded.
        std::printf("%-36s %7.2f %8.2f %9.5f %9s %9.5f %8.1f\n", (name + ".wav").c_str(),
                    static_cast<double>(samples.size() / 2) / bank.sampleRate, Db(m.peak), m.edge,
                    loop ? std::to_string(m.seam).substr(0, 7).c_str() : "-", m.largestStep, ms);
    };
    for (const engine::EventDesc& event : bank.events) {
        // Times the synthesis alone, without mixing or writing. It runs once per event, so every
        // mix of a parameterised event shows the same time.
        const auto start = std::chrono::steady_clock::now();
        const engine::RenderedSound sound = engine::Synthesize(bank, event);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (event.parameters.empty()) {
            write(FileName(event.name), sound.Mix({}), event.loop, ms);
            continue;
        }
        // A parameterised event: its mixes along the first parameter, then each further
        // parameter alone at full.
        for (float level : {0.0f, 0.5f, 1.0f}) {
            // One value per parameter, in the event's order; those not set stay at 0.
            std::vector<float> values(event.parameters.size(), 0.0f);
            values[0] = level;
            char suffix[64];
            std::snprintf(suffix, sizeof suffix, "_%s%.1f", event.parameters[0].c_str(), static_cast<double>(level));
            write(FileName(event.name) + suffix, sound.Mix(values), event.loop, ms);
        }
        // Begins at 1 because the first parameter is covered above. Each further one adds two
        // files, so an event with two parameters gives 3 + 2 = 5 and one with a single parameter
        // gives 3.
        for (std::size_t p = 1; p < event.parameters.size(); ++p) {
            std::vector<float> values(event.parameters.size(), 0.0f);
            values[p] = 1.0f;
            write(FileName(event.name) + "_" + event.parameters[p] + "1.0", sound.Mix(values), event.loop, ms);
            // Keeps values[p] at full, so the second file has both parameters at 1.
            values[0] = 1.0f;
            write(FileName(event.name) + "_" + event.parameters[0] + "1.0_" + event.parameters[p] + "1.0", sound.Mix(values),
                  event.loop, ms);
        }
    }
    std::printf("written to %s\n", out.string().c_str());
    return failures ? 1 : 0;
}
