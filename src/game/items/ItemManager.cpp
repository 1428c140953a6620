/*
 * Loads the item catalogue at scene start, settles which weapon and hat the fighter wears, puts
 * them on the figure and stores their ids on request. Start depends on its order: the catalogue
 * first, since the saved ids are looked up in it, then the ownership check, then equipping and the
 * belt. The worn and previous items are pointers into the catalogue's records, so they hold only
 * until it is loaded again. Calls meant for the menu, held weapons, gift panel or belt go on to
 * that part, and without it do nothing or return a neutral value.
 */
#include "game/items/ItemManager.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneManager.h"
#include "game/items/BeltDisplay.h"
#include "game/items/GiftPanel.h"
#include "game/items/HeldWeapons.h"
#include "game/items/ItemMenu.h"
#include "game/items/PictureScale.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

std::string Text(std::string_view key) { return LanguageManager::Text(key); }

} // namespace

void ShowPanelPicture(engine::Image* image, const std::string& path, const std::shared_ptr<const engine::Sprite>& sprite,
                      engine::Vector2 box) {
    if (!image) return;
    // Drawn again at the size it is shown, so a small dagger is as sharp as a long spear.
    std::shared_ptr<const engine::Sprite> shown = sprite;
    // A missing or zero-width picture skips the fit and is passed on as it is. When no scaled
    // picture comes back, the original sprite stays in place.
    if (sprite && sprite->size.x > 0.0f) {
        if (auto scaled = ScaledPicture(path, FitScale(*sprite, box.x, box.y))) shown = scaled;
    }
    // The rect takes the size of the picture shown, in pixels (world size times pixels per unit),
    // not the size of the box. A null picture shrinks it to zero.
    image->sprite = shown;
    if (engine::RectTransform* rect = image->Rect())
        rect->SetSize(shown ? shown->size * shown->pixelsPerUnit : engine::Vector2{});
}

// The flags follow the order of WeaponSlotNames: off hand, main hand, both hands. twoHanded is
// tested first, so a category with both flags set still gives {false, false, true}.
std::array<bool, ItemManager::SlotCount> HeldSlots(const WeaponCategory& category) {
    if (category.twoHanded) return {false, false, true};
    if (category.dualWield) return {true, true, false};
    return {false, true, false};
}

void DressFigure(engine::Skeleton& skeleton, const Weapon* weapon, const Hat* hat) {
    // Without a weapon or its category all three flags are false. The loop relies on this: it
    // reads weapon->sprite only where a flag is true, which implies a non-null weapon. Slots not
    // held are cleared as well as hidden, so nothing stays from an earlier dressing.
    const std::array<bool, ItemManager::SlotCount> held =
        weapon && weapon->category ? HeldSlots(*weapon->category) : std::array<bool, ItemManager::SlotCount>{};
    for (std::size_t i = 0; i < held.size(); ++i) {
        skeleton.SetAttachmentSprite(ItemManager::WeaponSlotNames[i], held[i] ? weapon->sprite : nullptr);
        skeleton.SetSlotHidden(ItemManager::WeaponSlotNames[i], !held[i]);
    }
    skeleton.SetAttachmentSprite(ItemManager::HatSlotName, hat ? hat->sprite : nullptr);
    skeleton.SetSlotHidden(ItemManager::HatSlotName, hat == nullptr);
}

int ItemManager::BeltLevel() {
    // The running story's level wins over the saved one; with neither manager alive the level is
    // 0.
    if (StoryManager::instance) return StoryManager::instance->level;
    if (SaveLoadManager::instance) return SaveLoadManager::instance->playerData.storyLevel;
    return 0;
}

std::string ItemManager::LevelToBeltString(int level) { return Text(Belts::Key(level)); }

// --- lifecycle -------------------------------------------------------------------------------

void ItemManager::LoadCatalogue() {
    ItemCatalogue::Services services;
    services.store = &GetEngine().Store();
    services.loadPicture = [](const std::string& path) { return engine::VectorPicture::Load(path); };
    services.localize = [](const std::string& key) { return LanguageManager::Text(key); };
    // Handed over as a function, not a number, so the catalogue asks for the level anew at each
    // check and a new belt counts without a reload.
    services.beltLevel = &ItemManager::BeltLevel;
    std::string error;
    // Taking the prefetched parse also empties the member, so it serves one load; a later call
    // reads the resource again.
    std::optional<ConfigRoot> parsed = std::exchange(prefetchedConfig, std::nullopt);
    const bool loaded = parsed ? catalogue.Load(std::move(*parsed), std::move(services), error)
                               : catalogue.LoadResource(std::move(services), error);
    if (!loaded) {
        // The opening words of the error choose the message: one that starts with "the resource"
        // is reported as missing, any other as broken with its text added. Rewording that error
        // changes what is logged here.
        const std::string message = std::string("[ItemManager] cannot start: the item catalogue \"") +
                                    ItemCatalogue::ResourcePath + "\" " +
                                    (error.rfind("the resource", 0) == 0 ? "is missing" : "is broken: " + error);
        engine::Log::Error(message);
        throw ItemConfigError(message);
    }
    // A missing picture is only logged; the item stays in the catalogue with a null sprite, so
    // code that draws it must allow for that.
    for (const Weapon* weapon : catalogue.weaponsById.InOrder())
        if (!weapon->sprite) engine::Log::Error("[ItemManager] no picture for the weapon " + weapon->id);
    for (const Hat* hat : catalogue.hatsById.InOrder())
        if (!hat->sprite) engine::Log::Error("[ItemManager] no picture for the hat " + hat->id);
}

