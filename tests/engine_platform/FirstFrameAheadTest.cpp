// The window's first frame is stepped on the scene build's thread while the window opens, and
// drawn as RunWindowed's first frame: simulated once, built again only if the window came out
// another size than it was asked for. On SDL's dummy video driver: no display is needed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/store/MemoryStore.h"

namespace engine {
namespace {

struct Counts {
    int starts = 0, updates = 0, lateUpdates = 0, builds = 0;
    int screenWidthAtUpdate = 0;
};

class Counter : public Component {
public:
    explicit Counter(Counts& sink) : counts(sink) {}
    Counts& counts;

protected:
    void Start() override { ++counts.starts; }
    void Update() override {
        ++counts.updates;
        counts.screenWidthAtUpdate = Screen::Width();
    }
    void LateUpdate() override { ++counts.lateUpdates; }
};

class FirstFrameAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::Reset();
        engine = std::make_unique<Engine>(Engine::Options{.headless = false}, store, settings);
        engine->LoadScene([this](Scene& scene) {
            scene.CreateObject("Camera").AddComponent<Camera>();
            scene.CreateObject("Counter").AddComponent<Counter>(counts);
            engine->Render().AddScreenPass([this](DrawList& list) {
                ++counts.builds;
                list.AddScreenRect({0, 0}, {100, 100}, Color::White());
            });
        });
    }
    void TearDown() override {
        engine.reset();
        Screen::Reset();
    }
    // Opens a window of this size the way the game does (reporting once stepped ahead) and
    // runs one fixed frame in it.
    bool RunFirstFrame(int width, int height) {
        window = Window::Open("test", width, height, false);
        if (!window) return false;
        window->ReportToScreen();
        FrameLoop::RunWindowed(*engine, *window, FrameLoop::HeadlessFrameTime, FrameLoop::HeadlessFrameTime);
        return true;
    }

    MemoryStore store;
    Settings settings;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Window> window;
    Counts counts;
};

TEST_F(FirstFrameAheadTest, TheFrameSteppedAheadIsSimulatedOnceAndDrawnAsBuilt) {
    FrameLoop::StepFirstFrameAhead(*engine, 1280, 720, FrameLoop::HeadlessFrameTime);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_EQ(counts.starts, 1);
    EXPECT_EQ(counts.updates, 1);
    EXPECT_EQ(counts.lateUpdates, 1);
    EXPECT_EQ(counts.builds, 1);
    EXPECT_EQ(Time::FrameCount(), 1);
    // A second call before the frame is drawn steps nothing.
    FrameLoop::StepFirstFrameAhead(*engine, 1280, 720, FrameLoop::HeadlessFrameTime);
    EXPECT_EQ(counts.updates, 1);

    if (!RunFirstFrame(1280, 720)) GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_EQ(counts.updates, 1);
    EXPECT_EQ(counts.builds, 1);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), FrameLoop::HeadlessFrameTime);
    EXPECT_GT(window->DrawnBatchCount(), 0);

    // Frames after it step as ever.
    FrameLoop::RunWindowed(*engine, *window, 2 * FrameLoop::HeadlessFrameTime, FrameLoop::HeadlessFrameTime);
    EXPECT_EQ(counts.updates, 3);
    EXPECT_EQ(counts.builds, 3);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(FirstFrameAheadTest, AWindowOfAnotherShapeGetsTheFrameBuiltAgainAtItsSize) {
    FrameLoop::StepFirstFrameAhead(*engine, 1280, 720, FrameLoop::HeadlessFrameTime);
    EXPECT_EQ(counts.screenWidthAtUpdate, 1280);
    // 640x400 is 16:10, so 1280x800 logical pixels.
    if (!RunFirstFrame(640, 400)) GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_EQ(Screen::Height(), 800);
    EXPECT_EQ(counts.updates, 1);
    EXPECT_EQ(counts.builds, 2);
    EXPECT_EQ(engine->Render().LastFrame().view.targetSize.y, 800.0f);
}

} // namespace
} // namespace engine
