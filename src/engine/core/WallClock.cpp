/*
 * Gives the current calendar time and converts time points to and from ticks. UtcNow chooses
 * between override, pin and system clock on each call, and Now is built on it, so both follow the
 * same source.
 */
#include "engine/core/WallClock.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Time.h"

namespace engine {
namespace {

bool pinned = false;
std::time_t pinnedStart = 0;
std::optional<WallClock::TimePoint> overrideNow;
// Ticks at the Unix epoch.
constexpr std::int64_t EpochTicks = 621355968000000000LL;

} // namespace

std::time_t WallClock::Now() { return std::chrono::system_clock::to_time_t(UtcNow()); }

WallClock::TimePoint WallClock::UtcNow() {
    // Tested before the pin, which it leaves untouched, so clearing the override brings a pinned
    // clock back.
    if (overrideNow) return *overrideNow;
    if (!pinned) return std::chrono::system_clock::now();
    // Pinned at 1000 with a realtime of 2.5, this gives 1002.5 seconds; it stands still between
    // two calls of Time::Advance.
    return std::chrono::system_clock::from_time_t(pinnedStart) +
           std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(Time::RealtimeExact()));
}

void WallClock::Pin(std::time_t start) {
    pinned = true;
    pinnedStart = start;
}

void WallClock::Unpin() { pinned = false; }

bool WallClock::Pinned() { return pinned; }

void WallClock::SetOverride(std::optional<TimePoint> now) { overrideNow = now; }

std::int64_t WallClock::ToTicks(TimePoint time) {
    const auto hundredNs = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
        time.time_since_epoch());
    return EpochTicks + hundredNs.count();
}

WallClock::TimePoint WallClock::FromTicks(std::int64_t ticks) {
    // The system clock counts nanoseconds in 64 bits (about 292 years either side of 1970), so
    // far-off dates are held at 200 years from the epoch rather than wrapping.
    constexpr std::int64_t Limit = 200LL * 365 * 86400 * 10000000;
    // Negative ticks become 0 first, so the subtraction cannot overflow. Ticks of 0 then lie far
    // below -Limit and come out as the -Limit end.
    const std::int64_t offset = std::clamp(std::max<std::int64_t>(ticks, 0) - EpochTicks, -Limit, Limit);
    const std::chrono::duration<std::int64_t, std::ratio<1, 10000000>> sinceEpoch(offset);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceEpoch));
}

std::optional<std::int64_t> WallClock::ParseTicks(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" fails on the end check; a
    // number too large for 64 bits fails on the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Years 1 to 9999, as a calendar date can be.
    if (value < 0 || value > 3155378975999999999LL) return std::nullopt;
    return value;
}

double WallClock::DaysBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double, std::ratio<86400>>(to - from).count();
}

} // namespace engine
