#include "engine/render/Projection.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Projection Projection::For(Vector3 eyePosition, float fieldOfViewDegrees, float targetWidth, float targetHeight) {
    // A degenerate field of view would divide by zero; keep it in a sane range.
    const float fov = Mathf::Clamp(fieldOfViewDegrees, 1.0f, 179.0f);
    Projection p;
    p.eye = eyePosition;
    p.focal = targetHeight * 0.5f / std::tan(fov * 0.5f * Mathf::Deg2Rad);
    p.centre = {targetWidth * 0.5f, targetHeight * 0.5f};
    return p;
}

} // namespace engine
