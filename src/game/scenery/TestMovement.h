#pragma once
// Moves and sways the train while it arrives; the movement is filled by later work.
#include "engine/core/Component.h"

namespace Korvan {

class TestMovement : public engine::Component {
public:
    float speed = 1.0f;
    bool move = false;
    bool rotate = false;
    float rotationSpeed = 1.0f;
};

} // namespace Korvan
