#pragma once
// The scene's menus: the menu canvas (tabs for settings, statistics and credits, the blur behind
// it), the pause menu with the resume countdown, the revive offer, the boss bar of story
// opponents and the button that opens the menu from the start and game-over screens. Built after
// the fight's interface and the scoring screens, and wired to MenuManager.
namespace engine {
class CanvasGroup;
class Scene;
class SceneObject;
} // namespace engine

namespace Korvan {

struct GameUi;
class MenuToggle;

struct MenuUi {
    engine::SceneObject* canvas = nullptr;
    engine::CanvasGroup* bossInfo = nullptr; // faded by ItemManager
    MenuToggle* sound = nullptr;
    MenuToggle* music = nullptr;
    MenuToggle* blood = nullptr;
    MenuToggle* weather = nullptr;
};

// statisticsPanel (may be null) is moved into the statistics tab.
MenuUi BuildMenuUi(engine::Scene& scene, const GameUi& ui, engine::SceneObject* statisticsPanel);

} // namespace Korvan
