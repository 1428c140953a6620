#pragma once
// Presses one button as the scene starts (pointer enter, submit, pointer down, pointer up, in
// that order), as if the player had: the menu's first tab starts chosen and lit.
#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace Korvan {

class InitialButtonSpiker : public engine::Component {
public:
    engine::Button* button = nullptr; // borrowed from the scene

protected:
    void Start() override;
};

} // namespace Korvan
