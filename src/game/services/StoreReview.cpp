/*
 * Asks the store for an in-app review, limited by a total count and a minimum number of days
 * between requests. TryRequest checks both limits in the key-value store and records a request
 * only if Request could start it; a routine then launches the flow once its task completes.
 */
#include "game/services/StoreReview.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/platform/ReviewService.h"
#include "engine/core/WallClock.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace Korvan {
namespace {

constexpr std::int64_t TicksPerSecond = 10'000'000;
// Ticks from 1 January of year 1 to 1 January 1970.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

// The whole text must be one number that fits: "12x", an empty text or an overflowing value all
// give false.
bool ParseTicks(const std::string& text, std::int64_t& ticks) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    return error == std::errc() && end == text.data() + text.size();
}

engine::Routine LaunchWhenReady(std::shared_ptr<const engine::ReviewService::Task> task, engine::ReviewService* service) {
    // The predicate holds a plain pointer (the frame keeps `task` alive): GCC 12 destroys a
    // shared_ptr captured in a co_await's temporary one time too many.
    const engine::ReviewService::Task* pending = task.get();
    co_await engine::WaitUntil([pending] { return pending->IsComplete(); });
    // Counted already; the store decides whether anything shows, and does not tell us.
    if (!task->IsSuccessful()) co_return;
    service->LaunchReviewFlow(task->GetResult());
}

} // namespace

std::int64_t StoreReview::UtcNowTicks() {
    // One second after the start of 1970 gives 621,355,968,010,000,000.
    return UnixEpochTicks + static_cast<std::int64_t>(engine::WallClock::Now()) * TicksPerSecond;
}

bool StoreReview::TryRequest(engine::Component& host) {
    engine::KeyValueStore& store = host.GetEngine().Store();
    if (store.GetInt(CountKey, 0) >= MaxRequests) return false;
    std::int64_t last = 0;
    // With no readable date the waiting time is skipped, and only the count limits the request.
    if (ParseTicks(store.GetString(LastKey, ""), last)) {
        // A day is 864,000,000,000 ticks, so that difference gives 1.0.
        const double days = static_cast<double>(UtcNowTicks() - last) / static_cast<double>(TicksPerSecond) / 86400.0;
        if (days < DaysBetweenRequests) return false;
    }
    if (!Request(host)) return false;
    store.SetInt(CountKey, store.GetInt(CountKey, 0) + 1);
    store.SetString(LastKey, std::to_string(UtcNowTicks()));
    store.Flush();
    return true;
}

bool StoreReview::Request(engine::Component& host) {
    try {
        engine::ReviewService& service = host.GetEngine().Review();
        auto task = service.RequestReviewFlow();
        host.StartRoutine(LaunchWhenReady(std::move(task), &service));
        return true;
    } catch (const std::exception& e) {
        // An exception while starting becomes false, so TryRequest leaves the count and date
        // unchanged.
        engine::Log::Warning(std::string("[StoreReview] Play In-App Review unavailable: ") + e.what());
        return false;
    }
}

} // namespace Korvan
