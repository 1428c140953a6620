/*
 * Derives the scale from the absolute clock each frame instead of accumulating steps, so no
 * rounding error builds up.
 */
#include "game/scenery/PingPong.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/scenery/Movers.h"

namespace Korvan {

void PingPong::Update() {
    const float s = minSize + PingPongValue(engine::Time::UnscaledTime() * speed, maxSize - minSize);
    Object().SetLocalScale({s, s, s});
}

} // namespace Korvan
