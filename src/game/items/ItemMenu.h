#pragma once
// The item menu: the weapon and hat carousel on the engine's scroll view, trying each entry on the
// fighter as it reaches the centre, and leaving (EQUIP or BACK) wearing an owned one. What is worn
// and saved goes through ItemManager, which forwards the menu calls others make on it here.
// Scene references are set by the item menu setup; any may be unset.
#include <list>
#include <vector>

#include "engine/core/Component.h"
#include "game/items/ScrollItem.h"

namespace engine {
class CanvasGroup;
class SceneObject;
class ScrollView;
class Text;
struct Template;
} // namespace engine

namespace Korvan {

class ItemManager;

class ItemMenu : public engine::Component {
public:
    static constexpr int NoSelection = -999;
    static constexpr float ScrollSpacing = 100.0f;        // between neighbouring entries, canvas units
    static constexpr float ScrollWrapDistance = 2000.0f;  // from the centre, canvas units
    static constexpr float ScrollSelectDistance = 30.0f;  // from the centre, canvas units
    static constexpr float ScrollGlideSpeed = 300.0f;     // canvas units per second
    static constexpr float WeaponPictureScale = 0.25f;    // of the picture's native size
    static constexpr float HatPictureScale = 0.2f;

    // Scene references. The carousel's content is a rect whose local x is the scroll position;
    // the engine's scroll view moves it under the finger.
    ItemManager* items = nullptr; // what is worn, the catalogue; on the same object
    engine::CanvasGroup* itemsMenuCanvas = nullptr;
    engine::SceneObject* scrollContentContainerTransform = nullptr;
    engine::ScrollView* scrollView = nullptr;
    // One entry: a canvas group on a rect with a child image "Picture".
    const engine::Template* scrollItemContainerPrefabObject = nullptr;
    engine::Text* scrollItemName = nullptr;
    engine::Text* scrollItemType = nullptr;
    engine::Text* itemCountText = nullptr;
    engine::Text* lockedText = nullptr; // its parent object is the locked notice
    engine::SceneObject* weaponsButton = nullptr;
    engine::SceneObject* hatsButton = nullptr;
    engine::SceneObject* continueButton = nullptr;

    // The menu's state; set here only, read anywhere.
    // The entries in their current left-to-right order, and the same entries by index.
    std::list<ScrollItem> linkedScrollItems;
    std::vector<ScrollItem*> scrollItemsByIndex;
    int scrollLastIndex = NoSelection; // the selected entry's index
    int scrollerType = 0;              // 1 weapons, 2 hats, 0 before the first opening
    bool itemMenuOpen = false;

    // Opening does nothing while an item is being received or when it is open.
    void OpenItemMenu();
    // Keeps an owned, unlocked selection (worn and saved), else the items worn before.
    void CloseItemMenu();
    void ToggleItemMenu();
    // Fills the carousel with the weapons (1) or the hats (2), centred on the one worn.
    void InstantiateItemScroller(int type);
    // Keep the carousel wrapped around: entries too far right go to the left end, and back.
    void UpdateLastScrollItems();
    void UpdateFirstScrollItems();
    // The index of the entry at the centre.
    int GetCurrentScrollItemIndex() const;
    // An entry's position on the carousel: its local x plus the content's.
    float ScrollPosition(const ScrollItem& item) const;
    float ContentX() const;
    // How far from the centre an entry may be before it moves to the other end: 2000 units, or
    // half the carousel when it is shorter than 4000, so both sides of the centre stay filled.
    float WrapDistance() const;
    // The keyboard's step: the neighbour to the right (+1) or left (-1) comes to the centre.
    void StepItemMenu(int step);

protected:
    void Update() override;

private:
    void SelectScrollItem(ScrollItem& item);
    void SetContentX(float x);
};

} // namespace Korvan
