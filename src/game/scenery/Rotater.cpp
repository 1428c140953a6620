#include "game/scenery/Rotater.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Korvan {

void Rotater::Update() {
    engine::Vector3 e = Object().LocalEulerAngles() + speed * engine::Time::DeltaTime();
    // Kept within a turn, so the angles never grow large enough to lose precision.
    for (float* a : {&e.x, &e.y, &e.z}) *a = std::fmod(*a, 360.0f);
    Object().SetLocalEulerAngles(e);
}

} // namespace Korvan
