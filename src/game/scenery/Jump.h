#pragma once
// A tiny hop of its object's local y, with a random phase per object.
#include "engine/core/Component.h"

namespace Korvan {

class Jump : public engine::Component {
public:
    float y = 0.0f;          // start height, taken at creation
    float randomTime = 0.0f; // phase, drawn at creation

protected:
    void Awake() override;
    void Update() override;
};

} // namespace Korvan
