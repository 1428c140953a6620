/*
 * Places the layer from positions captured at start rather than by adding up frame steps, so
 * rounding does not build up; without a mover it stays where it is.
 */
#include "game/scenery/BackgroundLayer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace Korvan {
namespace {
float CameraZ() { return engine::Camera::main ? engine::Camera::main->Object().Position().z : 0.0f; }
} // namespace

void BackgroundLayer::Start() {
    zoomOffset = CameraZ();
    if (mover) camOffset = mover->Position();
    offset = Object().LocalPosition();
    originalY = camOffset.y;
}

void BackgroundLayer::LateUpdate() {
    if (!mover) return;
    // The camera is only looked at by the layers that zoom.
    const float cameraZ = bgTrees || zoomEffectOn ? CameraZ() : 0.0f;
    // At camera z -9 or further back nothing changes; at -7 the reference drops by 1, which lowers
    // the layer by parallaxFactor.
    if (bgTrees) camOffset.y = std::min(originalY + (cameraZ + 9.0f) * -0.5f, originalY);
    const engine::Vector3 m = mover->Position();
    engine::Vector3 p;
    p.x = startingOffset.x + offset.x - (m.x - camOffset.x) * parallaxFactor;
    p.y = startingOffset.y + offset.y - (m.y - camOffset.y) * parallaxFactor;
    p.z = startingOffset.z + offset.z - parallaxFactor * (m.z - camOffset.z);
    if (zoomEffectOn) {
        const float f = parallaxFactor + 0.1f;
        // Replaces the parallax depth above: with a factor of 0.4, f is 0.5 and one unit of camera
        // z moves the layer by -5.
        p.z = offset.z + (cameraZ - zoomOffset) * f * f * -20.0f;
    }
    Object().SetLocalPosition(p);
}

} // namespace Korvan
