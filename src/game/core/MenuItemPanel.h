#pragma once
// One tab of the menu: its page (a canvas group that MenuManager fades) and its title in the
// tab bar, which is bright for the open tab and dim for the others.
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

namespace Korvan {

class MenuItemPanel : public engine::Component {
public:
    static constexpr float ClosedTitleAlpha = 100.0f / 255.0f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* titleText = nullptr;
    int index = 0;
    bool isOpen = false;

    void Open() { isOpen = true; }
    void Close() { isOpen = false; }
    // Moves the title's alpha towards its target by the frame's time; the colour stays white.
    // Unscaled: the menu is used while the game is paused.
    void SetColor();
};

} // namespace Korvan
