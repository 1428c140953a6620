/*
 * Assembles the weapon slots, gift panel, language popup and worn belt's template in code and
 * connects them to the item components. AddItemSystems is the way in: it puts the components on
 * one object, links them by plain pointers, then hands them to the builders. The builders write
 * what they make into component fields, so the components have to exist first. Panels, trails and
 * gift pictures start inactive and wait to be shown. The belt differs: its builder is stored in a
 * template instead of being called here.
 */
#include "game/items/ItemSetup.h"

#include <string>

#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorPicture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/items/Belts.h"
#include "game/items/BeltDisplay.h"
#include "game/items/GiftPanel.h"
#include "game/items/HeldWeapons.h"
#include "game/items/ItemMenu.h"
#include "game/items/ItemManager.h"
#include "game/items/PictureScale.h"
#include "game/items/WeaponTrail.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextLanguageSetter.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

constexpr int GiftCanvasOrder = 40;
constexpr int LanguageCanvasOrder = 60;
// The coin of a coin gift at its full scale of 14, canvas units.
constexpr float CoinShownSize = 168.0f;
const Color Gold = Color::FromBytes(255, 206, 84);
const Color PanelColor = Color::FromBytes(28, 30, 46, 236);

// Makes the object follow a bone, with its rotation and flip. A valid figure is bound at once;
// with a null or invalid one the follower keeps just the bone's name, so the scene can still be
// built.
engine::BoneFollower* FollowBone(SceneObject& object, engine::SkeletonAnimation* figure, const char* bone) {
    auto* follower = object.AddComponent<engine::BoneFollower>();
    follower->followBoneRotation = true;
    follower->followSkeletonFlip = true;
    if (figure && figure->IsValid())
        follower->SetBone(figure, bone);
    else
        follower->boneName = bone;
    return follower;
}

void Localize(engine::Text* label, const char* key, bool upper) {
    auto* setter = label->Object().AddComponent<TextLanguageSetter>();
    setter->key = key;
    setter->isUpper = upper;
}

// Creates the text empty; the words come from Localize or from the component that keeps the
// pointer. Long lines wrap at the box's width, and extra lines run past its height instead of
// being cut.
engine::Text* Label(SceneObject& parent, const char* name, float size, Vector2 box, Vector2 position, Color color,
                    bool bold) {
    engine::Text* text = engine::UiFactory::CreateText(parent, name, "", size, box, position,
                                                       engine::Text::Alignment::MiddleCenter, color);
    if (bold) text->font = engine::FontLibrary::Shared().Bold();
    text->horizontalOverflow = engine::Text::HorizontalOverflow::Wrap;
    text->verticalOverflow = engine::Text::VerticalOverflow::Overflow;
    return text;
}

