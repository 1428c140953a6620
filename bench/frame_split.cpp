// The auto-play bot headless, as `ronin-rush --headless --bot` plays it: simulated frames per
// second, then where each frame's time goes, part by part of the engine's frame. Run it on one
// core for figures that compare (taskset -c 3 build/release/bench/bench_frame_split).
//
//   bench_frame_split [--seconds N] [--seed N] [--repeat N]
//
// Each repeat boots a fresh game and plays N simulated seconds twice: once unprofiled for the
// frame rate, once with the per-part clock on (it reads the clock ten times a frame, which
// costs about 1 %). The results printed at the end must not change with a speed-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/core/AutoPlay.h"
#include "game/core/RunSummary.h"
#include "game/scoring/RunTally.h"
#include "testing/Harness.h"

namespace {

constexpr std::time_t CalendarStart = 1780000000; // as ronin-rush --clock-start 1780000000

struct Options {
    double seconds = 600.0;
    unsigned seed = 7;
    int repeat = 3;
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) options.seconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seed") == 0) options.seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (std::strcmp(argv[i], "--repeat") == 0) options.repeat = std::max(1, std::atoi(argv[i + 1]));
        else std::fprintf(stderr, "bench_frame_split: unknown option %s (ignored)\n", argv[i]);
    }
    return options;
}

// Plays a fresh game for `seconds`; returns the wall seconds the frames took.
double Play(const Options& options, bool profiled, engine::StepProfile* profile, bool printResults) {
    Korvan::SetAutoPlay(true);
    Korvan::RunTally::Clear();
    // A fixed calendar (the daily gifts and missions read it), so the results line repeats.
    engine::WallClock::Pin(CalendarStart);
    rrtest::Harness h(options.seed);
    h.Boot();
    h.GetEngine().Render().SetNothingDrawn(true); // as in ronin-rush --headless
    h.GetEngine().SetProfiling(profiled);
    const int frames = static_cast<int>(options.seconds / rrtest::Harness::FrameTime + 0.5);
    const auto start = std::chrono::steady_clock::now();
    h.Step(frames);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (profile) *profile = h.GetEngine().Profile();
    if (printResults) {
        std::printf("results:");
        for (const auto& [key, value] : Korvan::GameSummary(h.Store()))
            if (key != "state_hash") std::printf(" %s=%s", key.c_str(), value.c_str());
        std::printf("\n");
    }
    Korvan::SetAutoPlay(false);
    engine::WallClock::Unpin();
    return wall;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const double frames = options.seconds / rrtest::Harness::FrameTime;
    std::vector<double> fps;
    engine::StepProfile sum;
    for (int r = 0; r < options.repeat; ++r) {
        fps.push_back(frames / Play(options, false, nullptr, r == 0));
        engine::StepProfile profile;
        Play(options, true, &profile, false);
        for (int p = 0; p < engine::StepProfile::PartCount; ++p) sum.seconds[p] += profile.seconds[p];
        sum.frames += profile.frames;
    }
    std::sort(fps.begin(), fps.end());
    std::printf("bot frames per second: median %.0f (min %.0f, max %.0f) over %d runs of %.0f s, seed %u\n",
                fps[fps.size() / 2], fps.front(), fps.back(), options.repeat, options.seconds, options.seed);
    const double total = sum.Total();
    std::printf("per frame (profiled): %.2f us\n", total / static_cast<double>(sum.frames) * 1e6);
    for (int p = 0; p < engine::StepProfile::PartCount; ++p)
        std::printf("  %-12s %7.2f us  %5.1f %%\n", engine::StepProfile::Name(p),
                    sum.seconds[p] / static_cast<double>(sum.frames) * 1e6, total > 0 ? 100.0 * sum.seconds[p] / total : 0.0);
    return 0;
}
