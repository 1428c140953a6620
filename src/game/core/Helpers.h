#pragma once
// Shared user-interface helpers of the menus, the leaderboard and the tutorial.
namespace engine {
class CanvasGroup;
}

namespace Korvan {

class Helpers {
public:
    // Fades a canvas group in or out by speed per unscaled second. Opening activates an
    // inactive group at alpha 0; closing deactivates it once its alpha reaches 0. For a button
    // group, interactable and blocksRaycasts follow isOpen.
    static void UpdateCanvasVisibilty(engine::CanvasGroup* cg, float speed, bool isOpen, bool isButton);
};

} // namespace Korvan
