/*
 * Runs an engine without a window over a store and settings that the harness itself owns, so saved
 * records outlive each engine. Boot replaces the engine, runs the BeforeScene hook and then loads
 * the scene; stepping and the accessors dereference that engine, so Boot must come first.
 */
#include "testing/EngineHarness.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"

namespace rrtest {

EngineHarness::EngineHarness(std::uint32_t randomSeed) : seed(randomSeed) {
    engine::Resources::ConfigureSearchRoots("");
    engine::Device::OverrideSystemLanguage("English");
}

EngineHarness::~EngineHarness() { Shutdown(); }

void EngineHarness::Boot(std::function<void(engine::Scene&)> builder) {
    // The old engine goes first, because assigning the new one directly would construct it while
    // the old one still lived.
    Shutdown();
    engine::Screen::Reset();
    engine::Screen::SetSize(ScreenWidth, ScreenHeight);
    engine = std::make_unique<engine::Engine>(engine::Engine::Options{.headless = true, .seed = seed}, store, settings);
    BeforeScene(*engine);
    engine->LoadScene(std::move(builder));
}

void EngineHarness::Shutdown() { engine.reset(); }

void EngineHarness::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) engine->Step(frameTime);
}

void EngineHarness::Advance(float seconds, float frameTime) {
    // The small subtraction absorbs float rounding: a quotient of 60.000004 gives 60 frames, not
    // 61.
    const int frames = static_cast<int>(std::ceil(seconds / frameTime - 1e-4f));
    Step(frames, frameTime);
}

bool EngineHarness::AdvanceUntil(const std::function<bool()>& condition, float maxSeconds, float frameTime) {
    const int frames = static_cast<int>(std::ceil(maxSeconds / frameTime));
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        engine->Step(frameTime);
    }
    // One more check, since the last frame may have fulfilled the condition.
    return condition();
}

void EngineHarness::Tap(engine::Vector2 point) {
    engine::Input::QueuePress(point);
    engine::Input::QueueRelease(point);
}

} // namespace rrtest