// The 10 by 10 size is a start value that builders replace for the flag, coin and stripe. Pointer
// hits are off so that a flag does not take its button's press.
engine::Image* Picture(SceneObject& parent, const char* name, Vector2 position) {
    engine::Image* image = engine::UiFactory::CreateImage(parent, name, {10, 10}, Color::White(), position);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// Builds one set of objects per weapon slot, then the single falling gift. The player must exist,
// because every set hangs under it; AddItemSystems skips the call otherwise.
void BuildWeaponSlots(engine::Scene& scene, const ItemSceneRefs& refs, HeldWeapons& weapons, GiftPanel& gift) {
    const std::shared_ptr<const engine::Sprite> glowPicture = engine::VectorPicture::Load("Items/WeaponGlow");
    for (int slot = 0; slot < ItemManager::SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        const char* bone = ItemManager::WeaponSlotNames[i];
        SceneObject& parent = scene.CreateObject(std::string("ItemParent_") + bone, refs.player);
        FollowBone(parent, refs.playerFigure, bone);

        SceneObject& weapon = scene.CreateObject("Weapon", &parent);
        auto* loose = weapon.AddComponent<engine::SpriteRenderer>();
        // Draw order is relative to the figure. With the default order of 5 the glow gets 4, the
        // weapon 6, the trail 7 and the falling gift 8, so the glow lies behind the fighter and
        // the rest in front.
        loose->sortingOrder = refs.figureSortingOrder + 1;
        loose->SetEnabled(false);
        auto* collider = weapon.AddComponent<engine::Collider2D>();
        collider->size = {0.3f, 0.06f};
        // Thrown weapons carry category 4 and mask 1. Since 4 & 1 is 0, two of them pass through
        // each other.
        collider->material.category = ItemPhysicsCategory;
        collider->material.mask = 0x0001;
        collider->material.density = 2.0f;
        auto* body = weapon.AddComponent<engine::Rigidbody2D>();
        body->SetSimulated(false);
        body->angularDamping = 0.4f;

        SceneObject& glowObject = scene.CreateObject("Glow", &weapon);
        auto* glow = glowObject.AddComponent<engine::SpriteRenderer>();
        glow->sprite = glowPicture;
        glow->sortingOrder = refs.figureSortingOrder - 1;
        glow->color = Color(1, 1, 1, 0.4f);

        SceneObject& trailObject = scene.CreateObject("Trail", &weapon);
        auto* trail = trailObject.AddComponent<WeaponTrail>();
        trail->sortingOrder = refs.figureSortingOrder + 2;
        trailObject.SetActive(false);

        // The five arrays run in parallel: index i stands for the bone WeaponSlotNames[i] in each
        // of them, so a new slot needs its entry in all five.
        weapons.itemParents[i] = &parent;
        weapons.weaponSpriteRenderers[i] = loose;
        weapons.rigidBodies[i] = body;
        weapons.weaponGlows[i] = glow;
        weapons.weaponTrails[i] = trail;
    }

    SceneObject& follower = scene.CreateObject("GiftFollower", refs.player);
    FollowBone(follower, refs.playerFigure, ItemManager::GiftSlotName);
    SceneObject& dropping = scene.CreateObject("DroppingItem", &follower);
    auto* droppingItem = dropping.AddComponent<engine::SpriteRenderer>();
    droppingItem->sortingOrder = refs.figureSortingOrder + 3;
    dropping.SetActive(false);
    gift.droppingItem = droppingItem;
}

// Opening grows the rays from 0.3 to full size in 0.35 seconds and then passes on to the spin by
// itself. The spin loops until another state is played; closing shrinks them in 0.3 seconds and
// names no state to follow.
engine::Animator* RaysAnimator(SceneObject& rays) {
    auto* animator = rays.AddComponent<engine::Animator>();
    engine::AnimatorClip open("radialOpen");
    open.Scale("", {{0.0f, {0.3f, 0.3f}}, {0.35f, {1.0f, 1.0f}}}, engine::AnimatorClip::Curve::EaseOut)
        .Alpha("", {{0.0f, 0.0f}, {0.3f, 1.0f}});
    engine::AnimatorClip spin("radialSpin", true);
    // One turn in 18 seconds is 20 degrees a second. Ending on a whole turn lets the loop restart
    // without a visible jump.
    spin.Rotation("", {{0.0f, 0.0f}, {18.0f, -360.0f}});
    engine::AnimatorClip close("radialClose");
    close.Scale("", {{0.0f, {1.0f, 1.0f}}, {0.3f, {0.3f, 0.3f}}}, engine::AnimatorClip::Curve::EaseIn)
        .Alpha("", {{0.0f, 1.0f}, {0.3f, 0.0f}});
    animator->AddState("radialOpen", std::move(open), "radialSpin");
    animator->AddState("radialSpin", std::move(spin));
    animator->AddState("radialClose", std::move(close));
    return animator;
}

// Returns the close button and hands the panel out through panelOut. The weapon, hat and belt
// groups share one spot; their texts are children of the pictures, so switching a picture on or
// off takes its lines along.
engine::Button* BuildGiftPanel(engine::Scene& scene, GiftPanel& gift, SceneObject*& panelOut) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(scene, "GiftCanvas");
    canvas->sortingOrder = GiftCanvasOrder;
    SceneObject& root = canvas->Object();

    engine::RectTransform* panelRect = engine::UiFactory::CreateRect(root, "GotItem");
    panelRect->Stretch();
    SceneObject& panel = panelRect->Object();
    auto* group = panel.AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;

    engine::Image* backdrop = engine::UiFactory::CreateImage(panel, "Backdrop", {10, 10}, Color(0.02f, 0.02f, 0.06f, 0.62f));
    backdrop->Rect()->Stretch();

    engine::Image* rays = engine::UiFactory::CreateImage(panel, "Rays", {760, 760}, Color(1.0f, 0.83f, 0.42f, 0.55f),
                                                         {0, 40});
    rays->sprite = engine::VectorPicture::Load("Items/GiftRays");
    // The rays reach from y -340 to 420 and the close button from -320 to -244, so rays that took
    // pointer hits would cover the button's area. Hits are therefore off on both the image and its
    // group.
    rays->raycastTarget = false;
    rays->Object().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    gift.radialOpenAnim = RaysAnimator(rays->Object());

    gift.youEarnedText = Label(panel, "YouEarned", 46, {900, 70}, {0, 262}, Gold, true);
    Localize(gift.youEarnedText, "youEarned", true);

    // Weapon (also the coin gift's place), hat and belt: a picture with its lines under and over it.
    gift.gotWeaponImage = Picture(panel, "Weapon", {0, 40});
    gift.gotWeaponText = Label(gift.gotWeaponImage->Object(), "Name", 40, {900, 110}, {0, -175}, Color::White(), true);
    gift.weaponDuplicateText = Label(gift.gotWeaponImage->Object(), "Duplicate", 30, {600, 50}, {0, 160}, Gold, true);
    gift.gotHatImage = Picture(panel, "Hat", {0, 40});
    gift.gotHatText = Label(gift.gotHatImage->Object(), "Name", 40, {900, 110}, {0, -175}, Color::White(), true);
    gift.hatDuplicateText = Label(gift.gotHatImage->Object(), "Duplicate", 30, {600, 50}, {0, 160}, Gold, true);
    gift.gotBeltImage = Picture(panel, "Belt", {0, 40});
    gift.gotBeltAltImage = Picture(gift.gotBeltImage->Object(), "Stripe", {0, 0});
    gift.gotBeltAltImage->color = Belts::StripeColor();
    gift.gotBeltText = Label(gift.gotBeltImage->Object(), "Name", 40, {900, 110}, {0, -175}, Color::White(), true);
    // Pin the texts of each group to the panel's centre line, whatever size the picture takes.
    for (engine::Text* text : {gift.gotWeaponText, gift.weaponDuplicateText, gift.gotHatText, gift.hatDuplicateText,
                               gift.gotBeltText}) {
        text->Rect()->SetAnchor({0.5f, 0.5f});
        text->raycastTarget = false;
    }
    gift.gotBeltAltImage->Rect()->Stretch();
    gift.gotWeaponImage->Object().SetActive(false);
    gift.gotHatImage->Object().SetActive(false);
    gift.gotBeltImage->Object().SetActive(false);

    // A coin picture that fails to load or has no width leaves the sprite unset; the check also
    // keeps a zero width out of FitScale.
    engine::Image* coin = Picture(panel, "Coin", {0, 40});
    // Drawn at the size it grows to, so the full-size coin is sharp.
    if (auto picture = engine::VectorPicture::Load("Pictures/coin"); picture && picture->size.x > 0.0f)
        coin->sprite = ScaledPicture("Pictures/coin", FitScale(*picture, CoinShownSize, CoinShownSize));
    // The rect is 168 / 14 = 12 units, so growing the local scale to 14 shows the coin at 168. It
    // starts at scale 0 and inactive.
    coin->Rect()->SetSize({CoinShownSize / 14.0f, CoinShownSize / 14.0f});
    coin->Object().SetLocalScale({0, 0, 0});
    coin->Object().SetActive(false);
    gift.coinRenderer = coin;

    engine::Button* close = engine::UiFactory::CreateButton(panel, "Close", "OK", {260, 76}, {0, -282});
    if (engine::Text* label = close->Object().Find("Text") ? close->Object().Find("Text")->GetComponent<engine::Text>() : nullptr)
        Localize(label, "ok", true);
    close->onClick.AddListener([&gift] { gift.CloseGotItem(); });

    panel.SetActive(false);
    gift.gotItem = group;
    panelOut = &panel;
    return close;
}

