#pragma once
// A headless engine for the interface suites, with helpers to build a canvas and poke it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

inline constexpr float Frame = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        engine = std::make_unique<Engine>(Engine::Options{.headless = true}, store, settings);
    }
    void TearDown() override {
        engine.reset();
        Screen::SetSize(1280, 720);
    }

    // A scene with one 1280 x 720 canvas; the builder fills it.
    void Load(const std::function<void(SceneObject& canvas)>& builder) {
        engine->LoadScene([=, this](Scene& scene) {
            canvas = UiFactory::CreateCanvas(scene, "Canvas");
            if (builder) builder(canvas->Object());
        });
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(Frame);
    }
    // Press and release at a screen point, both seen by the next frame.
    void Tap(Vector2 point) {
        Input::QueuePress(point);
        Input::QueueRelease(point);
        Step();
    }
    UiSystem& Ui() { return engine->Ui(); }

    MemoryStore store;
    Settings settings;
    std::unique_ptr<Engine> engine;
    Canvas* canvas = nullptr;
};

inline int Channel(std::uint32_t rgba, int index) { return static_cast<int>((rgba >> (24 - 8 * index)) & 0xFFu); }

} // namespace engine::testing
