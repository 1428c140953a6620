/*
 * Recomputes y from the game clock each frame and leaves local x and z as they were.
 */
#include "game/scenery/UpAndDown.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/scenery/Movers.h"

namespace Korvan {

void UpAndDown::Update() {
    engine::Vector3 p = Object().LocalPosition();
    p.y = minY + PingPongValue(engine::Time::CurrentTime() * speed, maxY - minY);
    Object().SetLocalPosition(p);
}

} // namespace Korvan
