/*
 * Moves the camera in LateUpdate in two layers: CameraRig sets its object's world position towards
 * a target, and CameraShaker sets its own object's local position and roll. With the shaker's
 * object below the rig's, the two add up without overwriting each other. Both run on unscaled
 * time.
 */
#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

Vector3 CameraRig::Goal() const {
    Vector3 goal = Object().Position();
    if (!target) return goal;
    const Vector3 t = target->Position();
    goal.x = t.x;
    goal.y = t.y + baseHeight + verticalOffset;
    return goal;
}

void CameraRig::SnapToTarget() { Object().SetPosition(Goal()); }

void CameraRig::Start() { SnapToTarget(); }

void CameraRig::LateUpdate() {
    if (!target) return;
    const Vector3 goal = Goal();
    Vector3 p = Object().Position();
    // Unscaled: the camera still settles while the game is frozen.
    const float k = 1.0f - std::exp(-followSharpness * Time::UnscaledDeltaTime());
    // The exponential factor makes the follow independent of the frame rate: with sharpness 9, a
    // frame of 1/60 s closes 1 - exp(-0.15) = 14% of the gap, and two such frames close as much as
    // one of 1/30 s.
    p.x += (goal.x - p.x) * k;
    p.y += (goal.y - p.y) * k;
    Object().SetPosition(p);
}

void CameraShaker::Shake(const ShakePreset& preset) {
    active = preset;
    remaining = preset.duration;
    // Start from rest and pick the first direction in the next frame.
    phase = 1.0f;
    from = to = {};
    rollFrom = rollTo = 0.0f;
}

void CameraShaker::LateUpdate() {
    if (remaining <= 0.0f) return;
    const float dt = Time::UnscaledDeltaTime();
    remaining -= dt;
    if (remaining <= 0.0f) {
        remaining = 0.0f;
        Object().SetLocalPosition({0, 0, 0});
        Object().SetLocalEulerAngles({0, 0, 0});
        return;
    }
    const float strength = active.duration > 0.0f ? remaining / active.duration : 0.0f;
    phase += dt * active.frequency;
    if (phase >= 1.0f) {
        // Keeps only the fraction, so a long frame that passes several changes, say phase 2.3,
        // picks one new direction and carries on at 0.3.
        phase -= std::floor(phase);
        from = to;
        rollFrom = rollTo;
        to = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0.0f};
        rollTo = random.Range(-1.0f, 1.0f);
    }
    const float s = Mathf::SmoothStep(0.0f, 1.0f, phase);
    const Vector3 offset = Vector3::Lerp(from, to, s) * (active.amplitude * strength);
    Object().SetLocalPosition(offset);
    Object().SetLocalEulerAngles({0, 0, Mathf::LerpUnclamped(rollFrom, rollTo, s) * active.roll * strength});
}

} // namespace engine
