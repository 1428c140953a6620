/*
 * Copies the main camera's rotation each frame and keeps the last one while there is none.
 */
#include "game/scenery/LockRotation.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace Korvan {

void LockRotation::Update() {
    if (const engine::Camera* camera = engine::Camera::main) Object().SetEulerAngles(camera->Object().EulerAngles());
}

} // namespace Korvan
