#pragma once
// The calendar clock, for what must survive across launches (saved timestamps, offer schedules,
// gift timers). Frame timing never uses it: that is Time's job.
//
// Normally the system's. A recorded or replayed run pins it to the recording's start plus the
// engine's real-time clock (the simulated clock headless), so a replay writes the same
// timestamps as the run it repeats. Tests may instead set a fixed "now" and move it.
//
//   const auto now = engine::WallClock::UtcNow();
//   store.SetString("lastOffer", std::to_string(engine::WallClock::ToTicks(now)));
//   double days = engine::WallClock::DaysBetween(engine::WallClock::FromTicks(saved), now);
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Seconds since the epoch.
    static std::time_t Now();
    // The same with sub-second precision.
    static TimePoint UtcNow();
    // From now on Now() is start + Time::RealtimeExact().
    static void Pin(std::time_t start);
    static void Unpin();
    static bool Pinned();
    // Test hook: a fixed time instead of the clock (nullopt restores it); wins over a pin.
    static void SetOverride(std::optional<TimePoint> now);

    // Ticks: 100-nanosecond intervals since 0001-01-01 00:00 UTC, the form some saved keys use.
    static std::int64_t ToTicks(TimePoint time);
    static TimePoint FromTicks(std::int64_t ticks);
    // A whole decimal number of ticks ("638712345678901234"), or nothing for any other text.
    static std::optional<std::int64_t> ParseTicks(std::string_view text);
    static double DaysBetween(TimePoint from, TimePoint to);
};

} // namespace engine
