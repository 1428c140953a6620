#pragma once
// Asks the store for its in-app review card: at most MaxRequests times per installation and at
// least DaysBetweenRequests apart, counted in two keys of the key-value store.
#include <cstdint>
#include <string>

namespace engine {
class Component;
}

namespace Korvan {

class StoreReview {
public:
    static constexpr const char* CountKey = "StoreReviewCount";
    // UTC time of the last request, as ticks (100 ns since 1 January of year 1) in decimal.
    static constexpr const char* LastKey = "StoreReviewLast";
    static constexpr int MaxRequests = 3;
    static constexpr int DaysBetweenRequests = 60;

    // True when a review request was started; host runs the routine that waits for it.
    static bool TryRequest(engine::Component& host);
    // Starts the review flow without looking at the limits; false when the service failed.
    static bool Request(engine::Component& host);

    // The wall clock's UTC now as ticks.
    static std::int64_t UtcNowTicks();
};

} // namespace Korvan
