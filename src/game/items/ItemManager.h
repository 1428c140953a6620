#pragma once
// Everything the fighter wears: the catalogue, the equipped weapon and hat shown on the figure
// with their glows and trails, weapons thrown off and put back, item, belt and coin gifts through
// the gift panel, the belt worn on the figure, and the score and opponent displays.
//
// The catalogue is read when the scene starts; a catalogue that is missing, unreadable or holds a
// duplicate id stops the start with ItemConfigError (logged first), since nothing here can go on
// without it. Scene references are borrowed for the life of the scene; any may be left unset.
//
// Weapon slots: 0 the off hand of a dual-wield category, 1 the weapon of a one-handed category
// and the main hand of a dual-wield one, 2 the weapon of a two-handed category. A held weapon is
// drawn in the figure's slot of that name (so the fist closes over its grip); its loose copy,
// weaponSpriteRenderers[slot], is drawn only while it is thrown off.
#include <array>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/items/Belts.h"
#include "game/items/ItemCatalogue.h"
#include "game/items/ScrollItem.h"

namespace engine {
class Skeleton;
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
class Rigidbody2D;
class CanvasGroup;
class Animator;
class Image;
class Text;
class ScrollView;
class TrackEntry;
struct EventKey;
struct Template;
struct Sprite;
} // namespace engine

namespace Korvan {

class WeaponTrail;

class ItemConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ItemManager : public engine::Singleton<ItemManager> {
public:
    static constexpr int SlotCount = 3;
    static constexpr std::array<const char*, SlotCount> WeaponSlotNames = {"weaponOff", "weaponMain", "weapon2h"};
    static constexpr const char* HatSlotName = "hat";
    static constexpr const char* GiftSlotName = "gift";
    static constexpr const char* CatchEventName = "Cought";
    static constexpr const char* BeltPicture = "Items/Belt";
    static constexpr const char* BeltStripePicture = "Items/BeltStripe";
    static constexpr float HeldTwoHandedX = 0.003f;
    static constexpr float HeldTwoHandedAngle = -2.55f;

    // Scene references.
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::SpriteRenderer* hatRenderer = nullptr; // optional: the figure's hat slot is used as well
    std::array<engine::SpriteRenderer*, SlotCount> weaponSpriteRenderers{};
    std::array<engine::SpriteRenderer*, SlotCount> weaponGlows{};
    std::array<WeaponTrail*, SlotCount> weaponTrails{};
    std::array<engine::Rigidbody2D*, SlotCount> rigidBodies{};
    std::array<engine::SceneObject*, SlotCount> itemParents{};
    engine::CanvasGroup* gotItem = nullptr;
    engine::Animator* radialOpenAnim = nullptr;
    engine::Image* gotWeaponImage = nullptr;
    engine::Image* gotHatImage = nullptr;
    engine::Image* gotBeltImage = nullptr;
    engine::Image* gotBeltAltImage = nullptr;
    engine::Text* gotWeaponText = nullptr;
    engine::Text* gotHatText = nullptr;
    engine::Text* gotBeltText = nullptr;
    engine::Text* youEarnedText = nullptr;
    engine::Text* weaponDuplicateText = nullptr;
    engine::Text* hatDuplicateText = nullptr;
    engine::SpriteRenderer* droppingItem = nullptr;
    engine::Image* coinRenderer = nullptr; // the coin of a coin gift, drawn over the panel
    engine::CanvasGroup* bossInfoCanvas = nullptr;
    engine::SceneObject* loadingObject = nullptr;
    KungfuBelt* kungfuBelt = nullptr;
    const engine::Template* beltPrefab = nullptr;
    std::array<engine::Color, Belts::ColorCount> beltColors = Belts::DefaultColors();
    std::shared_ptr<const engine::Sprite> beltSprite;
    std::shared_ptr<const engine::Sprite> beltStripeSprite;

    // The item menu (scene references, any may be unset). The carousel's content is a rect whose
    // local x is the scroll position; the engine's scroll view moves it under the finger.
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

    static constexpr int NoSelection = -999;
    static constexpr float ScrollSpacing = 100.0f;
    static constexpr float ScrollWrapDistance = 2000.0f;
    static constexpr float ScrollSelectDistance = 30.0f;
    static constexpr float ScrollGlideSpeed = 300.0f;
    static constexpr float WeaponPictureScale = 0.25f;
    static constexpr float HatPictureScale = 0.2f;

