#pragma once
// Stand-in for the fighter until the fight core lands: a figure that dashes towards the half
// of the screen that was tapped and springs back.
#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace Korvan {

class PlaceholderFighter : public engine::Component {
public:
    engine::SpriteRenderer* body = nullptr;
    float dashDistance = 1.2f;
    float returnSpeed = 4.0f;
    int strikes = 0;

protected:
    void Update() override;

private:
    float offset = 0.0f;
};

} // namespace Korvan
