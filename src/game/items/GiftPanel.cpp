/*
 * Runs a gift from the moment it is won until the panel is closed. GotItem picks or looks up the
 * item, halts the fight, fills the panel and starts the catching animation; the figure's event, or
 * a direct call when that animation cannot play, leads to Caught, which opens the panel and equips
 * what is worn. GotCoin opens the panel without a catch. The shared switch is gotItemOpen: while
 * it is set the per-frame methods grow the coin and fade the panel in, and once CloseGotItem
 * clears it they run both backwards.
 */
#include "game/items/GiftPanel.h"

#include <algorithm>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorPicture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/HeldWeapons.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextKeys.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

// Scale units per second for x, y and z. Each is three times the full scale on its axis (42 to 14,
// 6.3 to 2.1), so all axes finish together after a third of a second. Change both arrays in step,
// because UpdateCoin tests x alone.
constexpr float CoinGrowth[3] = {42.0f, 42.0f, 6.3f};
constexpr float CoinFullScale[3] = {14.0f, 14.0f, 2.1f};
// Alpha per second: a full fade takes a third of a second, as long as the coin's growth.
constexpr float PanelFadeRate = 3.0f;
constexpr float CoinGiftPictureSize = 250.0f;
// Where the panel shows its picture, canvas units.
constexpr engine::Vector2 WeaponBox{440.0f, 210.0f};
constexpr engine::Vector2 HatBox{230.0f, 230.0f};
constexpr engine::Vector2 BeltBox{300.0f, 220.0f};

std::string Text(std::string_view key) { return LanguageManager::Text(key); }

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->Object().SetActive(shown);
}

void SavePlayer() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();
}

// One more duplicate won, copied into the player record (the caller saves it).
void CountDuplicate() {
    StatManager::Add(StatManager::DuplicateItemsWon, 1);
    StatManager::Save();
}

// The ids of a list's items open at the belt level, but for the bare default.
template <class T>
void AddOpen(const std::vector<T*>& list, std::string_view bare, int level, std::vector<std::string>& out) {
    // An item with unlockLevel 5 is left out at level 4 and open from level 5; zero or less means
    // open at any level.
    for (const Item* item : list)
        if (item->id != bare && (item->unlockLevel <= 0 || item->unlockLevel <= level)) out.push_back(item->id);
}

// A won item is worn; a duplicate leaves what was worn. Either way it is what the menu goes
// back to.
template <class T>
void WearGift(T* gift, bool duplicate, T*& current, T*& previous) {
    // Must come before current is overwritten, or the item worn until now would be lost.
    previous = current;
    if (!duplicate) current = gift;
}

} // namespace

// --- lifecycle -------------------------------------------------------------------------------

void GiftPanel::OnEnable() {
    // Before Start the figure is not wired yet; Start subscribes.
    if (started) Subscribe();
}

void GiftPanel::OnDisable() { eventConnection.Disconnect(); }

void GiftPanel::OnDestroy() { eventConnection.Disconnect(); }

void GiftPanel::Subscribe() {
    // Both Start and OnEnable may get here. Without the Connected test a second subscription would
    // make one catch run Caught twice.
    if (eventConnection.Connected() || !skeleton) return;
    eventConnection = skeleton->SubscribeEvents(
        [this](engine::TrackEntry& entry, const engine::EventKey& event) { OnSkeletonEvent(entry, event); });
}

void GiftPanel::OnSkeletonEvent(engine::TrackEntry& /*entry*/, const engine::EventKey& event) {
    static const engine::EventId Catch = engine::EventId::Of(CatchEventName);
    if (event.id == Catch) Caught();
}

void GiftPanel::Start() {
    // The coin goes over everything else on the panel.
    if (coinRenderer)
        if (engine::RectTransform* rect = coinRenderer->Rect()) rect->SetAsLastSibling();
    // From here on OnEnable subscribes by itself, which restores the connection that OnDisable
    // drops.
    started = true;
    Subscribe();
    if (!beltSprite) beltSprite = engine::VectorPicture::Load(ItemManager::BeltPicture);
    if (!beltStripeSprite) beltStripeSprite = engine::VectorPicture::Load(ItemManager::BeltStripePicture);
}

// --- gifts -----------------------------------------------------------------------------------

