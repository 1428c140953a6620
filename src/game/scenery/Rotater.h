#pragma once
// Spins its object: `speed` degrees per second of game time about x, y and z.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Korvan {

class Rotater : public engine::Component {
public:
    // Degrees per second of game time about each axis; scene data (set by the scene builder).
    engine::Vector3 speed{0.0f, 0.0f, 90.0f};

protected:
    void Update() override;
};

} // namespace Korvan
