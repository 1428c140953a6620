#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class K>
void SortKeys(std::vector<K>& keys) {
    // A key at a time that is not a number cannot be placed; it is dropped.
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const K& k) { return std::isnan(k.time); }), keys.end());
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// Index of the last key at or before time, for a sorted list of at least two keys whose first
// key is before time and whose last is after it.
template <class K>
std::size_t Segment(const std::vector<K>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return static_cast<std::size_t>(it - keys.begin()) - 1;
}

} // namespace

void Gradient::SetKeys(std::vector<Key> newKeys) {
    SortKeys(newKeys);
    keys = std::move(newKeys);
}

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White();
    if (!(time > keys.front().time)) return keys.front().color; // also a time that is not a number
    if (time >= keys.back().time) return keys.back().color;
    const std::size_t i = Segment(keys, time);
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float span = b.time - a.time;
    return span > 0.0f ? Color::Lerp(a.color, b.color, (time - a.time) / span) : b.color;
}

void ValueCurve::SetKeys(std::vector<Key> newKeys) {
    SortKeys(newKeys);
    keys = std::move(newKeys);
}

float ValueCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const std::size_t i = Segment(keys, time);
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float span = b.time - a.time;
    return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

} // namespace engine
