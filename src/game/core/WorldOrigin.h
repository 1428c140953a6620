#pragma once
// Keeps the fight near the world origin. The fighter only ever dashes, and a long session can
// carry it hundreds of kilometres along the roof, where floats lose the precision the strike
// checks rely on. Once it is far out, the whole world (objects and physics bodies) is moved back
// by a whole number of the train's repeats, which looks the same.
#include "engine/core/Component.h"

namespace Korvan {

class WorldOriginKeeper : public engine::Component {
public:
    // How far the fighter may get from the origin, and the step the world moves back by: a whole
    // number of the train's repeats (seven wagons), so the roof under the fighter looks the same.
    static constexpr float Limit = 4000.0f;
    static constexpr float Step = 23.1f * 171.0f;

    // World x of the current origin in the coordinates the session started with. Backdrop layers
    // add it so their patterns do not jump when the world moves.
    static inline double totalShift = 0.0;

    // Moves every world object and body by -dx now.
    void ShiftWorld(float dx);

protected:
    void Start() override { totalShift = 0.0; }
    void Update() override;
};

} // namespace Korvan
