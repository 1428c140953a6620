#include "testing/Harness.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scene/GameScene.h"

namespace rrtest {

Harness::Harness(std::uint32_t randomSeed) : seed(randomSeed) {
    engine::Resources::ConfigureSearchRoots("");
    engine::Device::OverrideSystemLanguage("English");
}

Harness::~Harness() { Shutdown(); }

void Harness::Boot() { Boot(Korvan::BuildGameScene); }

void Harness::Boot(std::function<void(engine::Scene&)> builder) {
    Shutdown();
    engine::Screen::Reset();
    engine::Screen::SetSize(ScreenWidth, ScreenHeight);
    engine = std::make_unique<engine::Engine>(engine::Engine::Options{.headless = true, .seed = seed}, store, settings);
    engine->LoadScene(std::move(builder));
}

void Harness::Shutdown() { engine.reset(); }

void Harness::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) engine->Step(frameTime);
}

void Harness::Advance(float seconds, float frameTime) {
    const int frames = static_cast<int>(std::ceil(seconds / frameTime - 1e-4f));
    Step(frames, frameTime);
}

bool Harness::AdvanceUntil(const std::function<bool()>& condition, float maxSeconds, float frameTime) {
    const int frames = static_cast<int>(std::ceil(maxSeconds / frameTime));
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        engine->Step(frameTime);
    }
    return condition();
}

void Harness::SetPlayerRecord(const std::string& json) {
    store.SetString(Korvan::SaveLoadManager::ResetStringKey, Korvan::SaveLoadManager::resetString);
    store.SetString(Korvan::SaveLoadManager::PlayerDataKey, json);
}

void Harness::Tap(engine::Vector2 point) {
    engine::Input::QueuePress(point);
    engine::Input::QueueRelease(point);
}

} // namespace rrtest
