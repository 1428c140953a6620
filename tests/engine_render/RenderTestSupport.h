/*
 * Gives render tests a headless engine and helpers that read and compare single RGBA8 pixels.
 * SetUp builds the engine, Load fills a scene, and the test then steps the engine or draws through
 * Render. Near splits both colours with Channel and stops at the first one out of tolerance.
 */
#pragma once
// A headless engine with a camera, for the render suites.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/store/MemoryStore.h"

namespace engine::testing {

inline constexpr Color Background = Color::FromBytes(10, 20, 30);

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        engine = std::make_unique<Engine>(Engine::Options{.headless = true}, store, settings);
    }
    void TearDown() override { engine.reset(); }

    // Builds a scene with a camera at cameraPosition, then whatever the builder adds.
    void Load(Vector3 cameraPosition, const std::function<void(Scene&)>& builder) {
        // The builder is copied, but what it captured by reference must still exist when it runs.
        engine->LoadScene([=, this](Scene& scene) {
            SceneObject& object = scene.CreateObject("Camera");
            object.SetPosition(cameraPosition);
            // Set before the builder runs, so the builder may use camera.
            camera = object.AddComponent<Camera>();
            camera->backgroundColor = Background;
            if (builder) builder(scene);
        });
    }

    RenderSystem& Render() { return engine->Render(); }

    // Store and settings are declared before engine, so they are destroyed after it.
    MemoryStore store;
    Settings settings;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
};

// One pixel of an RGBA8 image (rows from the top).
inline std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int width, int x, int y) {
    // An index past the end throws, but an x beyond the width lands in the next row.
    return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
}
// Index 0 is red in the top byte and 3 is alpha in the lowest: index 1 of 0xFF8000FF shifts by 16
// and gives 0x80.
inline int Channel(std::uint32_t rgba, int index) { return static_cast<int>((rgba >> (24 - 8 * index)) & 0xFFu); }

// Each channel within tolerance of the colour.
inline ::testing::AssertionResult Near(std::uint32_t actual, Color expected, int tolerance = 2) {
    const std::uint32_t want = expected.ToRgba8();
    for (int c = 0; c < 4; ++c)
        if (std::abs(Channel(actual, c) - Channel(want, c)) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel %08X, expected %08X (+-%d)", actual, want, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    return ::testing::AssertionSuccess();
}

} // namespace engine::testing
