#pragma once
// The Part's bounce: 0 up to `length` and back with period 2 * length (floored modulo). A length
// that is not positive (equal bounds) gives 0, so the value stays at the lower bound.
#include <cmath>

namespace Korvan {

inline float PingPongValue(float x, float length) {
    if (!(length > 0.0f) || !std::isfinite(x)) return 0.0f;
    const float period = 2.0f * length;
    float r = x - period * std::floor(x / period);
    r = r < 0.0f ? 0.0f : (r > period ? period : r);
    return length - std::fabs(r - length);
}

} // namespace Korvan
