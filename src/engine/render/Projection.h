#pragma once
// Perspective projection shared by the camera (window pixels) and the backend (any target size):
// an eye looking down +z with a vertical field of view. Screen pixels have y up from the bottom.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Projection {
    Vector3 eye;
    float focal = 1.0f; // pixels per world unit at distance 1
    Vector2 centre;     // pixel the view axis goes through

    static Projection For(Vector3 eye, float fieldOfViewDegrees, float targetWidth, float targetHeight);

    // z of the result is the distance in front of the eye (negative: behind it).
    Vector3 ToScreen(Vector3 world) const {
        const float distance = world.z - eye.z;
        if (distance == 0.0f) return {centre.x, centre.y, 0.0f};
        const float scale = focal / distance;
        return {centre.x + (world.x - eye.x) * scale, centre.y + (world.y - eye.y) * scale, distance};
    }
    // screen.z is the distance in front of the eye.
    Vector3 ToWorld(Vector3 screen) const {
        const float perPixel = screen.z / focal;
        return {eye.x + (screen.x - centre.x) * perPixel, eye.y + (screen.y - centre.y) * perPixel, eye.z + screen.z};
    }
};

} // namespace engine
