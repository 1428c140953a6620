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
    engine::SceneObject* mover = nullptr;
    engine::Vector3 offset{};
    engine::Vector3 camOffset{};
    engine::Vector3 startingOffset{};
    float originalY = 0.0f;
    float parallaxFactor = 0.5f;
    bool zoomEffectOn = false;
    bool bgTrees = false;
    float zoomOffset = 0.0f;

protected:
    void Start() override;
    void LateUpdate() override;
};

} // namespace Korvan
