/*
 * Sets the height each frame from the start height plus a ping-pong of the clock, so the hop
 * cannot drift, and a random phase keeps copies out of step.
 */
#include "game/scenery/Jump.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/scenery/Movers.h"
#include "game/scenery/SceneryRandom.h"

namespace Korvan {

void Jump::Awake() {
    randomTime = SceneryRandom::Range(0.0f, 10.0f);
    y = Object().LocalPosition().y;
}

void Jump::Update() {
    engine::Vector3 p = Object().LocalPosition();
    p.y = y + PingPongValue((randomTime + engine::Time::CurrentTime()) / 15.0f, 0.015f);
    Object().SetLocalPosition(p);
}

} // namespace Korvan
