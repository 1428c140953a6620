#pragma once
// Values that change over a parameter (usually 0..1): a colour gradient and a float curve, both
// made of keys and read by linear interpolation between neighbouring keys. Outside the keys the
// first or last key holds; with no key a gradient is white and a curve is 0. Keys may be given
// in any order; they are sorted when set.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Gradient {
public:
    struct Key {
        float time = 0.0f;
        Color color;
    };

    Gradient() = default;
    explicit Gradient(std::vector<Key> initial) { SetKeys(std::move(initial)); }
    void SetKeys(std::vector<Key> keys);
    const std::vector<Key>& Keys() const { return keys; }
    Color Evaluate(float time) const;

private:
    std::vector<Key> keys;
};

class ValueCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    ValueCurve() = default;
    explicit ValueCurve(std::vector<Key> initial) { SetKeys(std::move(initial)); }
    void SetKeys(std::vector<Key> keys);
    const std::vector<Key>& Keys() const { return keys; }
    float Evaluate(float time) const;

private:
    std::vector<Key> keys;
};

} // namespace engine
