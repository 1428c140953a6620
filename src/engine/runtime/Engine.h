#pragma once
// The engine: one scene, its subsystems, and the frame. One Engine exists at a time; game code
// reaches it through Engine::Current() (or Component::GetEngine()).
//
// One frame (Step), in this order:
//   1  Time advances (scaled by the time scale, unscaled, frame count)
//   2  input: touches that began this frame, pointer state, typed text, focus changes (sent to
//      the scene as application focus events); then the user interface
//      routes them (button clicks, drags); every touch still reaches Input::Touches(), unless
//      a modal canvas (an advert, a platform dialog) holds the frame's input back
//   3  Start for components that have not started yet
//   4  Update of every enabled component, in scene order; then web requests in flight move on
//   5  due timed invocations, then routines that are due to resume; then the platform services
//      (adverts, review, store links) deliver their events
//   6  animation state advance and skeleton pose; animation events are delivered here
//   7  physics step (fixed rate inside the frame)
//   8  LateUpdate of every enabled component
//   9  render (skipped headless) and audio parameters pushed to the backend
//  10  objects and components destroyed this frame are removed
//  11  the store flushes if anything changed this frame
//  12  a requested scene reload is applied (destroy everything, build again)
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/Scene.h"

namespace engine {

class KeyValueStore;
class Settings;
class PhysicsWorld;
class AnimationSystem;
class RenderSystem;
class UiSystem;
class AudioEngine;
class AnalyticsService;
class AppUpdateService;
class WebClient;
class AdvertService;
class ReviewService;
class StoreOpener;

// Wall time spent in each part of the frame, summed over the frames stepped while profiling
// is on (benchmarks read it; off, the frame reads no clock).
struct StepProfile {
    enum Part { Start, Update, Routines, Animation, Physics, LateUpdate, UiRouting, StoreFlush, Other, PartCount };
    static const char* Name(int part);
    std::array<double, PartCount> seconds{};
    long long frames = 0;
    double Total() const;
};

class Engine {
public:
    struct Options {
        bool headless = true;
        std::uint32_t seed = 1;
        // Where platform services keep their files (the analytics log, remote configuration,
        // what the update service answers); empty keeps everything in memory, as tests want.
        std::filesystem::path serviceFolder;
    };

    // The store and settings are borrowed and must outlive the engine.
    Engine(Options options, KeyValueStore& store, const Settings& settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; there is exactly one while a game or test runs.
    static Engine& Current();
    static bool HasCurrent();

    Scene& GetScene() { return scene; }
    KeyValueStore& Store() { return store; }
    const Settings& GetSettings() const { return settings; }
    bool Headless() const { return options.headless; }
    PhysicsWorld& Physics() { return *physics; }
    AnimationSystem& Animation() { return *animation; }
    RenderSystem& Render() { return *render; }
    UiSystem& Ui() { return *ui; }
    AudioEngine& Audio() { return *audio; }
    AnalyticsService& Analytics() { return *analytics; }
    AppUpdateService& Updates() { return *updates; }
    WebClient& Net() { return *net; }
    // Stand-ins for the mobile platform's services; they outlive scene reloads.
    AdvertService& Adverts() { return *adverts; }
    ReviewService& Review() { return *review; }
    StoreOpener& StoreLinks() { return *storeLinks; }

    // Builds the scene now with this builder and remembers it for reloads.
    void LoadScene(std::function<void(Scene&)> builder);
    // Queued: the scene is torn down and built again after the current frame.
    void RequestReload() { reloadRequested = true; }
    int LoadCount() const { return loadCount; }

    // Runs one frame of unscaledDelta seconds. realtimeNow is the real clock (headless runs pass
    // the simulated clock); a negative value means "the simulated clock".
    void Step(float unscaledDelta, double realtimeNow = -1.0);
    // Runs steps 1 to 8 of the next frame now and builds its picture for a target of width x
    // height, without drawing it; the next Step draws that frame (built again if the window has
    // another size by then) and finishes it, and its own delta is not used. The window's first
    // frame is stepped so on the scene build's thread while the window is still opening.
    // Once until the next Step.
    void StepAhead(float unscaledDelta, double realtimeNow, int width, int height);

    // Application events from the platform: sent to every live component. Pausing also flushes
    // the store so nothing is lost while the game sits in the background.
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    // Times each part of every following frame into Profile(); turning it on clears the sums.
    void SetProfiling(bool on);
    const StepProfile& Profile() const { return profile; }

    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

private:
    class StepTimer;
    // Steps 1 to 8 of the frame.
    void Simulate(float unscaledDelta, double realtimeNow, StepTimer& timer);
    void Reload();

    Options options;
    KeyValueStore& store;
    const Settings& settings;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AnimationSystem> animation;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<AudioEngine> audio;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AppUpdateService> updates;
    std::unique_ptr<WebClient> net;
    std::unique_ptr<AdvertService> adverts;
    std::unique_ptr<ReviewService> review;
    std::unique_ptr<StoreOpener> storeLinks;
    Scene scene; // after the subsystems: torn down first
    std::function<void(Scene&)> builder;
    double simulatedClock = 0.0;
    int loadCount = 0;
    bool reloadRequested = false;
    bool quitRequested = false;
    bool profiling = false;
    bool steppedAhead = false;
    StepProfile profile;
};

} // namespace engine
