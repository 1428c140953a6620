#pragma once
// Re-scatters repeating props ahead of the camera; filled by later work.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace Korvan {

class ObjectRepeater : public engine::Component {
public:
    std::vector<engine::SceneObject*> objects;
    float minDist = 0.0f, maxDist = 0.0f, minYOffset = 0.0f, maxYOffset = 0.0f;

    void ResetPosition() {}
};

} // namespace Korvan
