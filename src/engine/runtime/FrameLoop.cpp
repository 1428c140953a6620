#include "engine/runtime/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

} // namespace

RunSummary FrameLoop::RunHeadless(Engine& engine, double seconds, float frameTime) {
    RunSummary summary;
    const auto start = Clock::now();
    // Count frames rather than summing floats so the frame count is exact.
    const long long frames = static_cast<long long>(seconds / frameTime + 0.5);
    for (long long i = 0; i < frames && !engine.QuitRequested() && !QuitSignal::Received(); ++i) {
        engine.Step(frameTime);
        ++summary.frames;
    }
    summary.simulatedSeconds = summary.frames * static_cast<double>(frameTime);
    summary.wallSeconds = SecondsSince(start);
    engine.Store().Flush();
    return summary;
}

RunSummary FrameLoop::RunWindowed(Engine& engine, Window& window, double seconds, float fixedFrameTime,
                                  const std::function<void()>& afterFirstFrame) {
    RunSummary summary;
    const auto start = Clock::now();
    auto last = start;
    engine.Render().AttachWindow(&window);
    bool paused = false;
    bool textInput = true;
    Clock::time_point nextFrame{};
    while (!engine.QuitRequested() && !QuitSignal::Received()) {
        const Window::Events events = window.PollEvents();
        if (events.quitRequested) break;
        if (events.pauseChanged) {
            paused = events.paused;
            engine.SetPaused(paused);
        }
        // Through input, so a recording holds it at its frame.
        if (events.focusChanged) Input::QueueFocus(events.focused);
        window.SetVSync(Screen::VSyncCount() > 0);
        // The platform keyboard is up only while an input field wants typing.
        if (const bool wanted = engine.Ui().TextInputWanted(); wanted != textInput) {
            textInput = wanted;
            window.SetTextInputActive(wanted);
        }

        const auto now = Clock::now();
        // A long stall (dragging the window, a debugger) must not become one huge step.
        const float delta = fixedFrameTime > 0.0f
                                ? fixedFrameTime
                                : static_cast<float>(std::min(std::chrono::duration<double>(now - last).count(), 0.1));
        last = now;
        if (paused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        engine.Step(delta, fixedFrameTime > 0.0f ? -1.0 : SecondsSince(start));
        ++summary.frames;
        if (summary.frames == 1 && afterFirstFrame) afterFirstFrame();
        summary.simulatedSeconds += delta;
        if (seconds > 0.0 && summary.simulatedSeconds >= seconds) break;

        // Hold the target frame rate by sleeping to the next deadline (never spinning). With
        // vertical sync the present already waits for the display, and a target below the
        // display's rate (a capped machine's 30) is still honoured here; other targets are left to the display. Deadlines advance by
        // whole periods so the rate does not drift; one far behind starts over from now.
        const int target = Screen::TargetFrameRate();
        if (target > 0 && (Screen::VSyncCount() == 0 || target <= 30)) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            nextFrame = nextFrame == Clock::time_point{} ? now + period : nextFrame + period;
            const auto after = Clock::now();
            if (nextFrame < after - period) nextFrame = after;
            std::this_thread::sleep_until(nextFrame);
        } else {
            nextFrame = {};
        }
    }
    engine.Render().AttachWindow(nullptr);
    engine.Store().Flush();
    summary.wallSeconds = SecondsSince(start);
    return summary;
}

void FrameLoop::StepFirstFrameAhead(Engine& engine, int windowWidth, int windowHeight, float fixedFrameTime) {
    const Window::LogicalSize size = Window::LogicalSizeFor(windowWidth, windowHeight, Screen::RequestedWidth());
    Screen::SetSize(size.width, size.height);
    // RunWindowed's first frame: no time has passed on its clock yet.
    engine.StepAhead(fixedFrameTime > 0.0f ? fixedFrameTime : 0.0f, fixedFrameTime > 0.0f ? -1.0 : 0.0, size.width,
                     size.height);
}

bool FrameLoop::Screenshot(Engine& engine, const std::filesystem::path& file, double at, int width, int height) {
    Screen::SetSize(width, height);
    RunHeadless(engine, at);
    const bool ok = engine.Render().RenderToPng(file, width, height);
    if (ok) Log::Info("[Screenshot] wrote " + file.string());
    return ok;
}

} // namespace engine