engine::Button* BuildLanguagePopup(engine::Scene& scene, LanguageManager& languages, SceneObject*& popupOut) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(scene, "LanguageCanvas");
    canvas->sortingOrder = LanguageCanvasOrder;
    engine::RectTransform* popupRect = engine::UiFactory::CreateRect(canvas->Object(), "LanguagePopup");
    popupRect->Stretch();
    SceneObject& popup = popupRect->Object();

    engine::Image* dim = engine::UiFactory::CreateImage(popup, "Dim", {10, 10}, Color(0, 0, 0, 0.55f));
    dim->Rect()->Stretch();
    engine::Image* panel = engine::UiFactory::CreatePanel(popup, "Panel", {780, 640}, PanelColor);
    engine::Text* title = Label(panel->Object(), "Title", 38, {700, 60}, {0, 268}, Gold, true);
    Localize(title, "chooseLanguage", true);

    // Two columns filled row by row. Index 5 is odd, so x is 182, and 5 / 2 = 2 gives y = 186 -
    // 168 = 18. Five rows fit above the close button: the fifth ends at -185 and the button begins
    // at -220. A sixth would overlap it, so more than ten languages need a new layout.
    for (int i = 0; i < LanguageManager::LanguageCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::string key = LanguageManager::availableLanguages[at];
        const float x = (i % 2 == 0) ? -182.0f : 182.0f;
        const float y = 186.0f - static_cast<float>(i / 2) * 84.0f;
        engine::Button* button = engine::UiFactory::CreateButton(panel->Object(), "Language_" + key, "", {340, 70}, {x, y},
                                                                 Color::FromBytes(58, 64, 96));
        engine::Image* flag = Picture(button->Object(), "Icon", {-118, 0});
        flag->Rect()->SetSize({76, 52});
        if (SceneObject* labelObject = button->Object().Find("Text")) {
            if (auto* label = labelObject->GetComponent<engine::Text>()) {
                label->text = LanguageManager::GetLanguageString(key);
                label->Rect()->SetOffsetMin({100, 0});
                label->alignment = engine::Text::Alignment::MiddleLeft;
            }
        }
        // i is captured by value so that each button keeps its own index; a reference would
        // outlive the loop variable. The same index addresses availableLanguages, languageImages
        // and languageNameColliders, so their order must agree.
        button->onClick.AddListener([&languages, i] { languages.ChangeLanguage(i); });
        languages.languageImages[at] = flag;
        languages.languageNameColliders[at] = button;
    }

    engine::Button* close = engine::UiFactory::CreateButton(panel->Object(), "Close", "CLOSE", {240, 64}, {0, -252});
    if (SceneObject* labelObject = close->Object().Find("Text"))
        if (auto* label = labelObject->GetComponent<engine::Text>()) Localize(label, "close", true);
    close->onClick.AddListener([&languages] { languages.CloseLanguagePopup(); });

    popup.SetActive(false);
    languages.languagePopup = &popup;
    popupOut = &popup;
    return close;
}

