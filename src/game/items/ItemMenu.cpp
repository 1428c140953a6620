/*
 * Runs a wrap-around carousel of weapons or hats whose centred entry is tried on the fighter.
 * Opening notes what is worn and fills the list; from then on Update wraps the entries, finds the
 * one nearest the centre and has SelectScrollItem put it on the figure unsaved. Closing checks
 * ownership, then equips with saving. An entry's distance from the centre is its local x plus the
 * content's x, and scrollLastIndex carries the selection from frame to frame.
 */
#include "game/items/ItemMenu.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiText.h"
#include "game/core/AudioManager.h"
#include "game/core/CharacterManager.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextKeys.h"

namespace Korvan {
namespace {

constexpr engine::Vector3 MenuChasePoint{0.0f, -1.0f, 0.0f};
constexpr engine::Vector3 FightChasePoint{0.0f, -0.8f, 0.0f};
// The camera's target while the menu is open. Closing sets SceneManager::MenuCameraZ, a separate
// constant of the same name, so the qualifier there matters.
constexpr float MenuCameraZ = -5.0f;
constexpr float OverlayAlpha = 0.5f;
constexpr double OverlayFadeSeconds = 0.5;
// The room an entry's picture has, canvas units.
constexpr engine::Vector2 EntryPictureBox{88.0f, 120.0f};

void PlayIfPresent(engine::Animator* animator, const char* state) {
    if (animator && animator->HasState(state)) animator->Play(state);
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

engine::SceneObject* LockedNotice(engine::Text* lockedText) {
    return lockedText ? lockedText->Object().Parent() : nullptr;
}

} // namespace

void ItemMenu::OpenItemMenu() {
    SceneManager* scene = SceneManager::instance;
    if ((scene && scene->gettingItem) || itemMenuOpen || !items) return;
    if (itemsMenuCanvas) itemsMenuCanvas->Object().SetActive(true);
    if (CharacterManager* fighter = CharacterManager::instance) {
        fighter->side = 1;
        fighter->FaceLeft(false);
    }
    // Noted before anything is selected, because SelectScrollItem writes the tried item straight
    // into currentWeapon or currentHat, owned or not.
    items->previousWeapon = items->currentWeapon;
    items->previousHat = items->currentHat;
    itemMenuOpen = true;
    if (scene) {
        if (scene->chaserObject) scene->chaserObject->SetLocalPosition(MenuChasePoint);
        const engine::Color overlay = scene->OverlayColor();
        scene->Shine(engine::Color(overlay.r, overlay.g, overlay.b, OverlayAlpha), OverlayFadeSeconds);
    }
    if (NpcManager* npcs = NpcManager::instance) {
        npcs->KillAll({-1.0f, 10.0f}, {2.0f, 10.0f}, nullptr);
        npcs->PauseAll();
    }
    if (scene) scene->targetCameraZ = MenuCameraZ;
    InstantiateItemScroller(scrollerType == 0 || scrollerType == 1 ? 1 : 2);
    if (scene) {
        if (scene->currentState == SceneManager::State::gameOver) {
            PlayIfPresent(scene->menu, "closeGameOver");
        } else {
            PlayIfPresent(scene->headingAnim, "headingClose");
            PlayIfPresent(scene->menu, "menuClose");
        }
    }
}

// Buttons and keyboard leave through here alike; what stays worn depends on the selection, not on
// how the menu was left. The ownership check runs first, so the two saving calls store its outcome
// rather than an item merely tried on.
void ItemMenu::CloseItemMenu() {
    if (!itemMenuOpen || !items) return;
    items->CheckIfCurrentItemsOwned();
    items->EquipCurrentWeapon(true);
    items->EquipCurrentHat(true);
    itemMenuOpen = false;
    if (scrollView) scrollView->StopMovement();
    SceneManager* scene = SceneManager::instance;
    if (scene) {
        if (scene->chaserObject) scene->chaserObject->SetLocalPosition(FightChasePoint);
        const engine::Color overlay = scene->OverlayColor();
        scene->Shine(engine::Color(overlay.r, overlay.g, overlay.b, 0.0f), OverlayFadeSeconds);
    }
    if (NpcManager::instance) NpcManager::instance->ContinueAll();
    if (scene) scene->targetCameraZ = SceneManager::MenuCameraZ;
    if (!scene || scene->gettingItem) return;
    if (scene->currentState == SceneManager::State::gameOver) {
        PlayIfPresent(scene->menu, "menuGameOver");
    } else {
        PlayIfPresent(scene->headingAnim, "headingStart");
        PlayIfPresent(scene->menu, "menuOpen");
    }
}

void ItemMenu::ToggleItemMenu() {
    if (itemMenuOpen)
        CloseItemMenu();
    else
        OpenItemMenu();
}

// Rebuilds the list from nothing, both on opening and when the buttons switch lists. Resetting
// scrollLastIndex lets Update select the centred entry even when its index equals the old one,
// which would otherwise pass as no change.
void ItemMenu::InstantiateItemScroller(int type) {
    scrollLastIndex = NoSelection;
    scrollerType = type;
    const bool weapons = type == 1;
    SetActive(weaponsButton, !weapons);
    SetActive(hatsButton, weapons);

    // Emptied before the objects are destroyed, since the entries point to canvas groups on them
    // and the vector points into the list.
    linkedScrollItems.clear();
    scrollItemsByIndex.clear();
    engine::SceneObject* content = scrollContentContainerTransform;
    if (!content || !items) return;
    for (std::size_t i = 0; i < content->ChildCount(); ++i)
        if (engine::SceneObject* child = content->Child(i); child && child->ActiveSelf()) GetScene().Destroy(*child);
    if (!scrollItemContainerPrefabObject) {
        engine::Log::Warning("[ItemMenu] the item menu has no entry template");
        return;
    }

    // The Part's share of the native size, times one factor for the whole list so that its largest
    // picture fills an entry: our pictures are drawn smaller than the art those shares were for.
    // Weapons lie diagonally, so the longest one spans the entry's corners.
    auto listScale = [&](const auto& list, float share, engine::Vector2 box) {
        // Example: with a share of 0.25 and a box of 124 by 35, a picture of 800 by 200 pixels
        // counts as 200 by 50. Its fit is min(0.62, 0.70) = 0.62; if no other picture needs less,
        // the list's scale is 0.25 * 0.62 = 0.155, which draws it 124 units wide.
        float factor = 0.0f;
        for (const auto* item : list)
            if (item->sprite) {
                const engine::Vector2 native = item->sprite->size * item->sprite->pixelsPerUnit * share;
                if (native.x > 0.0f && native.y > 0.0f) {
                    const float fit = std::min(box.x / native.x, box.y / native.y);
                    factor = factor == 0.0f ? fit : std::min(factor, fit);
                }
            }
        return share * (factor > 0.0f ? factor : 1.0f);
    };
    auto add = [&](auto* item, int i, float pictureScale) {
        engine::SceneObject& entry = GetScene().Instantiate(*scrollItemContainerPrefabObject, content);
        entry.SetActive(true);
        auto* group = entry.GetComponent<engine::CanvasGroup>();
        if (!group) group = entry.AddComponent<engine::CanvasGroup>();
        group->alpha = 1.0f;
        group->blocksRaycasts = false;
        if (engine::SceneObject* pictureObject = entry.Find("Picture"))
            if (auto* picture = pictureObject->GetComponent<engine::Image>()) {
                picture->sprite = item->sprite;
                // What cannot be worn yet is drawn dimmed.
                picture->color = item->IsOwned() ? engine::Color::White() : engine::Color(0.42f, 0.42f, 0.48f, 0.8f);
                if (engine::RectTransform* rect = picture->Rect())
                    rect->SetSize(item->sprite ? item->sprite->size * item->sprite->pixelsPerUnit * pictureScale
                                               : engine::Vector2{});
            }
        linkedScrollItems.emplace_back(item, group, i);
        // This address stays valid because a std::list does not move its elements, neither when
        // more are added nor when wrapping splices them to the other end.
        scrollItemsByIndex.push_back(&linkedScrollItems.back());
        linkedScrollItems.back().SetLocalX(ScrollSpacing * static_cast<float>(i));
    };
    int i = 0;
    if (weapons) {
        const auto list = items->catalogue.weaponsById.InOrder();
        // Weapons are turned by 45 degrees below, so their length may reach the diagonal of an
        // 88-unit square: 88 * 1.41, about 124.
        const float scale = listScale(list, WeaponPictureScale, {EntryPictureBox.x * 1.41f, EntryPictureBox.x * 0.4f});
        for (Weapon* weapon : list) {
            add(weapon, i, scale);
            if (engine::SceneObject* picture = linkedScrollItems.back().canvasGroup->Object().Find("Picture"))
                picture->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
            ++i;
        }
    } else {
        const auto list = items->catalogue.hatsById.InOrder();
        const float scale = listScale(list, HatPictureScale, {EntryPictureBox.x, EntryPictureBox.x});
        for (Hat* hat : list) add(hat, i++, scale);
    }

    UpdateLastScrollItems();
    UpdateFirstScrollItems();

    const Weapon* weapon = items->currentWeapon;
    const Hat* hat = items->currentHat;
    // totalIndex and index are taken as positions in the InOrder lists. With nothing worn the
    // first entry is centred; a number outside the list leaves the content where it was.
    const int worn = weapons ? (weapon ? weapon->totalIndex : 0) : (hat ? hat->index : 0);
    if (worn >= 0 && worn < static_cast<int>(scrollItemsByIndex.size()))
        SetContentX(-scrollItemsByIndex[static_cast<std::size_t>(worn)]->LocalX());
    if (scrollView) scrollView->StopMovement();
}

float ItemMenu::ContentX() const {
    return scrollContentContainerTransform ? scrollContentContainerTransform->LocalPosition().x : 0.0f;
}

void ItemMenu::SetContentX(float x) {
    if (!scrollContentContainerTransform) return;
    engine::Vector3 p = scrollContentContainerTransform->LocalPosition();
    scrollContentContainerTransform->SetLocalPosition({x, 0.0f, p.z});
}

float ItemMenu::ScrollPosition(const ScrollItem& item) const { return item.LocalX() + ContentX(); }

float ItemMenu::WrapDistance() const {
    const float half = ScrollSpacing * static_cast<float>(linkedScrollItems.size()) * 0.5f;
    return std::min(ScrollWrapDistance, half);
}

// Example: 12 entries at 0 to 1100, content x 0, limit 600. Those at 1100 down to 700 go in turn
// to -100 down to -500; the one at 600 stays. The row spans 1100 units, less than twice the limit,
// so UpdateFirstScrollItems has nothing to send back.
void ItemMenu::UpdateLastScrollItems() {
    const float limit = WrapDistance();
    // At most one round: a list that cannot settle (none, or one entry) stops.
    for (std::size_t moves = 0; moves < linkedScrollItems.size() && linkedScrollItems.size() > 1; ++moves) {
        ScrollItem& last = linkedScrollItems.back();
        if (ScrollPosition(last) <= limit) break;
        last.SetLocalX(linkedScrollItems.front().LocalX() - ScrollSpacing);
        linkedScrollItems.splice(linkedScrollItems.begin(), linkedScrollItems, std::prev(linkedScrollItems.end()));
    }
}

// Mirrors the method above. Both move an entry strictly beyond the limit and leave one exactly on
// it, which would otherwise swap ends frame after frame.
void ItemMenu::UpdateFirstScrollItems() {
    const float limit = WrapDistance();
    for (std::size_t moves = 0; moves < linkedScrollItems.size() && linkedScrollItems.size() > 1; ++moves) {
        ScrollItem& first = linkedScrollItems.front();
        if (ScrollPosition(first) >= -limit) break;
        first.SetLocalX(linkedScrollItems.back().LocalX() + ScrollSpacing);
        linkedScrollItems.splice(linkedScrollItems.end(), linkedScrollItems, linkedScrollItems.begin());
    }
}

int ItemMenu::GetCurrentScrollItemIndex() const {
    if (linkedScrollItems.empty()) return NoSelection;
    const ScrollItem& first = linkedScrollItems.front();
    const int n = static_cast<int>(linkedScrollItems.size());
    const float f = ScrollPosition(first);
    // Rounds to the nearest entry, counting from the leftmost. With that one at -260, 310 / 100
    // gives 3, and the entry three further on stands at 40; at -240, 290 / 100 gives 2, standing
    // at -40. The list must be wrapped first, so that the leftmost entry is not right of the
    // centre.
    const int k = static_cast<int>(std::fabs((f - ScrollSpacing * 0.5f) / ScrollSpacing));
    int index = first.index + k;
    // The list is the index order rotated: with 12 entries, a first index of 10 and k = 3, 13
    // becomes 1.
    if (index >= n) index -= n;
    return index;
}

void ItemMenu::SelectScrollItem(ScrollItem& item) {
    if (!items) return;
    item.SetAlpha(0.0f);
    // Makes the entry left behind visible again. In a freshly built list scrollLastIndex is
    // NoSelection, and the range check skips this.
    if (scrollLastIndex >= 0 && scrollLastIndex < static_cast<int>(scrollItemsByIndex.size()))
        scrollItemsByIndex[static_cast<std::size_t>(scrollLastIndex)]->SetAlpha(1.0f);
    scrollLastIndex = item.index;
    if (AudioManager::instance) AudioManager::instance->ItemScrollSound();

    int unlockLevel = 0;
    bool owned = false;
    if (item.weapon) {
        items->currentWeapon = item.weapon;
        engine::SetTextIfDifferent(scrollItemName, item.weapon->GetName());
        engine::SetTextIfDifferent(scrollItemType, LanguageManager::Text(WeaponTypeKey(
                                                       item.weapon->category ? item.weapon->category->categoryName : "")));
        unlockLevel = item.weapon->unlockLevel;
        owned = item.weapon->IsOwned();
    } else if (item.hat) {
        items->currentHat = item.hat;
        engine::SetTextIfDifferent(scrollItemName, item.hat->GetName());
        engine::SetTextIfDifferent(scrollItemType, LanguageManager::Text("hat"));
        unlockLevel = item.hat->unlockLevel;
        owned = item.hat->IsOwned();
    }

    // Both are hidden first, then at most one returns. For unlock level 3, belt level 2 shows the
    // notice; at belt level 3 the button appears if the item is owned, and an unlocked item that
    // is not owned gets neither.
    SetActive(continueButton, false);
    SetActive(LockedNotice(lockedText), false);
    if (unlockLevel >= 1 && ItemManager::BeltLevel() < unlockLevel) {
        SetActive(LockedNotice(lockedText), true);
        engine::SetTextIfDifferent(
            lockedText, engine::TextFormat::Format(LanguageManager::Text("earnColorBelt"), ItemManager::LevelToBeltString(unlockLevel)));
    } else if (owned) {
        SetActive(continueButton, true);
    }

    if (item.weapon)
        items->EquipCurrentWeapon(false);
    else
        items->EquipCurrentHat(false);
}

void ItemMenu::StepItemMenu(int step) {
    if (!itemMenuOpen || scrollItemsByIndex.empty()) return;
    const int n = static_cast<int>(scrollItemsByIndex.size());
    const int from = scrollLastIndex >= 0 && scrollLastIndex < n ? scrollLastIndex : GetCurrentScrollItemIndex();
    if (from < 0 || from >= n) return;
    if (scrollView) scrollView->StopMovement();
    // With the selected entry at local x 300, a step of +1 sets the content to -400, centring
    // whatever stands at 400. If the selected entry was last in the row, the wrapping that follows
    // brings one there. Update then selects it in the same frame.
    SetContentX(-(scrollItemsByIndex[static_cast<std::size_t>(from)]->LocalX() + ScrollSpacing * static_cast<float>(step)));
    UpdateLastScrollItems();
    UpdateFirstScrollItems();
}

// The order matters: keys may move the content, wrapping follows, and then the centre is looked
// up, because GetCurrentScrollItemIndex counts along a wrapped list.
void ItemMenu::Update() {
    // Interface: it moves on real time, paused or not.
    const float dt = engine::Time::UnscaledDeltaTime();
    // While it fades out its buttons no longer act.
    if (itemsMenuCanvas) itemsMenuCanvas->interactable = itemMenuOpen;
    if (!itemMenuOpen) {
        if (itemsMenuCanvas) itemsMenuCanvas->FadeShown(false, 2.0f * dt);
        return;
    }

    if (items && items->skeleton) items->skeleton->SetTimeScale(1.0f);
    engine::Time::SetTimeScale(1.0f);
    if (itemsMenuCanvas) itemsMenuCanvas->FadeShown(true, 0.5f * dt);

    if (items) {
        // Both totals leave out two items: an item count of 5 with 12 weapons and 9 hats reads
        // 3/19.
        const int owned = items->ItemCount() - 2;
        const int all = items->catalogue.weaponsById.Count() + items->catalogue.hatsById.Count() - 2;
        engine::SetTextIfDifferent(itemCountText, std::to_string(owned) + "/" + std::to_string(all));
    }

    // The keyboard: a step to a neighbour, or leave.
    if (engine::Input::KeyPressed(engine::Input::Key::Right)) StepItemMenu(1);
    if (engine::Input::KeyPressed(engine::Input::Key::Left)) StepItemMenu(-1);
    if (engine::Input::KeyPressed(engine::Input::Key::Enter) || engine::Input::KeyPressed(engine::Input::Key::Back)) {
        CloseItemMenu();
        return;
    }

    UpdateLastScrollItems();
    UpdateFirstScrollItems();
    const int centre = GetCurrentScrollItemIndex();
    if (centre < 0 || centre >= static_cast<int>(scrollItemsByIndex.size())) return;
    ScrollItem& centred = *scrollItemsByIndex[static_cast<std::size_t>(centre)];
    // Neighbours are 100 apart, so the nearest entry can be 50 from the centre; between 30 and 50
    // the old selection stands.
    if (centre != scrollLastIndex && std::fabs(ScrollPosition(centred)) <= ScrollSelectDistance) SelectScrollItem(centred);

    const bool held = engine::Input::PointerHeld() || (scrollView && scrollView->IsDragging());
    // Once released, the list glides back to the selected entry. Let go with that one at -60 and
    // its neighbour at 40, the neighbour is not within 30, so the old one returns, 5 units per
    // frame at 60 frames per second.
    if (!held && scrollLastIndex >= 0 && scrollLastIndex < static_cast<int>(scrollItemsByIndex.size())) {
        const float target = -scrollItemsByIndex[static_cast<std::size_t>(scrollLastIndex)]->LocalX();
        SetContentX(engine::Mathf::MoveTowards(ContentX(), target, ScrollGlideSpeed * dt));
    }
}

} // namespace Korvan
