#pragma once
// The calendar clock, for what the game keeps as dates (gift times, the review schedule). Run
// timers use Time; only dates come from here. Tests set the clock instead of waiting.
#include <chrono>
#include <optional>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Test hook: a fixed "now" (nullopt returns to the system clock).
    static void Set(std::optional<TimePoint> fixed);
    // Test hook: moves a fixed clock on (the system clock is fixed at its current time first).
    static void Advance(std::chrono::system_clock::duration by);

private:
    static std::optional<TimePoint> fixedNow;
};

} // namespace engine
