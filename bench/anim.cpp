// Cost of the animation step for 20 fighters (advance, events and pose, with weapons, the leg
// reach constraints and a queued idle after every strike), of building their draw batches, and of
// the same 20 figures as ragdolls through the physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"

namespace {

using namespace engine;

// Three benchmarks each build 20 figures from one animation library, figure i taking category i %
// 6. The first drives state and skeleton by hand, with Fight choosing the clips ahead of the
// Update, Apply and UpdateWorldTransform calls. The second poses its figures once before timing
// and then rebuilds only their draw batches. The third hands the library to components in a scene
// and times whole engine steps, with every second figure switched to its ragdoll.
constexpr int Figures = 20;
constexpr float FrameTime = 1.0f / 60.0f;
// These are prefixes of clip names, completed with "Idle" or "Attack" and a number. The 6 in each
// index expression must match the length of this array. With 20 figures the first two categories
// get four figures and the others three.
const char* const Categories[] = {"Fist", "Dagger", "Axe", "Spear", "Sword1h", "Sword2h"};

std::shared_ptr<const AnimationLibrary> Library() {
    // Set before the load, and on each call, so a benchmark picked alone by a filter still finds
    // its animations.
    Resources::ConfigureSearchRoots("");
    auto library = AnimationLibrary::Load("Animations/Fighter");
    // Nothing here catches this, so the program ends instead of timing figures without animations.
    if (!library) throw std::runtime_error("the fighters' animations do not load");
    return library;
}

struct Fighter {
    Skeleton skeleton;
    AnimationState state;
    int strike = 0;
    explicit Fighter(const std::shared_ptr<const AnimationLibrary>& library) : skeleton(library->skeleton), state(library) {}
};

// Keeps every figure busy like a fight: a strike, then its idle, over and over.
void Fight(Fighter& f, int index) {
    const std::string category = Categories[index % 6];
    const TrackEntry* current = f.state.GetCurrent(0);
    // A strike in progress is left alone. Once the queued idle has become the current entry, or
    // when the track is empty, the next call begins a new strike.
    if (!current || current->Name().find("Idle") != std::string::npos) {
        // The counter belongs to the fighter and wraps through Attack0 to Attack3, so its sixth
        // strike (strike == 5) plays Attack1. The idle queued behind it is what later lets the
        // test above succeed.
        f.state.SetAnimation(0, category + "Attack" + std::to_string(f.strike++ % 4), false);
        f.state.AddAnimation(0, category + "Idle", true, 0);
    }
}

void BM_AdvanceAndPose20(benchmark::State& bench) {
    auto library = Library();
    auto sword = std::make_shared<Sprite>();
    sword->size = {0.9f, 0.08f};
    std::vector<std::unique_ptr<Fighter>> fighters;
    for (int i = 0; i < Figures; ++i) {
        fighters.push_back(std::make_unique<Fighter>(library));
        // All figures share the one sprite object.
        fighters.back()->skeleton.SetAttachmentSprite("weaponMain", sword);
        fighters.back()->state.SetAnimation(0, std::string(Categories[i % 6]) + "Idle", true);
        fighters.back()->state.Update(0.05f * static_cast<float>(i)); // out of step with each other
    }
    int events = 0;
    // Declared after the fighters and the counter, so the connections are destroyed before the
    // states and the integer that their callbacks use.
    std::vector<engine::Connection> listeners;
    for (auto& f : fighters)
        listeners.push_back(f->state.Connect([&events](const AnimationNotification&) { ++events; }));
    for (auto _ : bench) {
        for (int i = 0; i < Figures; ++i) {
            Fighter& f = *fighters[static_cast<std::size_t>(i)];
            // The order matters: the clip is chosen first so this frame's Update already advances
            // it, Apply writes the resulting pose into the skeleton, and the world transforms are
            // then computed from that pose.
            Fight(f, i);
            f.state.Update(FrameTime);
            f.state.Apply(f.skeleton);
            f.skeleton.UpdateWorldTransform();
        }
        benchmark::DoNotOptimize(fighters.front()->skeleton.Bones().back().world.tx);
    }
    bench.counters["figures"] = Figures;
    // Seconds per figure and frame.
    bench.counters["per_figure"] =
        benchmark::Counter(Figures, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_AdvanceAndPose20)->Unit(benchmark::kMicrosecond);

void BM_DrawBatches20(benchmark::State& bench) {
    auto library = Library();
    std::vector<std::unique_ptr<Fighter>> fighters;
    for (int i = 0; i < Figures; ++i) {
        fighters.push_back(std::make_unique<Fighter>(library));
        fighters.back()->state.SetAnimation(0, std::string(Categories[i % 6]) + "Attack1", true);
        // The pose is taken 0.1 s into the strike and never changes again, so the loop below
        // measures batch building without any animation cost.
        fighters.back()->state.Update(0.1f);
        fighters.back()->state.Apply(fighters.back()->skeleton);
        fighters.back()->skeleton.UpdateWorldTransform();
    }
    std::vector<DrawBatch> batches;
    std::size_t vertices = 0;
    for (auto _ : bench) {
        // Each BuildSkeletonBatches call below gets the same vector, so it has to be emptied once
        // per frame and not once per figure.
        batches.clear();
        for (int i = 0; i < Figures; ++i) {
            SkeletonDrawSettings settings;
            settings.toTarget = Matrix4::TRS({static_cast<float>(i), 0, 0}, {}, {1, 1, 1});
            BuildSkeletonBatches(fighters[static_cast<std::size_t>(i)]->skeleton, settings, batches);
        }
        // Reset on each pass so that the counter reports the vertices of one frame, not a total
        // over all iterations.
        vertices = 0;
        for (const DrawBatch& b : batches) vertices += b.vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    bench.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_DrawBatches20)->Unit(benchmark::kMicrosecond);

// The whole engine frame step 6 and 7 with 20 figures in a scene, half of them ragdolls.
void BM_EngineFrame20(benchmark::State& bench) {
    Log::SetConsoleEnabled(false);
    auto library = Library();
    // The engine is given the store and the settings, so both are declared before it and outlive
    // it.
    MemoryStore store;
    Settings settings;
    Engine engine({.headless = true}, store, settings);
    std::vector<SkeletonAnimation*> figures;
    // Filled inside the LoadScene callback and indexed by figure number afterwards, so each object
    // must add exactly one entry, in order.
    std::vector<SkeletonRagdoll*> ragdolls;
    engine.LoadScene([&](Scene& scene) {
        for (int i = 0; i < Figures; ++i) {
            SceneObject& o = scene.CreateObject("Fighter" + std::to_string(i));
            o.SetLocalPosition({static_cast<float>(i) * 1.5f, 0, 0});
            auto* figure = o.AddComponent<SkeletonAnimation>();
            figure->Initialize(library);
            figure->SetAnimation(0, std::string(Categories[i % 6]) + "Idle", true);
            figures.push_back(figure);
            ragdolls.push_back(o.AddComponent<SkeletonRagdoll>());
        }
    });
    // One untimed step runs the animated figures before any of them becomes a ragdoll.
    engine.Step(FrameTime);
    // Takes the even figures 0 to 18, ten in all, which is the Figures / 2 reported below.
    for (int i = 0; i < Figures; i += 2) {
        ragdolls[static_cast<std::size_t>(i)]->Apply();
        ragdolls[static_cast<std::size_t>(i)]->SetRootVelocity({4, 6});
    }
    // Counts timed steps: 120 of them at 1/60 s make a ragdoll cycle of two simulated seconds. The
    // reset runs inside the timed loop, so its cost is spread over those steps.
    int frame = 0;
    for (auto _ : bench) {
        engine.Step(FrameTime);
        // Keep the ragdolls falling from a height instead of lying still for the whole run.
        if (++frame % 120 == 0)
            for (int i = 0; i < Figures; i += 2) {
                (void)ragdolls[static_cast<std::size_t>(i)]->Remove();
                // The velocity is set again after each Apply, so every cycle repeats the launch
                // made before timing.
                ragdolls[static_cast<std::size_t>(i)]->Apply();
                ragdolls[static_cast<std::size_t>(i)]->SetRootVelocity({4, 6});
            }
    }
    bench.counters["figures"] = Figures;
    bench.counters["ragdolls"] = Figures / 2;
}
BENCHMARK(BM_EngineFrame20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
