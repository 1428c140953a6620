/*
 * Moves one shared clock on by a frame: the delta is floored at 0, then scaled, and both lengths
 * join their totals.
 */
#include "engine/core/Time.h"

namespace engine {

Time::State Time::state{};

// Also returns the time scale to 1.
void Time::Reset() { state = State{}; }

void Time::Advance(float unscaledDelta, double realtimeNow) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    state.unscaledDeltaTime = unscaledDelta;
    state.deltaTime = unscaledDelta * state.timeScale;
    state.unscaledTime += unscaledDelta;
    state.time += static_cast<double>(state.deltaTime);
    state.realtime = realtimeNow;
    ++state.frameCount;
}

} // namespace engine
