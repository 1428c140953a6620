#pragma once
// Keeps the fight near the world origin. The fighter only ever dashes, and a long session can
// carry it hundreds of kilometres along the roof, where floats lose the precision the strike
// checks rely on. Once it is far out, the whole world is moved back by a whole number of wagons,
// at a moment when no ragdoll is falling (their bodies live in the physics world).
#include "engine/core/Component.h"

namespace Korvan {

class WorldOriginKeeper : public engine::Component {
public:
    // How far the fighter may get from the origin, and the step the world moves back by (a
    // whole number of wagons, so the train under the fighter looks the same).
    static constexpr float Limit = 3960.0f;
    static constexpr float Step = 3960.0f;

    // World x of the current origin in the coordinates the session started with. Backdrop layers
    // add it so their patterns do not jump when the world moves.
    static inline double totalShift = 0.0;

    // Moves every world object by -dx now. False when a ragdoll is falling (nothing moves).
    bool ShiftWorld(float dx);

protected:
    void Start() override { totalShift = 0.0; }
    void Update() override;
};

} // namespace Korvan
