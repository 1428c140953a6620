#pragma once
// Routines: C++20 coroutines that resume on later frames, started by a component with
// StartRoutine and driven by the scene in step 5 of the frame.
//
//   Routine Flash() {
//       co_await WaitForSeconds(0.5f);      // scaled time: stands still at time scale 0
//       co_await WaitForRealSeconds(1.0f);  // unscaled time
//       co_await NextFrame();
//       co_await WaitUntil([this] { return ready; });
//       co_await OtherRoutine();            // runs to its end first
//   }
//
// A routine runs synchronously inside StartRoutine until its first wait. Stopping a routine
// destroys its frame, so its locals (and whatever they own) are released at once.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

class Routine;

struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, Condition, Child };
    Kind kind = Kind::None;
    double until = 0.0;              // ScaledTime / RealTime: resume when the clock reaches it
    int afterFrame = 0;              // NextFrame: resume in a frame later than this one
    std::function<bool()> condition; // Condition
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child; // set while awaiting a nested routine
        bool failed = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept; // logs and ends the routine
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine inside another runs the inner one to its end before the outer goes on.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(std::coroutine_handle<promise_type> outer) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Awaitables. Each writes what it waits for into the suspended routine's promise.
struct WaitForSeconds {
    explicit WaitForSeconds(float secondsValue) : seconds(secondsValue) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForRealSeconds {
    explicit WaitForRealSeconds(float secondsValue) : seconds(secondsValue) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> conditionValue) : condition(std::move(conditionValue)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
