#pragma once
// The item menu's part of the game scene: its canvas, the carousel on the engine's scroll view,
// the name, kind and count texts, the locked notice and the menu's buttons, wired into the
// item menu component. Everything it makes is owned by the scene.
namespace engine {
class Scene;
class Button;
struct Template;
} // namespace engine

namespace Korvan {

class ItemMenu;

struct ItemMenuParts {
    engine::Button* backButton = nullptr;
    engine::Button* weaponsButton = nullptr;
    engine::Button* hatsButton = nullptr;
    engine::Button* continueButton = nullptr;
};

ItemMenuParts BuildItemMenu(engine::Scene& scene, ItemMenu& menu);

// One carousel entry: a canvas group on a rect, with the item's picture in its child "Picture".
const engine::Template& ScrollItemTemplate();

} // namespace Korvan
