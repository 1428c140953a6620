#pragma once
// A parallax layer: it follows the world mover (the scenery root that travels with the train)
// backwards at `parallaxFactor` of its speed, so far layers drift slowly and near ones rush by.
// Optionally it sinks as the camera zooms in (the trees) or slides in depth with the zoom.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

namespace Korvan {

class BackgroundLayer : public engine::Component {
public:
    // Scene data (set by the scene builder): the scenery root it drifts against, a fixed shift
    // (world units), the share of the root's movement it moves back by (0 none, 1 all), whether
    // it moves in depth with the camera's zoom, and whether it sinks as the camera comes closer
    // (the trees behind). The shipped scene sets the root and the factor only.
    engine::SceneObject* mover = nullptr;
    engine::Vector3 startingOffset{};
    float parallaxFactor = 0.5f;
    bool zoomEffectOn = false;
    bool bgTrees = false;
    // Taken at start, here only (world units): its own local position, the root's position, the
    // root's height, and the camera's z.
    engine::Vector3 offset{};
    engine::Vector3 camOffset{};
    float originalY = 0.0f;
    float zoomOffset = 0.0f;

protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace Korvan