void GiftPanel::GotItem() {
    if (!items) return;
    // The upper end is exclusive, as the index pick below also relies on, so this gives 1 (weapon)
    // or 2 (hat).
    const int kind = engine::Random::Range(1, 3);
    const int level = ItemManager::BeltLevel();
    std::vector<std::string> candidates;
    if (kind == 1)
        AddOpen(items->catalogue.weaponsById.InOrder(), "fist0", level, candidates);
    else
        AddOpen(items->catalogue.hatsById.InOrder(), "hat0", level, candidates);
    if (candidates.empty()) {
        engine::Log::Warning("[ItemManager] no item to give");
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    GotItem(kind, candidates[static_cast<std::size_t>(pick)], false);
}

bool GiftPanel::Present(Item& item, const Shelf& shelf, const std::string& typeLine) {
    bool duplicate = false;
    // Ownership is asked before Own is called; the other way round each new item would count as a
    // duplicate.
    if (!item.IsOwned()) {
        SetText(shelf.duplicate, Text("new"));
        item.Own();
    } else {
        CountDuplicate();
        duplicate = true;
        SetText(shelf.duplicate, Text("duplicate"));
    }
    ShowPanelPicture(shelf.image, shelf.picturePrefix + item.id, item.sprite, shelf.box);
    SetShown(shelf.image, true);
    if (droppingItem) {
        droppingItem->sprite = item.sprite;
        droppingItem->Object().SetLocalEulerAngles({0.0f, 0.0f, shelf.dropAngle});
    }
    SetText(shelf.name, item.GetName() + "\n<color=#ffffff><size=24>" + typeLine + "</size></color>");
    return duplicate;
}

// The order matters: look the item up, halt the fight, start the catch, record and save the gift,
// and only then let Caught run.
void GiftPanel::GotItem(int type, const std::string& id, bool isBelt) {
    if (!items) return;
    Weapon* giftWeapon = nullptr;
    Hat* giftHat = nullptr;
    if (!isBelt) {
        if (type == 1)
            giftWeapon = items->catalogue.FindWeapon(id);
        else
            giftHat = items->catalogue.FindHat(id);
        // Checked before anything is changed, so an unknown id leaves the fight running instead of
        // pausing it with no panel to close.
        if (!giftWeapon && !giftHat) {
            engine::Log::Warning("[ItemManager] no item \"" + id + "\" to give");
            return;
        }
    }

    isLastItemBelt = false;
    isDuplicate = false;
    if (SceneManager::instance) SceneManager::instance->gettingItem = true;
    items->CloseItemMenu();
    if (weapons) weapons->StopTrails();
    if (NpcManager::instance) NpcManager::instance->PauseAll();

    if (weapons) weapons->HideAll();
    SetShown(droppingItem, true);
    // All three pictures are hidden first because the panel is reused; the branch for this gift
    // shows its own again.
    SetShown(gotWeaponImage, false);
    SetShown(gotHatImage, false);
    SetShown(gotBeltImage, false);
    // The catch comes from the animation: it must run even if the fighter was frozen, and a figure
    // without it catches at once rather than leaving the gift hanging.
    bool catching = false;
    if (skeleton && skeleton->IsValid()) {
        skeleton->SetTimeScale(1.0f);
        catching = skeleton->SetAnimation(0, "CatchingBox", false) != nullptr;
    }
    if (isBelt) {
        GotBelt(catching);
        return;
    }

    // Clears what an earlier belt gift set, so closing this panel does not complete a story level.
    endStory = false;
    SetText(youEarnedText, Text("youEarned"));
    // A belt gift tints the falling picture with the belt colour, which would otherwise carry over
    // to this item.
    if (droppingItem) droppingItem->color = engine::Color::White();
    if (giftWeapon) {
        const Shelf shelf{gotWeaponImage, gotWeaponText, weaponDuplicateText, ItemCatalogue::WeaponPicturePrefix,
                          WeaponBox, -45.0f};
        // The weapon's category is read here without a test, so a catalogue weapon must have one
        // by now.
        isDuplicate = Present(*giftWeapon, shelf, Text(WeaponTypeKey(giftWeapon->category->categoryName)));
        WearGift(giftWeapon, isDuplicate, items->currentWeapon, items->previousWeapon);
    } else {
        const Shelf shelf{gotHatImage, gotHatText, hatDuplicateText, ItemCatalogue::HatPicturePrefix, HatBox, 0.0f};
        isDuplicate = Present(*giftHat, shelf, Text("hat"));
        WearGift(giftHat, isDuplicate, items->currentHat, items->previousHat);
    }
    SetShown(droppingItem, true);
    // Saved before the catch and after WearGift, so the record is written with the new item
    // already current, even if the animation never reaches its event.
    SavePlayer();
    // Has to stay last: Caught equips the current weapon and hat, which WearGift has just set.
    if (!catching) Caught();
}

// Shows the belt that follows the current level and leaves the level itself alone; that is left to
// LevelCompleted when the panel closes. The caller has already checked items, which is used here
// without a test.
void GiftPanel::GotBelt(bool catching) {
    isLastItemBelt = true;
    const int level = ItemManager::BeltLevel();
    // The current level is the next belt's colour index, since a worn belt uses level - 1. At
    // level 3 the gift is level 4, "green", with index 3; the name below is looked up with
    // colorIndex + 1, which is 4 again.
    const int colorIndex = std::clamp(level, 0, Belts::TopColorIndex);
    const engine::Color color = items->beltColors[static_cast<std::size_t>(colorIndex)];
    if (droppingItem) {
        droppingItem->sprite = beltSprite;
        droppingItem->Object().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        droppingItem->color = color;
    }
    ShowPanelPicture(gotBeltImage, ItemManager::BeltPicture, beltSprite, BeltBox);
    if (gotBeltImage) gotBeltImage->color = color;
    SetShown(gotBeltImage, true);
    ShowPanelPicture(gotBeltAltImage, ItemManager::BeltStripePicture, beltStripeSprite, BeltBox);
    SetShown(gotBeltAltImage, level != 0 && Belts::Striped(colorIndex));

    // The empty tests run from left to right, so the first entry is read only when the list has
    // one. With no save manager there is no champion either.
    const bool noChampion = !SaveLoadManager::instance || SaveLoadManager::instance->playerData.nightSentinelData.empty() ||
                            SaveLoadManager::instance->playerData.nightSentinelData[0].empty();
    // Levels up to 15 name the next belt. Level 16 does so only when a champion is recorded, and
    // otherwise gets the congratulations; from level 17 on it is always the congratulations.
    if (level < Belts::EclipseLevel && !(level == Belts::BlackLevel && noChampion)) {
        SetText(youEarnedText, Text("youEarned"));
        SetText(gotBeltText, engine::TextFormat::Format(Text("colorBelt"), ItemManager::LevelToBeltString(colorIndex + 1)));
    } else {
        SetText(youEarnedText, Text("congratulations"));
        SetText(gotBeltText, Text("youAreNightSentinel"));
    }
    // Read by CloseGotItem, which then completes the story level.
    endStory = true;
    if (!catching) Caught();
}

void GiftPanel::ShowGiftPanel() {
    gotItemOpen = true;
    if (gotItem) {
        // Set to zero before the object is activated, so the panel does not flash at full strength
        // before fading in.
        gotItem->alpha = 0.0f;
        gotItem->Object().SetActive(true);
    }
    if (radialOpenAnim && radialOpenAnim->HasState("radialOpen")) radialOpenAnim->Play("radialOpen");
}

// The item was recorded and saved when it was won, so this step deals only with sound, display and
// equipping. It picks the sound by isLastItemBelt, which GotItem must have set beforehand.
void GiftPanel::Caught() {
    if (AudioManager::instance) {
        if (isLastItemBelt) AudioManager::instance->GotItemBeltSound();
        else AudioManager::instance->GotItemItemSound();
    }
    ShowGiftPanel();
    SetShown(droppingItem, false);
    if (items) {
        items->EquipCurrentWeapon(true);
        items->EquipCurrentHat(true);
    }
}

void GiftPanel::GotCoin(int amount) {
    if (AudioManager::instance) AudioManager::instance->GotItemCoinSound();
    endStory = false;
    if (SceneManager::instance) SceneManager::instance->gettingItem = true;
    SetShown(coinRenderer, true);
    const Hat* empty = items ? items->catalogue.FindHat("hat0") : nullptr;
    if (gotWeaponImage) {
        // Coins borrow the weapon's picture and text. Giving the image the bare hat's sprite
        // removes the picture of a weapon won earlier.
        gotWeaponImage->sprite = empty ? empty->sprite : nullptr;
        if (engine::RectTransform* rect = gotWeaponImage->Rect()) rect->SetSize({CoinGiftPictureSize, CoinGiftPictureSize});
    }
    SetShown(gotWeaponImage, true);
    SetShown(gotHatImage, false);
    SetShown(gotBeltImage, false);
    SetText(youEarnedText, Text("youEarned"));
    SetText(gotWeaponText, std::to_string(amount) + Text("coinsSuffixLetter"));
    // Clears a "new" or "duplicate" left by an earlier weapon gift.
    SetText(weaponDuplicateText, "");
    ShowGiftPanel();
}

// Ends the gift by clearing the switches; the panel object stays active, and UpdateGiftPanel fades
// it out and deactivates it over the next frames.
void GiftPanel::CloseGotItem() {
    if (SceneManager::instance) SceneManager::instance->gettingItem = false;
    gotItemOpen = false;
    SetShown(droppingItem, false);
    if (NpcManager::instance) NpcManager::instance->ContinueAll();
    if (gotItem && gotItem->Object().ActiveInHierarchy() && radialOpenAnim && radialOpenAnim->HasState("radialClose"))
        radialOpenAnim->Play("radialClose");
    if (SceneManager* scene = SceneManager::instance; scene && scene->menu) {
        const char* state = scene->currentState == SceneManager::State::gameOver ? "menuGameOver" : "menuOpen";
        if (scene->menu->HasState(state)) scene->menu->Play(state);
    }
    // Comes last, after the gift state is cleared and the characters go on, so the story code does
    // not start with a gift still open.
    if (endStory && StoryManager::instance) StoryManager::instance->LevelCompleted();
}

// --- per frame -------------------------------------------------------------------------------

void GiftPanel::UpdateCoin(float dt) {
    if (!coinRenderer) return;
    engine::SceneObject& coin = coinRenderer->Object();
    engine::Vector3 scale = coin.LocalScale();
    if (gotItemOpen) {
        // Repeated each frame while the panel is open, so a slowdown or freeze set elsewhere does
        // not last under it.
        if (skeleton) skeleton->SetTimeScale(1.0f);
        engine::Time::SetTimeScale(1.0f);
        // Item and belt gifts do not activate the coin, so it normally stays hidden for them.
        if (!coin.ActiveSelf()) return;
        if (scale.x < CoinFullScale[0]) {
            scale = {scale.x + CoinGrowth[0] * dt, scale.y + CoinGrowth[1] * dt, scale.z + CoinGrowth[2] * dt};
            // Cuts off the overshoot: from 13.9 a step of 0.016 s adds 0.672 and would give
            // 14.572, so the scale is set to exactly 14.
            if (scale.x >= CoinFullScale[0]) scale = {CoinFullScale[0], CoinFullScale[1], CoinFullScale[2]};
            coin.SetLocalScale(scale);
        }
    } else if (coin.ActiveSelf()) {
        scale = {scale.x - CoinGrowth[0] * dt, scale.y - CoinGrowth[1] * dt, scale.z - CoinGrowth[2] * dt};
        if (scale.x <= 0.0f) {
            // Leaves the coin at zero size, from where the next coin gift grows it again.
            coin.SetLocalScale({0.0f, 0.0f, 0.0f});
            coin.SetActive(false);
        } else {
            coin.SetLocalScale(scale);
        }
    }
}

void GiftPanel::UpdateGiftPanel(float dt) {
    if (!gotItem) return;
    if (gotItemOpen) {
        // At alpha 0.98 a step of 0.016 s would give 1.028; min keeps it at 1.
        if (gotItem->alpha < 1.0f) gotItem->alpha = std::min(1.0f, gotItem->alpha + PanelFadeRate * dt);
    } else if (gotItem->Object().ActiveSelf()) {
        if (gotItem->alpha > 0.0f) gotItem->alpha -= PanelFadeRate * dt;
        // Tested apart from the step above, so a panel already at zero when it is closed is
        // deactivated too.
        if (gotItem->alpha <= 0.0f) {
            gotItem->alpha = 0.0f;
            gotItem->Object().SetActive(false);
        }
    }
}

void GiftPanel::Update() {
    // Interface: it moves on real time, paused or not.
    const float dt = engine::Time::UnscaledDeltaTime();
    UpdateCoin(dt);
    UpdateGiftPanel(dt);
}

} // namespace Korvan
