/*
 * Refills a key's bucket lazily: no timer runs, and Allow works out the tokens earned since the
 * key's last call before it takes one. The table is pruned only when a new key meets a full table,
 * and Prune relies on the mutex Allow already holds.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <vector>

namespace rrserver {

RateLimiter::RateLimiter(double perSecond, double burstValue, std::size_t maxKeysValue)
    : rate(perSecond), burst(std::max(1.0, burstValue)), maxKeys(std::max<std::size_t>(16, maxKeysValue)) {}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    if (rate <= 0.0) return true;
    std::lock_guard lock(mutex);
    auto it = buckets.find(key);
    if (it == buckets.end()) {
        if (buckets.size() >= maxKeys) Prune(now);
        it = buckets.emplace(key, Bucket{burst, now}).first;
    }
    Bucket& bucket = it->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    // With a rate of 2 and a burst of 5, 1 token left and 1.5 seconds gone gives min(5, 1 + 3) =
    // 4, and 3 after this call. A time before the last one adds nothing.
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, elapsed) * rate);
    bucket.last = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::KeyCount() const {
    std::lock_guard lock(mutex);
    return buckets.size();
}

void RateLimiter::Prune(Clock::time_point now) {
    // A bucket that has filled up again holds nothing worth keeping.
    const double refill = burst / rate;
    for (auto it = buckets.begin(); it != buckets.end();) {
        if (std::chrono::duration<double>(now - it->second.last).count() >= refill) it = buckets.erase(it);
        else ++it;
    }
    // Still full of busy keys: the newest comer must not push out everyone's limits, so the
    // oldest half goes.
    if (buckets.size() >= maxKeys) {
        std::vector<std::pair<Clock::time_point, std::string>> ages;
        ages.reserve(buckets.size());
        for (const auto& [key, bucket] : buckets) ages.emplace_back(bucket.last, key);
        // Splits the keys around the median age without a full sort; the first half are the ones
        // used longest ago.
        std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
        for (std::size_t i = 0; i < ages.size() / 2; ++i) buckets.erase(ages[i].second);
    }
}

} // namespace rrserver
