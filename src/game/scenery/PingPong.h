#pragma once
// Pulses its object's uniform scale between minSize and maxSize on unscaled time, so it keeps
// pulsing while the game is paused or slowed.
#include "engine/core/Component.h"

namespace Korvan {

class PingPong : public engine::Component {
public:
    // Scene data (set by the scene builder): the scale swings between minSize and maxSize (times
    // its size) and back, speed scale units per second of real time.
    float speed = 1.0f;
    float minSize = 1.0f;
    float maxSize = 1.2f;

protected:
    void Update() override;
};

} // namespace Korvan