void ItemManager::PrefetchPictures() {
    const std::optional<std::string> text = engine::Resources::LoadText(ItemCatalogue::ResourcePath);
    if (!text) return;
    std::string error; // a broken catalogue is reported by Start, which reads it again
    // A failed parse leaves the member empty, which sends LoadCatalogue to the resource itself.
    prefetchedConfig = ParseConfigRoot(*text, error);
    if (!prefetchedConfig) return;
    for (const std::string& path : ItemCatalogue::PicturePaths(*prefetchedConfig)) engine::VectorPicture::Prefetch(path);
}

void ItemManager::Start() {
    LoadCatalogue();

    SaveLoadManager* save = SaveLoadManager::instance;
    // Set before the ownership check below, because IsOwned counts every item as won when this is
    // true.
    catalogue.allItemsBought = save && save->playerData.allItemsBought;

    const std::string weaponId = save ? save->playerData.currentWeaponString : "fist0";
    const std::string hatId = save ? save->playerData.currentHatString : "hat0";
    currentWeapon = catalogue.FindWeapon(weaponId);
    currentHat = catalogue.FindHat(hatId);
    // A saved id the catalogue does not know cannot be worn; the defaults stand in for it.
    if (!currentWeapon) {
        engine::Log::Warning("[ItemManager] the saved weapon \"" + weaponId + "\" is not in the catalogue; wearing fist0");
        currentWeapon = catalogue.FindWeapon("fist0");
    }
    if (!currentHat) {
        engine::Log::Warning("[ItemManager] the saved hat \"" + hatId + "\" is not in the catalogue; wearing hat0");
        currentHat = catalogue.FindHat("hat0");
    }

    // A saved item can be known yet not owned at this level. A won "dagger2" with unlock level 3
    // fails at belt level 2, and with no previous weapon set the fighter gets fist0. Equipping
    // with false then leaves the saved id untouched.
    CheckIfCurrentItemsOwned();
    if (weapons) weapons->InitTrails();
    EquipCurrentWeapon(false);
    EquipCurrentHat(false);
    // Has to follow EquipCurrentWeapon, which has just set "FistIdle" for fist0; the bare
    // fighter's idle replaces it.
    if (currentWeapon && currentWeapon->id == "fist0" && currentHat && currentHat->id == "hat0")
        PlayFigure("UnarmedIdle", true);
    UpdateBelt();
}

// --- equipment -------------------------------------------------------------------------------

void ItemManager::CheckIfCurrentItemsOwned() {
    // Falls back in steps: the current hat, the previous one if owned, then hat0. In the last case
    // previousHat becomes hat0 too, so an unowned hat is not kept for a later fallback. The weapon
    // below goes the same way, ending at fist0.
    if (!currentHat || !currentHat->IsOwned()) {
        if (previousHat && previousHat->IsOwned()) {
            currentHat = previousHat;
        } else {
            currentHat = catalogue.FindHat("hat0");
            previousHat = currentHat;
        }
    }
    if (!currentWeapon || !currentWeapon->IsOwned()) {
        if (previousWeapon && previousWeapon->IsOwned()) {
            currentWeapon = previousWeapon;
        } else {
            currentWeapon = catalogue.FindWeapon("fist0");
            previousWeapon = currentWeapon;
        }
    }
}

void ItemManager::PlayFigure(const std::string& name, bool loop) {
    if (skeleton && skeleton->IsValid()) skeleton->SetAnimation(0, name, loop);
}

void ItemManager::EquipCurrentWeapon(bool save) {
    if (weapons) weapons->StopTrails();
    const std::string idle = GetIdleString();
    // The idle starts only when its name differs, so changing between two weapons of one category
    // does not restart the animation.
    if (skeleton && skeleton->IsValid() && skeleton->CurrentAnimation(0) != idle) PlayFigure(idle, true);
    if (weapons) weapons->Wear(currentWeapon);
    if (save && currentWeapon && SaveLoadManager::instance) {
        // The id is saved, not the index or the pointer, and Start looks it up again.
        SaveLoadManager::instance->playerData.currentWeaponString = currentWeapon->id;
        SavePlayer();
    }
}

void ItemManager::EquipCurrentHat(bool save) {
    // With no hat the figure, the renderer and the saved id all stay as they were.
    if (!currentHat) return;
    if (skeleton && skeleton->IsValid()) {
        skeleton->GetSkeleton().SetAttachmentSprite(HatSlotName, currentHat->sprite);
        skeleton->GetSkeleton().SetSlotHidden(HatSlotName, false);
    }
    if (hatRenderer) hatRenderer->sprite = currentHat->sprite;
    if (save && SaveLoadManager::instance) {
        SaveLoadManager::instance->playerData.currentHatString = currentHat->id;
        SavePlayer();
    }
}

