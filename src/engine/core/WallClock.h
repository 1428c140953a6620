#pragma once
// The calendar clock (seconds since the epoch) for saved timestamps. Normally the system's; a
// recorded or replayed run pins it to the recording's start plus the engine's real-time clock
// (the simulated clock headless), so a replay writes the same timestamps as the run it repeats.
#include <ctime>

namespace engine {

class WallClock {
public:
    static std::time_t Now();
    // From now on Now() is start + Time::RealtimeExact().
    static void Pin(std::time_t start);
    static void Unpin();
    static bool Pinned();
};

} // namespace engine