// Fills the root of a belt made from the template. No figure is known here, so the follower gets
// just the bone's name, and the belt keeps the follower so that a figure can be bound later.
void BuildBelt(SceneObject& root) {
    engine::Scene& scene = root.GetScene();
    auto* follower = root.AddComponent<engine::BoneFollower>();
    follower->boneName = "belt";
    follower->followBoneRotation = true;
    follower->followSkeletonFlip = true;
    auto* belt = root.AddComponent<KungfuBelt>();
    belt->boneFollower = follower;
    SceneObject& main = scene.CreateObject("Belt", &root);
    auto* mainRenderer = main.AddComponent<engine::SpriteRenderer>();
    mainRenderer->sprite = engine::VectorPicture::Load("Items/BeltWorn");
    // Fixed orders that suit a figure at the default 5: the belt draws over the figure and the
    // stripe over the belt. They do not follow ItemSceneRefs::figureSortingOrder.
    mainRenderer->sortingOrder = 6;
    SceneObject& stripe = scene.CreateObject("Stripe", &root);
    auto* stripeRenderer = stripe.AddComponent<engine::SpriteRenderer>();
    stripeRenderer->sprite = engine::VectorPicture::Load("Items/BeltWornStripe");
    stripeRenderer->sortingOrder = 7;
    belt->mainSrs = {mainRenderer};
    belt->altSrs = {stripeRenderer};
}

} // namespace

const engine::Template& BeltTemplate() {
    // A local static is made on the first call and lives to the program's end, so the address
    // stored in BeltDisplay's beltPrefab stays valid across scenes.
    static const engine::Template belt{"KungfuBelt", BuildBelt};
    return belt;
}

// Missing references narrow the result instead of stopping the build: without a player there are
// no weapon slots and no falling gift, and without a LanguageManager the popup and its close
// button stay null in the returned parts.
ItemSceneParts AddItemSystems(engine::Scene& scene, const ItemSceneRefs& refs) {
    ItemSceneParts parts;
    SceneObject& object = scene.CreateObject("ItemManager");
    ItemManager& items = *object.AddComponent<ItemManager>();
    parts.itemManager = &items;
    items.skeleton = refs.playerFigure;
    items.bossInfoCanvas = refs.bossInfoCanvas;
    items.loadingObject = refs.loadingObject;
    // Its parts, behind it on the same object: the frame runs the menu, then the gift panel.
    ItemMenu& menu = *object.AddComponent<ItemMenu>();
    menu.items = &items;
    items.menu = &menu;
    HeldWeapons& weapons = *object.AddComponent<HeldWeapons>();
    weapons.skeleton = refs.playerFigure;
    items.weapons = &weapons;
    // Added after the menu to keep the frame order named above, and after HeldWeapons because it
    // takes a pointer to it.
    GiftPanel& gift = *object.AddComponent<GiftPanel>();
    gift.items = &items;
    gift.weapons = &weapons;
    gift.skeleton = refs.playerFigure;
    items.gift = &gift;
    BeltDisplay& belt = *object.AddComponent<BeltDisplay>();
    belt.items = &items;
    belt.skeleton = refs.playerFigure;
    belt.beltPrefab = &BeltTemplate();
    items.belt = &belt;

    if (refs.player) BuildWeaponSlots(scene, refs, weapons, gift);
    parts.itemMenu = BuildItemMenu(scene, menu);
    parts.giftCloseButton = BuildGiftPanel(scene, gift, parts.giftPanel);
    if (refs.languageManager)
        parts.languageCloseButton = BuildLanguagePopup(scene, *refs.languageManager, parts.languagePopup);
    items.PrefetchPictures();
    return parts;
}

} // namespace Korvan
