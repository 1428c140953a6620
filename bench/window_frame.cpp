// A whole windowed frame of the game: the bot playing, every frame built, drawn through SDL's
// renderer and presented, at 1280x720 without vertical sync. Needs a display; for figures that
// compare, run it through bench/window_frame.sh (Xvfb, Mesa's software OpenGL, four cores).
//
//   bench_window_frame [--frames N] [--seed N] [--shots DIR] [--blur SIZE]
//
// Prints the median and 90th percentile of the windowed frame, and of the same frames with no
// window attached (the simulation alone), so the difference is what drawing costs, and the
// processor time of all the program's threads per measured frame (the rasteriser's threads
// included), which a busy machine disturbs less than the wall clock. --shots
// also writes four of the measured frames as the window's renderer drew them (DIR/frame_N.png,
// read back outside the timing), to compare how a change to drawing looks under that driver.
// --blur lays the menus' blur of that size (0 to 10) over every frame, as a menu over the run does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Png.h"
#include "engine/runtime/Engine.h"
#include "game/core/AutoPlay.h"
#include "testing/Harness.h"

namespace {

constexpr std::time_t CalendarStart = 1780000000;
constexpr int WarmUpFrames = 180; // past the first frames' texture and glyph uploads

struct Figures {
    double median = 0.0;
    double p90 = 0.0;
    double cpu = 0.0; // ms of processor time per frame, all threads
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct Timings {
    std::vector<double> ms;
    double cpuMs = 0.0; // over all measured frames
};

Figures Summarise(Timings t) {
    std::sort(t.ms.begin(), t.ms.end());
    return {t.ms[t.ms.size() / 2], t.ms[t.ms.size() * 9 / 10], t.cpuMs / static_cast<double>(t.ms.size())};
}

// Draws the frame just presented again with the window's renderer and writes what it drew.
// The back buffer is undefined after a present, so this draws before reading, then leaves the
// next frame to clear it as usual.
bool WriteShot(engine::RenderSystem& render, engine::SdlBackend& backend, SDL_Renderer* renderer, int width,
               int height, const std::filesystem::path& file) {
    const engine::DrawList& list = render.LastFrame();
    backend.Draw(list, width, height, list.view.background);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    const int w = static_cast<int>(viewport.w * scaleX + 0.5f), h = static_cast<int>(viewport.h * scaleY + 0.5f);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), w * 4) != 0) {
        std::fprintf(stderr, "bench_window_frame: cannot read the frame back: %s\n", SDL_GetError());
        return false;
    }
    return engine::Png::Save(file, w, h, pixels);
}

// Plays `frames` frames after the warm-up, with or without the window; the time of each.
Timings Play(int frames, unsigned seed, engine::Window* window, const std::string& shots = {}, float blur = 0.0f) {
    Korvan::SetAutoPlay(true);
    engine::WallClock::Pin(CalendarStart);
    rrtest::Harness h(seed);
    h.Boot();
    if (blur > 0.0f) h.GetEngine().Render().AddScreenPass([blur](engine::DrawList& list) { list.AddScreenBlur(blur); });
    h.GetEngine().Render().AttachWindow(window);
    Timings timings;
    std::vector<double>& ms = timings.ms;
    ms.reserve(static_cast<std::size_t>(frames));
    // The window's renderer is the current OpenGL context's window's (there is one window).
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::SdlBackend> shotBackend;
    if (window && !shots.empty()) {
        SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
        renderer = sdlWindow ? SDL_GetRenderer(sdlWindow) : nullptr;
        if (!renderer)
            std::fprintf(stderr, "bench_window_frame: --shots needs the OpenGL renderer (%s)\n", SDL_GetError());
        else
            shotBackend = std::make_unique<engine::SdlBackend>(renderer);
        std::filesystem::create_directories(shots);
    }
    for (int i = 0; i < WarmUpFrames + frames; ++i) {
        if (window) window->PollEvents();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        h.Step(1);
        // The harness's engine is headless, which never presents: draw as a windowed one does.
        if (window) h.GetEngine().Render().Present();
        if (i >= WarmUpFrames) {
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            timings.cpuMs += ProcessCpuMs() - cpuStart;
        }
        const int measured = i - WarmUpFrames;
        if (shotBackend && measured >= 0 && measured % (frames / 4) == 0 && measured / (frames / 4) < 4)
            WriteShot(h.GetEngine().Render(), *shotBackend, renderer, window->LogicalWidth(), window->LogicalHeight(),
                      std::filesystem::path(shots) / ("frame_" + std::to_string(measured) + ".png"));
    }
    h.GetEngine().Render().AttachWindow(nullptr);
    Korvan::SetAutoPlay(false);
    engine::WallClock::Unpin();
    return timings;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    unsigned seed = 7;
    std::string shots;
    float blur = 0.0f;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(10, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
        else if (std::strcmp(argv[i], "--blur") == 0) blur = std::clamp(static_cast<float>(std::atof(argv[i + 1])), 0.0f, 10.0f);
        else std::fprintf(stderr, "bench_window_frame: unknown option %s (ignored)\n", argv[i]);
    }
    auto window = engine::Window::Open("bench_window_frame", 1280, 720);
    if (!window) {
        std::fprintf(stderr, "bench_window_frame: no display (run it through bench/window_frame.sh)\n");
        return 1;
    }
    window->SetVSync(false);
    const Figures windowed = Summarise(Play(frames, seed, window.get(), shots, blur));
    const Figures headless = Summarise(Play(frames, seed, nullptr));
    std::printf("%d frames after %d of warm-up, seed %u, %dx%d logical pixels\n", frames, WarmUpFrames, seed,
                window->LogicalWidth(), window->LogicalHeight());
    std::printf("  windowed frame:      median %6.3f ms   p90 %6.3f ms   processor %6.3f ms\n", windowed.median,
                windowed.p90, windowed.cpu);
    std::printf("  without a window:    median %6.3f ms   p90 %6.3f ms\n", headless.median, headless.p90);
    std::printf("  drawing and present: median %6.3f ms\n", windowed.median - headless.median);
    return 0;
}