    // The entries in their current left-to-right order, and the same entries by index.
    std::list<ScrollItem> linkedScrollItems;
    std::vector<ScrollItem*> scrollItemsByIndex;
    int scrollLastIndex = NoSelection;
    int scrollerType = 0; // 1 weapons, 2 hats, 0 before the first opening

    // The catalogue: weaponsById, hatsById, itemCount and allItemsBought live in it.
    ItemCatalogue catalogue;

    Weapon* currentWeapon = nullptr;
    Hat* currentHat = nullptr;
    Weapon* previousWeapon = nullptr;
    Hat* previousHat = nullptr;
    bool gotItemOpen = false;
    bool itemMenuOpen = false;
    // The item menu or the gift panel of the live instance is open.
    static bool ScreensOpen() { return instance && (instance->gotItemOpen || instance->itemMenuOpen); }
    bool isLastItemBelt = false;
    bool isDuplicate = false;
    bool endStory = false;
    // Colour of the trails, set at scene start.
    engine::Color trailColor = engine::Color(1, 0, 0, 1);

    const ItemIndex<Weapon>& weaponsById() const { return catalogue.weaponsById; }
    const ItemIndex<Hat>& hatsById() const { return catalogue.hatsById; }
    int ItemCount() const { return catalogue.itemCount; }
    bool AllItemsBought() const { return catalogue.allItemsBought; }
    // The belt level: StoryManager's, else the saved one.
    static int BeltLevel();

    // Loads the catalogue now (scene start does it); throws ItemConfigError when it cannot.
    void LoadCatalogue();
    bool CatalogueLoaded() const { return catalogue.weaponsById.Count() > 0; }

    void EquipCurrentWeapon(bool save);
    void EquipCurrentHat(bool save);
    void CheckIfCurrentItemsOwned();

    // A random weapon or hat among those open at the belt level (owned ones included).
    void GotItem();
    // type 1 a weapon, any other value a hat; with isBelt the next belt (type and id unused).
    void GotItem(int type, const std::string& id, bool isBelt);
    void GotCoin(int amount);
    void CloseGotItem();
    // The item menu. Opening does nothing while an item is being received or when it is open.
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

    std::string GetIdleString() const;
    std::string GetAttackString(int comboIndex) const;
    // The current category's hit vector of the combo step (clamped to the list).
    engine::Vector2 GetImpactVector(int comboNo) const;
    void ToggleTrails(bool on);
    void DropItems(engine::Vector2 impactVector);
    void RecoverItems();
    bool ItemsDropped() const { return dropped; }
    void UpdateBelt();
    static std::string LevelToBeltString(int level);

    // The figure's slot of a weapon slot shows a picture (held, not thrown off).
    bool SlotShown(int slot) const { return slotShown[static_cast<std::size_t>(slot)]; }
    float GlowFactor() const { return glowFactor; }
    // The hands close on the gift: the panel opens and the item is worn and saved. The figure's
    // "Cought" event calls it; a figure without that animation may call it directly.
    void Caught();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::EventKey& event);
    void ShowSlot(int slot, const Weapon& weapon);
    void HideSlot(int slot);
    void StopTrails();
    void SetGlowFactor(float factor);
    void ShowGiftPanel();
    void UpdateCoin(float dt);
    void UpdateGiftPanel(float dt);
    void UpdateItemMenu(float dt);
    void SelectScrollItem(ScrollItem& item);
    void SetContentX(float x);
    void SavePlayer();
    void PlayFigure(const std::string& name, bool loop);

    std::array<bool, SlotCount> slotShown{};
    bool dropped = false;
    float glowFactor = 0.4f;
    engine::Connection eventConnection;
    bool started = false; // Start has run: the figure is wired and events may be taken
};

// Which weapon slots a category holds its weapon in: off hand, main hand, both hands.
std::array<bool, ItemManager::SlotCount> HeldSlots(const WeaponCategory& category);
// Shows a weapon and a hat in a figure's own slots the way the fighter wears them (nullptr
// leaves that part bare). For figures outside the fight: a contact sheet, a menu preview.
void DressFigure(engine::Skeleton& skeleton, const Weapon* weapon, const Hat* hat);

// Shows an item picture on a panel image, fitted into a box of canvas units.
void ShowPanelPicture(engine::Image* image, const std::string& path, const std::shared_ptr<const engine::Sprite>& sprite,
                      engine::Vector2 box);

} // namespace Korvan
