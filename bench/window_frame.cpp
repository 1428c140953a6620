// A whole windowed frame of the game: the bot playing, every frame built, drawn through SDL's
// renderer and presented, at 1280x720 without vertical sync. Needs a display; for figures that
// compare, run it through bench/window_frame.sh (Xvfb, Mesa's software OpenGL, four cores).
//
//   bench_window_frame [--frames N] [--seed N]
//
// Prints the median and 90th percentile of the windowed frame, and of the same frames with no
// window attached (the simulation alone), so the difference is what drawing costs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/core/AutoPlay.h"
#include "testing/Harness.h"

namespace {

constexpr std::time_t CalendarStart = 1780000000;
constexpr int WarmUpFrames = 180; // past the first frames' texture and glyph uploads

struct Figures {
    double median = 0.0;
    double p90 = 0.0;
};

Figures Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

// Plays `frames` frames after the warm-up, with or without the window; the time of each.
std::vector<double> Play(int frames, unsigned seed, engine::Window* window) {
    Korvan::SetAutoPlay(true);
    engine::WallClock::Pin(CalendarStart);
    rrtest::Harness h(seed);
    h.Boot();
    h.GetEngine().Render().AttachWindow(window);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < WarmUpFrames + frames; ++i) {
        if (window) window->PollEvents();
        const auto start = std::chrono::steady_clock::now();
        h.Step(1);
        // The harness's engine is headless, which never presents: draw as a windowed one does.
        if (window) h.GetEngine().Render().Present();
        if (i >= WarmUpFrames)
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    h.GetEngine().Render().AttachWindow(nullptr);
    Korvan::SetAutoPlay(false);
    engine::WallClock::Unpin();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    unsigned seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(10, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else std::fprintf(stderr, "bench_window_frame: unknown option %s (ignored)\n", argv[i]);
    }
    auto window = engine::Window::Open("bench_window_frame", 1280, 720);
    if (!window) {
        std::fprintf(stderr, "bench_window_frame: no display (run it through bench/window_frame.sh)\n");
        return 1;
    }
    window->SetVSync(false);
    const Figures windowed = Summarise(Play(frames, seed, window.get()));
    const Figures headless = Summarise(Play(frames, seed, nullptr));
    std::printf("%d frames after %d of warm-up, seed %u, %dx%d logical pixels\n", frames, WarmUpFrames, seed,
                window->LogicalWidth(), window->LogicalHeight());
    std::printf("  windowed frame:      median %6.3f ms   p90 %6.3f ms\n", windowed.median, windowed.p90);
    std::printf("  without a window:    median %6.3f ms   p90 %6.3f ms\n", headless.median, headless.p90);
    std::printf("  drawing and present: median %6.3f ms\n", windowed.median - headless.median);
    return 0;
}
