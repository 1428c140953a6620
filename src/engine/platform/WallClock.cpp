/*
 * Gives the system time until Set or Advance stores a fixed one, which then stands still between
 * calls.
 */
#include "engine/platform/WallClock.h"

namespace engine {

std::optional<WallClock::TimePoint> WallClock::fixedNow;

WallClock::TimePoint WallClock::Now() { return fixedNow ? *fixedNow : std::chrono::system_clock::now(); }

void WallClock::Set(std::optional<TimePoint> fixed) { fixedNow = fixed; }

void WallClock::Advance(std::chrono::system_clock::duration by) { fixedNow = Now() + by; }

} // namespace engine
