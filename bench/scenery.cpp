// What the living scenery costs.
//
// BM_SceneryShareOfBotFrame: the auto-play bot's headless frame with the scenery running and
// with every scenery component switched off, in turns within one session; the share is their
// difference over the whole frame (goal: at most 5 %; nothing is rasterised headless).
// BM_BotFrameInRain holds a rain spell with lightning for the whole measurement.
//
// BM_WindowedFrame: a whole frame in a 1280x720 window through SDL's accelerated renderer
// (OpenGL; Mesa's software GL under Xvfb here) with rain, a lightning bolt always on screen and
// 20 enemies (goal: under 8 ms). Needs a display: run under `Xvfb :99 &` with DISPLAY=:99;
// without one it is skipped. HIDE=Backdrop,Scenery,... hides those objects (scene paths), to
// see what each part of the picture costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

// Those that are switched on: the train's arrival mover, for one, stays off.
template <class T>
void Collect(engine::Scene& scene, std::vector<engine::Component*>& out) {
    for (engine::Component* c : scene.ComponentsInOrder())
        if (dynamic_cast<T*>(c) && c->Enabled()) out.push_back(c);
}

// Every component of the scenery that does work in a frame.
std::vector<engine::Component*> SceneryComponents(engine::Scene& scene) {
    std::vector<engine::Component*> out;
    Collect<Korvan::AmbientLight>(scene, out);
    Collect<Korvan::WeatherManager>(scene, out);
    Collect<Korvan::TrainManager>(scene, out);
    Collect<Korvan::TestMovement>(scene, out);
    Collect<Korvan::BackgroundLayer>(scene, out);
    Collect<Korvan::ObjectRepeater>(scene, out);
    Collect<Korvan::MountainGenerator>(scene, out);
    Collect<Korvan::UpAndDown>(scene, out);
    Collect<Korvan::PingPong>(scene, out);
    Collect<Korvan::Rotater>(scene, out);
    Collect<Korvan::Jump>(scene, out);
    Collect<Korvan::LockRotation>(scene, out);
    Collect<Korvan::FollowCameraX>(scene, out);
    Collect<Korvan::TrainHead>(scene, out);
    for (engine::Component* c : scene.ComponentsInOrder())
        if (auto* particles = dynamic_cast<engine::ParticleSystem*>(c); particles && particles->simulateWhenDrawn && c->Enabled())
            out.push_back(c);
    return out;
}

void HoldRain(WeatherManager& weather) {
    for (int i = 0; i < 8 && weather.activeWeather != WeatherManager::Rain; ++i) weather.ChangeWeather();
    weather.nextWeatherChangeTime = 1e12;
}

// The same session in blocks of frames, the scenery switched on and off in turn; the quickest
// block of each kind stands for it, which keeps other work on the machine out of the figures.
void BM_SceneryShareOfBotFrame(benchmark::State& state) {
    Korvan::SetAutoPlay(true);
    rrtest::Harness h(12345);
    h.SetReturningPlayer();
    h.Boot();
    h.Advance(5.0f);
    const std::vector<engine::Component*> scenery = SceneryComponents(h.GetScene());
    constexpr int Block = 3000;
    double bestWith = 1e30, bestWithout = 1e30;
    for (auto _ : state) {
        for (bool on : {true, false}) {
            for (engine::Component* c : scenery) c->SetEnabled(on);
            const auto start = std::chrono::steady_clock::now();
            h.Step(Block);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / Block;
            (on ? bestWith : bestWithout) = std::min(on ? bestWith : bestWithout, us);
        }
    }
    state.counters["frame_us_with_scenery"] = bestWith;
    state.counters["frame_us_without"] = bestWithout;
    state.counters["scenery_share_pct"] = 100.0 * (bestWith - bestWithout) / bestWith;
    state.counters["scenery_components"] = static_cast<double>(scenery.size());
    Korvan::SetAutoPlay(false);
}
BENCHMARK(BM_SceneryShareOfBotFrame)->Iterations(12)->Unit(benchmark::kMillisecond);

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
    if (const char* hide = std::getenv("HIDE")) {
        std::string list = hide;
        std::size_t pos = 0;
        while (pos < list.size()) {
            std::size_t end = list.find(',', pos);
            if (end == std::string::npos) end = list.size();
            if (auto* o = h.GetScene().Find(list.substr(pos, end - pos))) o->SetActive(false);
            pos = end + 1;
        }
    }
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
