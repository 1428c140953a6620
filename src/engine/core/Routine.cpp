/*
 * Records in a suspended routine's promise what it is waiting for. Each await_suspend returns
 * nothing, so control goes straight back to whoever resumed the routine, and the stored record
 * decides when it may go on. Clocks and the frame count are read at the moment of suspension.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        // Rethrows the exception in flight to learn its type; both handlers swallow it, so it does
        // not reach the resumer.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] stopped by an unknown exception");
    }
}

void Routine::await_suspend(std::coroutine_handle<promise_type> outer) noexcept {
    // The outer frame takes ownership of the inner one; the scheduler runs the inner first.
    outer.promise().child = Release();
    outer.promise().wait = RoutineWait{RoutineWait::Kind::Child};
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    // Stores a deadline, not a countdown: 0.5 seconds awaited at time 10.0 gives 10.5.
    h.promise().wait = RoutineWait{RoutineWait::Kind::ScaledTime, Time::CurrentTimeExact() + seconds};
}

void WaitForRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait{RoutineWait::Kind::RealTime, Time::UnscaledTimeExact() + seconds};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineWait wait{RoutineWait::Kind::NextFrame};
    // Suspended in frame 7, the routine may resume in frame 8 at the earliest.
    wait.afterFrame = Time::FrameCount();
    h.promise().wait = std::move(wait);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineWait wait{RoutineWait::Kind::Condition};
    wait.condition = std::move(condition);
    h.promise().wait = std::move(wait);
}

} // namespace engine
