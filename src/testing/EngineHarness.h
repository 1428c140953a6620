#pragma once
// Boots a scene headless with an in-memory store and a seed, steps frames, injects touches.
// It knows only the engine, so the engine's own tests link the engine alone; the game's
// harness (testing/Harness.h) adds the game scene and the saved-player fixtures on top.
//
//   rrtest::EngineHarness h;                   // store and settings exist, no engine yet
//   h.Boot([](engine::Scene& scene) {          // a hand-built scene
//       scene.CreateObject("Figure").AddComponent<engine::SkeletonRagdoll>();
//   });
//   h.Step(30);
//   h.GetEngine().Physics().BodyCount();
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"

namespace rrtest {

class EngineHarness {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 720;

    explicit EngineHarness(std::uint32_t seed = 1);
    virtual ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // Creates the engine (screen 1280 x 720) and builds the scene with the builder.
    void Boot(std::function<void(engine::Scene&)> builder);
    bool Booted() const { return engine != nullptr; }
    // Tears the engine down (the store survives), e.g. to boot again on the same records.
    void Shutdown();

    void Step(int frames = 1, float frameTime = FrameTime);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void Advance(float seconds, float frameTime = FrameTime);
    // Steps until the condition holds or maxSeconds pass; returns whether it held.
    bool AdvanceUntil(const std::function<bool()>& condition, float maxSeconds, float frameTime = FrameTime);

    // A press and release at a screen point (pixels, y up), seen by the next frame.
    void Tap(engine::Vector2 point);
    void TapLeft() { Tap({ScreenWidth * 0.25f, ScreenHeight * 0.5f}); }
    void TapRight() { Tap({ScreenWidth * 0.75f, ScreenHeight * 0.5f}); }
    void TapTopRightCorner() { Tap({ScreenWidth - 10.0f, ScreenHeight - 10.0f}); }

    engine::MemoryStore& Store() { return store; }
    engine::Settings& GetSettings() { return settings; }
    engine::Engine& GetEngine() { return *engine; }
    engine::Scene& GetScene() { return engine->GetScene(); }
    template <class T>
    T* Find() {
        return engine->GetScene().FindComponent<T>();
    }

protected:
    // Runs after the engine exists and before the scene is built, where the application starts
    // its services.
    virtual void BeforeScene(engine::Engine& /*engine*/) {}

private:
    std::uint32_t seed;
    engine::MemoryStore store;
    engine::Settings settings;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace rrtest
