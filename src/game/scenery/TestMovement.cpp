/*
 * Advances the object and eases its z angle towards a random target, both scaled by frame time.
 * Start sets the first redraw five seconds ahead; until then the sway heads for the initial
 * target.
 */
#include "game/scenery/TestMovement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/scenery/SceneryRandom.h"

namespace Korvan {

void TestMovement::Start() { nextRotationTime = engine::Time::CurrentTimeExact() + 5.0; }

void TestMovement::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    if (move) Object().Translate({dt * 10.0f * speed, 0.0f, 0.0f});
    if (!rotate) return;
    const double now = engine::Time::CurrentTimeExact();
    if (now >= nextRotationTime) {
        rotationSpeed = SceneryRandom::Range(1.0f, 2.0f);
        // A target of 0 counts as the positive side, so the draw after it is zero or negative.
        nextRotationTime = now + SceneryRandom::Range(8, 20);
        // Sway to the other side of upright than the current target.
        targetRotation = targetRotation < 0.0f ? static_cast<float>(SceneryRandom::Range(0, 10))
                                               : static_cast<float>(-SceneryRandom::Range(0, 10));
    }
    engine::Vector3 e = Object().LocalEulerAngles();
    // DeltaAngle takes the short way round: from 350 to a target of 5 it gives +15, not -345.
    e.z += engine::Mathf::DeltaAngle(e.z, targetRotation) * engine::Mathf::Clamp01(dt * rotationSpeed / 10.0f);
    Object().SetLocalEulerAngles(e);
}

} // namespace Korvan
