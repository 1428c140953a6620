#pragma once
// Repeating props (trees, poles): scattered around the start, and each one that falls 15 units
// behind the camera is put ahead of it again at a random distance and height.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace Korvan {

class ObjectRepeater : public engine::Component {
public:
    // Distance behind the camera at which a prop is moved ahead.
    static constexpr float BehindDistance = 15.0f;

    std::vector<engine::SceneObject*> objects; // children of this object's parent space (borrowed)
    // Scene data (set by the scene builder), local units: how far ahead of the camera a prop is
    // placed (drawn between the two), and its height.
    float minDist = 0.0f, maxDist = 0.0f, minYOffset = 0.0f, maxYOffset = 0.0f;

    // Back to x = 0 and scattered again (when the world mover is reset).
    void ResetPosition();

protected:
    void Start() override;
    void Update() override;

private:
    void Scatter();
};

} // namespace Korvan
