#pragma once
// Boots a scene headless with an in-memory store and a seed, steps frames, injects touches.
//
//   testing::Harness h;                       // store and settings exist, no engine yet
//   h.Store().SetString("resetString", "x");  // pre-fill before booting
//   h.Boot();                                 // the game scene (or h.Boot(myBuilder))
//   h.TapRight();  h.Advance(1.5f);
//   auto* save = Korvan::SaveLoadManager::instance;
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"

namespace rrtest {

class Harness {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 720;

    explicit Harness(std::uint32_t seed = 1);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Creates the engine and builds the scene (the game's scene when no builder is given).
    void Boot();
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

    // Before Boot: the saved player record as this JSON (with the store's version marker), for
    // example a player past the tutorial: R"({"firstStart":false,"tutorialIndex":5})".
    void SetPlayerRecord(const std::string& json);
    // Before Boot: a player who has played before and passed the tutorial.
    void SetReturningPlayer() { SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.7})"); }

    engine::MemoryStore& Store() { return store; }
    engine::Settings& GetSettings() { return settings; }
    engine::Engine& GetEngine() { return *engine; }
    engine::Scene& GetScene() { return engine->GetScene(); }
    template <class T>
    T* Find() {
        return engine->GetScene().FindComponent<T>();
    }

private:
    std::uint32_t seed;
    engine::MemoryStore store;
    engine::Settings settings;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace rrtest
