// What the living scenery costs.
//
// BM_BotFrame/with_scenery and /without_scenery: the auto-play bot's headless frame with the
// scenery running and with every scenery component switched off, on the same seed; the share
// is their difference over the whole frame (goal: at most 5 %, nothing is rasterised headless).
// BM_BotFrameInRain holds a rain spell with lightning for the whole measurement.
//
// BM_WindowedFrame: a whole frame in a 1280x720 window through SDL's accelerated renderer
// (OpenGL; Mesa's software GL under Xvfb here) with rain, a lightning bolt always on screen and
// 20 enemies (goal: under 8 ms). Needs a display: run under `Xvfb :99 &` with DISPLAY=:99;
// without one it is skipped.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/core/AutoPlay.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/scene/SceneBehaviours.h"
#include "game/scenery/AmbientLight.h"
#include "game/scenery/BackgroundLayer.h"
#include "game/scenery/Jump.h"
#include "game/scenery/LockRotation.h"
#include "game/scenery/MountainGenerator.h"
#include "game/scenery/ObjectRepeater.h"
#include "game/scenery/PingPong.h"
#include "game/scenery/Rotater.h"
#include "game/scenery/TestMovement.h"
#include "game/scenery/TrainManager.h"
#include "game/scenery/UpAndDown.h"
#include "game/scenery/WeatherManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::WeatherManager;

template <class T>
void Disable(engine::Scene& scene) {
    for (engine::Component* c : scene.ComponentsInOrder())
        if (auto* typed = dynamic_cast<T*>(c)) typed->SetEnabled(false);
}

void SwitchSceneryOff(engine::Scene& scene) {
    Disable<Korvan::AmbientLight>(scene);
    Disable<Korvan::WeatherManager>(scene);
    Disable<Korvan::TrainManager>(scene);
    Disable<Korvan::TestMovement>(scene);
    Disable<Korvan::BackgroundLayer>(scene);
    Disable<Korvan::ObjectRepeater>(scene);
    Disable<Korvan::MountainGenerator>(scene);
    Disable<Korvan::UpAndDown>(scene);
    Disable<Korvan::PingPong>(scene);
    Disable<Korvan::Rotater>(scene);
    Disable<Korvan::Jump>(scene);
    Disable<Korvan::LockRotation>(scene);
    Disable<Korvan::FollowCameraX>(scene);
    Disable<Korvan::TrainHead>(scene);
}

void HoldRain(WeatherManager& weather) {
    for (int i = 0; i < 8 && weather.activeWeather != WeatherManager::Rain; ++i) weather.ChangeWeather();
    weather.nextWeatherChangeTime = 1e12;
}

void BM_BotFrame(benchmark::State& state) {
    const bool scenery = state.range(0) != 0;
    Korvan::SetAutoPlay(true);
    rrtest::Harness h(12345);
    h.SetReturningPlayer();
    h.Boot();
    h.Advance(5.0f);
    if (!scenery) SwitchSceneryOff(h.GetScene());
    for (auto _ : state) h.Step(600);
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 600.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["us_per_frame"] = benchmark::Counter(state.counters["us_per_frame"].value * 1e6);
    Korvan::SetAutoPlay(false);
}
BENCHMARK(BM_BotFrame)->ArgName("with_scenery")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BotFrameInRain(benchmark::State& state) {
    Korvan::SetAutoPlay(true);
    rrtest::Harness h(12345);
    h.SetReturningPlayer();
    h.Boot();
    h.Advance(5.0f);
    HoldRain(*WeatherManager::instance);
    for (auto _ : state) h.Step(600);
    Korvan::SetAutoPlay(false);
}
BENCHMARK(BM_BotFrameInRain)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void PlaceTwentyEnemies(rrtest::Harness& h) {
    Korvan::SceneManager::instance->StartGame();
    h.Advance(1.0f);
    Korvan::NpcManager& npcs = *Korvan::NpcManager::instance;
    npcs.KillAll({0, 10}, {0, 0}, nullptr);
    npcs.paused = true;
    h.Advance(2.0f);
    const float playerX = Korvan::CharacterManager::instance->Object().Position().x;
    for (int side : {-1, 1})
        for (int i = 0; i < 10; ++i) {
            Korvan::Npc* npc = npcs.SpawnEnemy(side, 3.0f, 0.0f, i % 3 == 0 ? 2 : 0);
            if (!npc) continue;
            npc->gap = 0.6f;
            npc->Object().SetPosition({playerX + static_cast<float>(side) * (1.6f + 0.65f * static_cast<float>(i)),
                                       Korvan::CharacterManager::StandingY, Korvan::CharacterManager::StandingZ});
        }
}

void BM_WindowedFrame(benchmark::State& state) {
    Korvan::SetAutoPlay(false);
    rrtest::Harness h;
    h.SetReturningPlayer(R"("ambientTime":0.45)");
    h.Boot();
    std::unique_ptr<engine::Window> window = engine::Window::Open("scenery bench", 1280, 720);
    if (!window) {
        state.SkipWithError("no display (run under Xvfb with DISPLAY set)");
        return;
    }
    window->SetVSync(false);
    engine::RenderSystem& render = h.GetEngine().Render();
    render.AttachWindow(window.get());
    h.Advance(1.0f);
    PlaceTwentyEnemies(h);
    WeatherManager& weather = *WeatherManager::instance;
    HoldRain(weather);
    h.Advance(2.0f);
    int frame = 0;
    for (auto _ : state) {
        // A bolt always on screen: a new strike before the last has faded.
        if (frame++ % 20 == 0) {
            weather.lightningSource->SetLocalPosition(weather.sourcePos);
            weather.lightningDest->SetLocalPosition(weather.destPos);
            weather.lightning->Trigger();
        }
        window->PollEvents();
        h.Step();
        render.Present();
    }
    state.counters["enemies"] = Korvan::NpcManager::instance->AliveCount();
    state.counters["rain_drops"] = weather.rainSystem->ParticleCount();
    state.counters["batches"] = render.DrawnBatchCount();
    render.AttachWindow(nullptr);
}
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
