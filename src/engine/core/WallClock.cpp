#include "engine/core/WallClock.h"

#include "engine/core/Time.h"

namespace engine {
namespace {
bool pinned = false;
std::time_t pinnedStart = 0;
} // namespace

std::time_t WallClock::Now() {
    if (!pinned) return std::time(nullptr);
    return pinnedStart + static_cast<std::time_t>(Time::RealtimeExact());
}

void WallClock::Pin(std::time_t start) {
    pinned = true;
    pinnedStart = start;
}

void WallClock::Unpin() { pinned = false; }

bool WallClock::Pinned() { return pinned; }

} // namespace engine
