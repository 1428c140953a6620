/*
 * Converts points between world and screen and keeps track of which camera is the main one. The
 * conversions build a new Projection on each call from the object's position and the screen size,
 * so a moved camera or a resize takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // At distance 10 and 60 degrees this is 2 * 10 * tan(30 degrees) = 11.55 units; the clamp
    // stays clear of 180, where the tangent has no bound.
    const float height = 2.0f * distance * std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    return {height * aspect, height};
}

namespace {
// Every awoken camera in awakening order, so losing the main one falls back to the one before.
std::vector<Camera*>& Awoken() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::Awake() {
    Awoken().push_back(this);
    main = this;
}

void Camera::OnDestroy() {
    auto& cameras = Awoken();
    // Destroying a camera that is not main only takes it off the list, so that main can't fall
    // back to it later.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
    if (main == this) main = cameras.empty() ? nullptr : cameras.back();
}

} // namespace engine
