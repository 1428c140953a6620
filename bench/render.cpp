// Cost of a full offscreen frame (300 sprites, 4 particle systems, 1280x720) and of turning
// vector pictures into pixels: a busy 128x128 one (translucent background over the whole
// picture) and the shipped coin.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/Blur.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"

namespace {

using namespace engine;

// Times whole offscreen frames, the building of a draw list alone, the rasterising of vector
// pictures and a blur of a frame-sized buffer. The two frame benchmarks each make their own
// BenchEngine, load the scene from BuildBusyScene and step it through two simulated seconds before
// the timed loop, which keeps start-up out of the figures. The picture benchmarks use no
// BenchEngine and rasterise the same picture again and again, one of them parsing it each time as
// well. DoNotOptimize keeps the compiler from dropping work whose result is otherwise unused.
constexpr float FrameTime = 1.0f / 60.0f;

// A picture like the game's weapons and hats: outlines, a blade, round handles.
const char* const Picture128 = R"({
  "width": 128, "height": 128, "pivot": [0.5, 0.1], "pixelsPerUnit": 100,
  "shapes": [
    {"type": "rect", "min": [8, 8], "max": [120, 120], "radius": 18, "fill": "#20304880", "stroke": "#101820", "strokeWidth": 3},
    {"type": "polygon", "points": [[64, 6], [78, 30], [74, 92], [54, 92], [50, 30]], "fill": "#D8DEE8", "stroke": "#5A6470", "strokeWidth": 2},
    {"type": "polyline", "points": [[64, 14], [64, 88]], "width": 2, "color": "#FFFFFF90", "round": true},
    {"type": "rect", "min": [36, 92], "max": [92, 100], "radius": 4, "fill": "#A8701A", "stroke": "#5A3A0A", "strokeWidth": 2},
    {"type": "polyline", "points": [[64, 100], [62, 110], [66, 116], [64, 122]], "width": 7, "color": "#4A2C10", "round": true},
    {"type": "circle", "center": [64, 96], "radius": 5, "fill": "#F2B233", "stroke": "#7A5010", "strokeWidth": 1.5},
    {"type": "circle", "center": [100, 28], "radius": 14, "fill": "#FF603080"},
    {"type": "polygon", "points": [[14, 60], [30, 44], [46, 60], [30, 76]], "fill": "#3FA0FF"}
  ]
})";

// Member order matters: the engine's constructor takes the store and the settings, so they are
// declared before it and destroyed after it. The constructor body runs once all three exist, so
// the screen size is set after the engine is built but before a scene is loaded.
struct BenchEngine {
    BenchEngine() { Screen::SetSize(1280, 720); }
    MemoryStore store;
    Settings settings;
    Engine engine{Engine::Options{.headless = true}, store, settings};
};

// 300 sprites in rows over three depths, half of them textured, and four fountains of particles.
void BuildBusyScene(Scene& scene) {
    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>();
    // Loaded once and assigned to all 150 even-numbered sprites, so loading is not repeated per
    // object.
    const auto coin = VectorPicture::Load("Pictures/coin");
    for (int i = 0; i < 300; ++i) {
        SceneObject& object = scene.CreateObject("Sprite" + std::to_string(i));
        // A grid of 30 columns and 10 rows, x from -9 to 8.98 and y from -4.5 to 4.05. Sprite 65
        // falls in column 5, row 2, at (-5.9, -2.6).
        const float x = -9.0f + static_cast<float>(i % 30) * 0.62f;
        const float y = -4.5f + static_cast<float>(i / 30) * 0.95f;
        object.SetPosition({x, y, static_cast<float>(i % 3)});
        // The product comes before the remainder: sprite 100 gets 700 % 360 = 340 degrees.
        object.SetLocalEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        auto* sprite = object.AddComponent<SpriteRenderer>();
        // Orders cycle through five values and depths through three, so all 15 pairs occur, 20
        // sprites in each.
        sprite->sortingOrder = i % 5;
        if (i % 2 == 0) {
            sprite->sprite = coin;
            sprite->size = {1, 1};
        } else {
            sprite->size = {0.8f, 0.5f};
            sprite->color = Color(0.2f + 0.002f * static_cast<float>(i), 0.5f, 0.8f, 0.9f);
        }
    }
    for (int i = 0; i < 4; ++i) {
        SceneObject& object = scene.CreateObject("Particles" + std::to_string(i));
        object.SetPosition({-6.0f + 4.0f * static_cast<float>(i), -3.0f, 0});
        auto* ps = object.AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->playOnAwake = true;
        ps->emissionRate = 100.0f;
        ps->startLifetimeMin = 1.0f;
        ps->startLifetimeMax = 2.0f;
        ps->startSpeedMin = 2.0f;
        ps->startSpeedMax = 5.0f;
        ps->startSizeMin = 0.08f;
        ps->startSizeMax = 0.2f;
        ps->spreadDegrees = 25.0f;
        // At 100 particles a second living at most 2 seconds, roughly 200 can be alive at once, so
        // the emission rate sets the load and not this cap.
        ps->maxParticles = 256;
        // Fixed seeds, 10 to 13, differ between the systems but stay the same from run to run.
        ps->randomSeed = static_cast<std::uint32_t>(10 + i);
        ps->additive = i % 2 == 1;
    }
}