void ItemManager::SavePlayer() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();
}

std::string ItemManager::GetIdleString() const {
    // The animation name is built from the category id, so "Dagger" gives "DaggerIdle". Renaming a
    // category id therefore needs animations of the new name.
    return (currentWeapon && currentWeapon->category ? currentWeapon->category->id : std::string("Fist")) + "Idle";
}

// The combo step goes into the name unclamped: "Sword1h" and 2 give "Sword1hAttack2". The caller
// must stay within the steps that have an animation.
std::string ItemManager::GetAttackString(int comboIndex) const {
    return (currentWeapon && currentWeapon->category ? currentWeapon->category->id : std::string("Fist")) + "Attack" +
           std::to_string(comboIndex);
}

engine::Vector2 ItemManager::GetImpactVector(int comboNo) const {
    // The empty list is ruled out first, since the clamp below would otherwise have an upper bound
    // of -1.
    if (!currentWeapon || !currentWeapon->category || currentWeapon->category->hitVectors.empty()) return {};
    const auto& vectors = currentWeapon->category->hitVectors;
    // With four vectors, step 6 uses index 3 and step -1 uses index 0.
    const int index = engine::Mathf::Clamp(comboNo, 0, static_cast<int>(vectors.size()) - 1);
    const HitVector& v = vectors[static_cast<std::size_t>(index)];
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// --- forwards to the parts ----------------------------------------------------------------

bool ItemManager::GotItemOpen() const { return gift && gift->gotItemOpen; }

bool ItemManager::ItemMenuOpen() const { return menu && menu->itemMenuOpen; }

// Static, so callers need not check for a live instance; without one it answers false.
bool ItemManager::ScreensOpen() { return instance && (instance->GotItemOpen() || instance->ItemMenuOpen()); }

void ItemManager::OpenItemMenu() {
    if (menu) menu->OpenItemMenu();
}

void ItemManager::CloseItemMenu() {
    if (menu) menu->CloseItemMenu();
}

void ItemManager::ToggleItemMenu() {
    if (menu) menu->ToggleItemMenu();
}

void ItemManager::InstantiateItemScroller(int type) {
    if (menu) menu->InstantiateItemScroller(type);
}

void ItemManager::UpdateLastScrollItems() {
    if (menu) menu->UpdateLastScrollItems();
}

void ItemManager::UpdateFirstScrollItems() {
    if (menu) menu->UpdateFirstScrollItems();
}

int ItemManager::GetCurrentScrollItemIndex() const { return menu ? menu->GetCurrentScrollItemIndex() : ItemMenu::NoSelection; }

void ItemManager::ToggleTrails(bool on) {
    if (weapons) weapons->ToggleTrails(on);
}

void ItemManager::DropItems(engine::Vector2 impactVector) {
    // The part is given the weapon worn at the moment of the call, here and in RecoverItems. If
    // currentWeapon changes between the two, they receive different weapons.
    if (weapons) weapons->DropItems(currentWeapon, impactVector);
}

void ItemManager::RecoverItems() {
    if (weapons) weapons->RecoverItems(currentWeapon);
}

bool ItemManager::ItemsDropped() const { return weapons && weapons->ItemsDropped(); }

bool ItemManager::SlotShown(int slot) const { return weapons && weapons->SlotShown(slot); }

float ItemManager::GlowFactor() const { return weapons ? weapons->GlowFactor() : 0.4f; }

void ItemManager::GotItem() {
    if (gift) gift->GotItem();
}

void ItemManager::GotItem(int type, const std::string& id, bool isBelt) {
    if (gift) gift->GotItem(type, id, isBelt);
}

void ItemManager::GotCoin(int amount) {
    if (gift) gift->GotCoin(amount);
}

void ItemManager::CloseGotItem() {
    if (gift) gift->CloseGotItem();
}

void ItemManager::Caught() {
    if (gift) gift->Caught();
}

void ItemManager::UpdateBelt() {
    if (belt) belt->UpdateBelt();
}

// --- per frame -------------------------------------------------------------------------------

void ItemManager::Update() {
    // The displays are interface: they move on real time, paused or not.
    const float dt = engine::Time::UnscaledDeltaTime();
    const SceneManager* scene = SceneManager::instance;
    const StoryManager* story = StoryManager::instance;
    // With no story manager the intro counts as not done, so the opponent's display stays faded
    // out.
    const bool introDone = story && story->introCompleted;
    // The score display fades itself (ScoreDisplay); the opponent's display is faded here.
    const bool showBoss = scene && scene->gameStarted && !scene->isEndless && introDone;
    // Called each frame with the wanted state, so the fade turns round by itself when the state
    // changes.
    if (bossInfoCanvas) bossInfoCanvas->FadeShown(showBoss, dt);
}

} // namespace Korvan
