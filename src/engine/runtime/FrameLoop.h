#pragma once
// The two ways to drive the engine's frames: headless at a fixed frame time as fast as the CPU
// allows, or in a window on the real clock at the target frame rate.
#include <filesystem>
#include <functional>

namespace engine {

class Engine;
class Window;

struct RunSummary {
    long long frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    double FramesPerSecond() const { return wallSeconds > 0.0 ? frames / wallSeconds : 0.0; }
};

class FrameLoop {
public:
    static constexpr float HeadlessFrameTime = 1.0f / 60.0f;

    // Steps until `seconds` of unscaled time have been simulated or the game asks to quit.
    static RunSummary RunHeadless(Engine& engine, double seconds, float frameTime = HeadlessFrameTime);
    // Runs until the window closes, the game quits, or `seconds` pass (0: no limit). Pausing
    // (minimising) and focus changes reach the game; leaving flushes the store. A fixedFrameTime
    // above 0 steps every frame by that much instead of the real clock (recording and replaying
    // do, so a run recorded in the window replays exactly headless). `afterFirstFrame` runs once
    // the first frame is on screen: work the first picture does not need (opening the sound
    // device, which loads its library and starts the sound renders) waits for it.
    static RunSummary RunWindowed(Engine& engine, Window& window, double seconds = 0.0, float fixedFrameTime = 0.0f,
                                  const std::function<void()>& afterFirstFrame = {});
    // Steps RunWindowed's first frame ahead (Engine::StepAhead), as RunWindowed would step it,
    // for a window of windowWidth x windowHeight pixels, and reports that window's logical size to
    // Screen. Run it where the scene was built, before the window reports: the window's opening
    // takes far longer than the scene build, and its first frame then only has to be drawn.
    static void StepFirstFrameAhead(Engine& engine, int windowWidth, int windowHeight, float fixedFrameTime = 0.0f);
    // Simulates `at` seconds headless, then renders one frame offscreen to a PNG.
    static bool Screenshot(Engine& engine, const std::filesystem::path& file, double at, int width = 1280,
                           int height = 720);
};

} // namespace engine
