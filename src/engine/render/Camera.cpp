#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"

namespace engine {

Projection Camera::ProjectionFor(float targetWidth, float targetHeight) const {
    return Projection::For(Object().Position(), fieldOfView, targetWidth, targetHeight);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ProjectionFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())).ToScreen(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ProjectionFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())).ToWorld(screen);
}

Vector2 Camera::ViewSizeAt(float distance) const {
    const float height = 2.0f * distance * std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    return {height * aspect, height};
}

void Camera::Awake() { main = this; }

void Camera::OnDestroy() {
    if (main == this) main = nullptr;
}

} // namespace engine
