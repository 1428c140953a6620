#pragma once
// The items' part of the game scene: the equipment component and what it drives on the fighter
// (weapon slots with their loose copies, glows, trails and bodies, the falling gift, the belt
// template), the gift panel, the item menu, and the language popup. Called by the scene builder after the
// fighter exists; everything it makes is owned by the scene.
namespace engine {
class Scene;
class SceneObject;
class SkeletonAnimation;
class CanvasGroup;
class Button;
class Text;
struct Template;
} // namespace engine

#include "game/items/ItemMenuSetup.h"

namespace Korvan {

class ItemManager;
class LanguageManager;

struct ItemSceneRefs {
    // The fighter's object and its figure (slots "hat", "weaponOff", "weaponMain", "weapon2h",
    // bones of the same names, "gift" and "belt").
    engine::SceneObject* player = nullptr;
    engine::SkeletonAnimation* playerFigure = nullptr;
    // On the managers object, created before SaveLoadManager.
    LanguageManager* languageManager = nullptr;
    // Faded by the equipment component each frame (optional).
    engine::CanvasGroup* bossInfoCanvas = nullptr;
    engine::SceneObject* loadingObject = nullptr;
    // Sorting of the fighter's figure; the items draw around it.
    int figureSortingOrder = 5;
};

struct ItemSceneParts {
    ItemManager* itemManager = nullptr;
    engine::SceneObject* giftPanel = nullptr;
    engine::Button* giftCloseButton = nullptr;
    engine::SceneObject* languagePopup = nullptr;
    engine::Button* languageCloseButton = nullptr;
    ItemMenuParts itemMenu;
};

ItemSceneParts AddItemSystems(engine::Scene& scene, const ItemSceneRefs& refs);

// The worn belt's template: a bone follower on "belt", the belt and its stripe.
const engine::Template& BeltTemplate();

// Physics category of thrown weapons: they land on the world (category 1) and nothing else.
inline constexpr unsigned short ItemPhysicsCategory = 0x0004;

} // namespace Korvan
