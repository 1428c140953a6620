// Cost of an engine frame with the physics load of the bot's game: two enemies thrown as ragdolls
// at a few of the game's hit speeds (7 to 16 world units per second), each thrown anew every
// 48 frames (a body's life before it leaves the view), over the roof; and the same two lying
// still on the roof, as in the menus' demo fight.
//
//   taskset -c 3 build/release/bench/bench_physics
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"

namespace {

using namespace engine;

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int Enemies = 2;
constexpr int Life = 48;
// Hit vectors as the weapons give them, times the side the enemy stands on.
const Vector2 Throws[] = {{-7, 9}, {8, 11}, {-11, 12}, {9, 14}, {-13, 10}, {12, 16}};

struct Roof {
    MemoryStore store;
    Settings settings;
    std::unique_ptr<Engine> engine;
    std::vector<SkeletonRagdoll*> ragdolls;

    Roof() {
        Log::SetConsoleEnabled(false);
        Resources::ConfigureSearchRoots("");
        engine = std::make_unique<Engine>(Engine::Options{.headless = true}, store, settings);
        engine->LoadScene([this](Scene& scene) {
            // The roof and the enemies' ragdolls as the game scene builds them.
            SceneObject& ground = scene.CreateObject("Ground");
            ground.SetPosition({0, 0.77f, -1.22f});
            auto* collider = ground.AddComponent<Collider2D>();
            collider->size = {400, 1};
            collider->material.friction = 0.8f;
            for (int i = 0; i < Enemies; ++i) {
                SceneObject& o = scene.CreateObject("Enemy" + std::to_string(i));
                o.SetLocalPosition({static_cast<float>(i) * 3.0f - 1.5f, 1.27f, -1.22f});
                auto* figure = o.AddComponent<SkeletonAnimation>();
                figure->Initialize("Animations/Fighter");
                figure->SetAnimation(0, "FistIdle", true);
                auto* ragdoll = o.AddComponent<SkeletonRagdoll>();
                ragdoll->material.category = 0x0002;
                ragdoll->material.mask = 0x0001;
                ragdoll->gravityScale = 2.2f;
                ragdolls.push_back(ragdoll);
            }
        });
        engine->Step(FrameTime);
    }
    void Throw(int throwIndex) {
        for (int i = 0; i < Enemies; ++i) {
            SkeletonRagdoll& r = *ragdolls[static_cast<std::size_t>(i)];
            if (r.IsActive()) (void)r.Remove();
            r.Apply();
            r.SetRootVelocity(Throws[static_cast<std::size_t>(throwIndex + i) % std::size(Throws)]);
        }
    }
};

void BM_ThrownRagdolls(benchmark::State& bench) {
    Roof roof;
    int frame = 0, throws = 0;
    for (auto _ : bench) {
        if (frame++ % Life == 0) roof.Throw(throws++);
        roof.engine->Step(FrameTime);
    }
    bench.counters["ragdolls"] = Enemies;
    bench.counters["bodies"] = roof.engine->Physics().BodyCount();
}
BENCHMARK(BM_ThrownRagdolls)->Unit(benchmark::kMicrosecond);

void BM_RagdollsAtRest(benchmark::State& bench) {
    Roof roof;
    for (int i = 0; i < Enemies; ++i) {
        roof.ragdolls[static_cast<std::size_t>(i)]->Apply();
        roof.ragdolls[static_cast<std::size_t>(i)]->SetRootVelocity({0.5f, 1});
    }
    for (int i = 0; i < 600; ++i) roof.engine->Step(FrameTime); // landed and settled
    for (auto _ : bench) roof.engine->Step(FrameTime);
    bench.counters["ragdolls"] = Enemies;
}
BENCHMARK(BM_RagdollsAtRest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
