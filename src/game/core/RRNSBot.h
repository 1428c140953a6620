#pragma once
// Plays an endless run by itself: watches the nearest enemies and the coin and puts strike
// requests straight into the fighter's input queue, as a tap would.
#include "engine/core/Component.h"

namespace Korvan {

class RRNSBot : public engine::Component {
public:
    static constexpr float LookAhead = 0.4f;   // seconds an enemy is predicted ahead
    static constexpr float CloseBehind = 0.6f; // an enemy this near on the other side is struck

    // The side the bot strikes this frame, or 0 to hold still. Pure: reads the scene, changes nothing.
    static int ChooseStrike();
    // Every mission of the current set is complete (the exam opens at the end of the run).
    static bool MissionsDone();

protected:
    void Update() override;
};

} // namespace Korvan
