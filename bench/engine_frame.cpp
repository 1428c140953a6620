// Cost of the engine's frame with a few hundred objects, of saving the player record, and the
// headless runner's frames per second on the game scene.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/FrameLoop.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scene/GameScene.h"
#include "testing/Harness.h"

namespace {

// Times harness-driven frames, record saves and headless play. Spinner gives its object work in
// two phases: Update turns it by 90 degrees a second, and LateUpdate reads its position back. The
// two save benchmarks share BootRecords and differ in whether the record changes between saves.
class Spinner : public engine::Component {
protected:
    void Update() override {
        auto e = Object().LocalEulerAngles();
        e.z += 90.0f * engine::Time::DeltaTime();
        Object().SetLocalEulerAngles(e);
    }
    void LateUpdate() override { sum += Object().Position().x; }

private:
    float sum = 0.0f;
};

void BM_FrameWithObjects(benchmark::State& state) {
    rrtest::Harness h;
    const int count = static_cast<int>(state.range(0));
    h.Boot([count](engine::Scene& scene) {
        for (int i = 0; i < count; ++i) {
            auto& parent = scene.CreateObject("Object" + std::to_string(i));
            // Parents fill rows of 40: object 85 lands at x = 85 % 40 = 5 and y = 85 / 40 = 2.
            parent.SetLocalPosition({static_cast<float>(i % 40), static_cast<float>(i / 40), 0});
            parent.AddComponent<Spinner>();
            // Every parent brings a child with its own spinner, so an argument of 300 means 600
            // objects.
            parent.CreateChild("Child").AddComponent<Spinner>();
        }
    });
    for (auto _ : state) h.Step();
    // One item is one frame, whatever the object count.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(300);

void BootRecords(rrtest::Harness& h) {
    h.Boot([](engine::Scene& scene) {
        auto& managers = scene.CreateObject("Managers");
        managers.AddComponent<Korvan::LanguageManager>();
        managers.AddComponent<Korvan::SaveLoadManager>();
    });
}

void BM_SavePlayerDataUnchanged(benchmark::State& state) {
    rrtest::Harness h;
    BootRecords(h);
    auto* save = Korvan::SaveLoadManager::instance;
    save->playerData.stats.assign(13, 1234);
    // Saves the new stats before timing, so the loop only meets a record that is already stored.
    save->SavePlayerData();
    for (auto _ : state) save->SavePlayerData();
}
BENCHMARK(BM_SavePlayerDataUnchanged);

void BM_SavePlayerDataChanged(benchmark::State& state) {
    rrtest::Harness h;
    BootRecords(h);
    auto* save = Korvan::SaveLoadManager::instance;
    save->playerData.stats.assign(13, 1234);
    for (auto _ : state) {
        // Makes each record differ from the one saved just before it.
        ++save->playerData.coins;
        save->SavePlayerData();
    }
}
BENCHMARK(BM_SavePlayerDataChanged);

void BM_HeadlessGameMinute(benchmark::State& state) {
    rrtest::Harness h;
    h.Boot(Korvan::BuildGameScene);
    long long frames = 0;
    // The game is not booted again between iterations, so each one continues where the last
    // stopped.
    for (auto _ : state) frames += engine::FrameLoop::RunHeadless(h.GetEngine(), 60.0).frames;
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessGameMinute)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
