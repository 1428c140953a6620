#pragma once
// Perspective camera looking down +z from its object's position; the world sits around z = 0
// and the game moves the camera between z = -10 and z = -5 to zoom.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Projection.h"

namespace engine {

class Camera : public Component {
public:
    // The camera the frame is drawn through: the last one awoken. When it is destroyed the one
    // awoken before it (still alive) takes over; nullptr when there is none.
    static inline Camera* main = nullptr;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    Color backgroundColor = Color::FromBytes(20, 24, 40);

    // World point to window pixels (y up from the bottom); z of the result is the distance in
    // front of the camera (negative: behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Window pixels plus a distance in front of the camera to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Size in world units of the view at a given distance in front of the camera.
    Vector2 ViewSizeAt(float distance) const;
    // The projection onto a target of another size in pixels (offscreen renders).
    Projection ProjectionFor(float targetWidth, float targetHeight) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace engine
