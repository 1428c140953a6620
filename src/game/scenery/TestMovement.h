#pragma once
// Moves an object along +x (10 units per second times `speed`) and sways it about the depth
// axis towards a target angle that changes every 8 to 19 s. The train's arrival uses it.
#include "engine/core/Component.h"

namespace Korvan {

class TestMovement : public engine::Component {
public:
    // Scene data (set by the scene builder): moving right at 10 x speed world units a second of
    // game time, and swaying about upright. SceneManager enables and disables the component.
    float speed = 1.0f;
    bool move = false;
    bool rotate = false;
    // The sway, written here only: when the next target is drawn (seconds of game time), the
    // target (degrees) and how fast it is reached (tenths of the gap a second).
    double nextRotationTime = 0.0;
    float targetRotation = 0.0f;
    float rotationSpeed = 1.0f;

protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace Korvan
