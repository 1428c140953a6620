#pragma once
// Bobs its object's local y between minY and maxY, `speed` units per second of game time.
#include "engine/core/Component.h"

namespace Korvan {

class UpAndDown : public engine::Component {
public:
    // Scene data (set by the scene builder): local y swings between minY and maxY (local units)
    // and back, speed units per second of game time.
    float speed = 1.0f;
    float minY = 0.0f;
    float maxY = 1.0f;

protected:
    void Update() override;
};

} // namespace Korvan
