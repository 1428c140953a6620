#pragma once
// Token buckets by key (a player id, an address): each key may make `burst` requests at once
// and then `perSecond` more each second. A rate of 0 switches the limit off. Idle buckets are
// forgotten once there are many, so a flood of made-up ids cannot grow the table without end.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rrserver {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst, std::size_t maxKeys = 100000);

    // Takes one token for the key; false when it has none left.
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());
    bool Enabled() const { return rate > 0.0; }
    std::size_t KeyCount() const;

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void Prune(Clock::time_point now);

    double rate;
    double burst;
    std::size_t maxKeys;
    mutable std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

} // namespace rrserver