// The simulation step is timed together with the rendering, so the particles move on between the
// frames measured.
void BM_OffscreenFrame300Sprites4ParticleSystems(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchEngine bench;
    bench.engine.LoadScene(BuildBusyScene);
    // 120 steps of 1/60 s make 2 seconds, the longest particle lifetime; with fewer, the first
    // timed frames would hold fewer particles than later ones.
    for (int i = 0; i < 120; ++i) bench.engine.Step(FrameTime); // particles at their steady count
    for (auto _ : state) {
        bench.engine.Step(FrameTime);
        auto pixels = bench.engine.Render().RenderToPixels(1280, 720);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["batches"] = bench.engine.Render().DrawnBatchCount();
    state.counters["drawables"] = bench.engine.Render().DrawableCount();
}
BENCHMARK(BM_OffscreenFrame300Sprites4ParticleSystems)->Unit(benchmark::kMillisecond);

// Nothing is stepped inside the loop, so each iteration builds its list from the same scene state,
// and RenderToPixels is not called.
void BM_BuildFrame300Sprites4ParticleSystems(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    BenchEngine bench;
    bench.engine.LoadScene(BuildBusyScene);
    for (int i = 0; i < 120; ++i) bench.engine.Step(FrameTime);
    DrawList list;
    for (auto _ : state) {
        bench.engine.Render().BuildFrame(list, 1280, 720);
        benchmark::DoNotOptimize(list.World().data());
    }
    state.counters["worldBatches"] = static_cast<double>(list.World().size());
}
BENCHMARK(BM_BuildFrame300Sprites4ParticleSystems)->Unit(benchmark::kMicrosecond);

// Parsing happens once, before the loop, so only rasterising is timed. A picture that fails to
// parse skips the benchmark with the parser's own message.
void BM_RasterisePicture128(benchmark::State& state) {
    std::string error;
    const auto picture = VectorPicture::Parse(Picture128, error);
    if (!picture) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        auto pixels = VectorPicture::Rasterise(*picture);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RasterisePicture128)->Unit(benchmark::kMicrosecond);

// The shipped 64x64 coin: a small everyday picture.
void BM_RasteriseCoinPicture(benchmark::State& state) {
    const auto text = Resources::LoadText("Pictures/coin");
    std::string error;
    // A missing file and a failed parse both end as an empty picture, so one check below covers
    // the two.
    const auto picture = text ? VectorPicture::Parse(*text, error) : std::nullopt;
    if (!picture) {
        state.SkipWithError("Pictures/coin did not load");
        return;
    }
    for (auto _ : state) {
        auto pixels = VectorPicture::Rasterise(*picture);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RasteriseCoinPicture)->Unit(benchmark::kMicrosecond);

// Takes the JSON text afresh in each iteration, so unlike BM_RasterisePicture128 its figure
// includes parsing and making the sprite.
void BM_ParseAndRasterisePicture128(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        auto sprite = VectorPicture::FromJson(Picture128, "bench");
        benchmark::DoNotOptimize(sprite.get());
    }
}
BENCHMARK(BM_ParseAndRasterisePicture128)->Unit(benchmark::kMicrosecond);

} // namespace


namespace engine {
namespace {

// The menu's blur of a 1280x720 frame at its full size (10): shrinking, both passes, packing.
// The window adds the read-back of the frame and one upload of the quarter-size picture.
void BM_BlurFrame1280x720(benchmark::State& state) {
    std::vector<std::uint32_t> frame(1280 * 720);
    // Fills the frame with varied but repeatable values: the product is cut to 32 bits and its low
    // byte forced to 0xFF. Pixel 0 becomes 0x000000FF and pixel 1 becomes 0x9E3779FF.
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0xFFu;
    BlurredPicture out;
    for (auto _ : state) {
        Blur::Apply(frame.data(), 1280, 720, 1280, static_cast<float>(state.range(0)), out);
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
// Registers two runs, and state.range(0) hands the blur size 2 to the first and 10 to the second.
BENCHMARK(BM_BlurFrame1280x720)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace engine

// Supplies main, which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
