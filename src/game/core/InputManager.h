#pragma once
// Turns the touches of a frame into strike requests towards the left (-1) or the right (+1).
#include <functional>

#include "engine/core/Singleton.h"
#include "engine/core/Signal.h"

namespace Korvan {

class InputManager : public engine::Singleton<InputManager> {
public:
    using AttackAction = std::function<void(int side)>;

    // Raised with the side of each accepted tap; the fighter connects to it.
    engine::Signal<int> OnAttackPressed;

    // The pause corner: the top-right area beyond width / 1.3 and height / 1.3.
    static bool InPauseCorner(float x, float y, int screenWidth, int screenHeight);
    // -1 for x up to half the width (integer half), else +1.
    static int SideOf(float x, int screenWidth);

protected:
    void Update() override;
};

} // namespace Korvan
