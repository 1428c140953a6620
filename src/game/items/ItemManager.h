#pragma once
// What the fighter wears: the catalogue, the current weapon and hat, equipping them on the figure
// and saving them. Its parts have components of their own: the item menu (ItemMenu), the held and
// thrown weapons with glows and trails (HeldWeapons), the gift panel (GiftPanel) and the worn belt
// (BeltDisplay); the calls other code makes on it for those forward there.
//
// The catalogue is read when the scene starts; a catalogue that is missing, unreadable or holds a
// duplicate id stops the start with ItemConfigError (logged first), since nothing here can go on
// without it. Scene references are borrowed for the life of the scene; any may be left unset.
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/items/Belts.h"
#include "game/items/ItemCatalogue.h"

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

class BeltDisplay;
class GiftPanel;
class HeldWeapons;
class ItemMenu;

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
    static constexpr const char* BeltPicture = "Items/Belt";
    static constexpr const char* BeltStripePicture = "Items/BeltStripe";

    // Scene references.
    engine::SkeletonAnimation* skeleton = nullptr; // the fighter's figure
    engine::SpriteRenderer* hatRenderer = nullptr; // optional: the figure's hat slot is used as well
    engine::CanvasGroup* bossInfoCanvas = nullptr; // the opponent's display, faded here
    engine::SceneObject* loadingObject = nullptr;
    // The belt colours by level (Belts::DefaultColors unless a scene sets its own).
    std::array<engine::Color, Belts::ColorCount> beltColors = Belts::DefaultColors();
    // The parts (set by the item setup, on this object).
    HeldWeapons* weapons = nullptr;
    ItemMenu* menu = nullptr;
    GiftPanel* gift = nullptr;
    BeltDisplay* belt = nullptr;

    // The catalogue: weaponsById, hatsById, itemCount and allItemsBought live in it.
    ItemCatalogue catalogue;

    // Worn now, and worn before the item menu or the last gift; changed by equipping, the item
    // menu and the gift panel.
    Weapon* currentWeapon = nullptr;
    Hat* currentHat = nullptr;
    Weapon* previousWeapon = nullptr;
    Hat* previousHat = nullptr;
    // The item menu is open (ItemMenu::itemMenuOpen).
    bool ItemMenuOpen() const;
    // The gift panel is open (GiftPanel::gotItemOpen).
    bool GotItemOpen() const;
    // The item menu or the gift panel of the live instance is open.
    static bool ScreensOpen();

    const ItemIndex<Weapon>& weaponsById() const { return catalogue.weaponsById; }
    const ItemIndex<Hat>& hatsById() const { return catalogue.hatsById; }
    int ItemCount() const { return catalogue.itemCount; }
    bool AllItemsBought() const { return catalogue.allItemsBought; }
    // The belt level: StoryManager's, else the saved one.
    static int BeltLevel();

    // Loads the catalogue now (scene start does it); throws ItemConfigError when it cannot.
    void LoadCatalogue();
    // Reads the item pictures into the picture cache ahead of Start, which then finds them
    // there: the scene builds beside the window's opening, Start is on the first frame's path.
    // Quiet; what is missing or broken is reported by Start as before. The parsed catalogue is
    // kept for Start, which then does not parse it again.
    void PrefetchPictures();
    bool CatalogueLoaded() const { return catalogue.weaponsById.Count() > 0; }

    void EquipCurrentWeapon(bool save);
    void EquipCurrentHat(bool save);
    void CheckIfCurrentItemsOwned();

    // The gift panel (GiftPanel): a random weapon or hat among those open at the belt level
    // (owned ones included); a given one (type 1 a weapon, any other value a hat; with isBelt the
    // next belt, type and id unused); coins; closing it.
    void GotItem();
    void GotItem(int type, const std::string& id, bool isBelt);
    void GotCoin(int amount);
    void CloseGotItem();
    // The item menu (ItemMenu).
    void OpenItemMenu();
    void CloseItemMenu();
    void ToggleItemMenu();
    void InstantiateItemScroller(int type);
    void UpdateLastScrollItems();
    void UpdateFirstScrollItems();
    int GetCurrentScrollItemIndex() const;

    std::string GetIdleString() const;
    std::string GetAttackString(int comboIndex) const;
    // The current category's hit vector of the combo step (clamped to the list).
    engine::Vector2 GetImpactVector(int comboNo) const;
    // The worn weapon on the fighter (HeldWeapons).
    void ToggleTrails(bool on);
    void DropItems(engine::Vector2 impactVector);
    void RecoverItems();
    bool ItemsDropped() const;
    bool SlotShown(int slot) const;
    float GlowFactor() const;
    // The worn belt (BeltDisplay), made anew for the belt level.
    void UpdateBelt();
    static std::string LevelToBeltString(int level);
    // The hands close on the gift (GiftPanel::Caught).
    void Caught();

protected:
    void Start() override;
    void Update() override;

private:
    void SavePlayer();
    void PlayFigure(const std::string& name, bool loop);
    std::optional<ConfigRoot> prefetchedConfig; // read ahead by PrefetchPictures, taken by Start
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
