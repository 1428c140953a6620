/*
 * Builds the item menu's screen in code and wires it to an ItemMenu. BuildItemMenu lays out the
 * title lines, buttons, carousel band and locked notice on a canvas, stores the pieces the menu
 * drives in its pointers, and returns the buttons to its caller. ItemMenu later fills the band
 * with entries made from ScrollItemTemplate, so the names and sizes used here have to agree with
 * what it looks up.
 */
#include "game/items/ItemMenuSetup.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/items/ItemMenu.h"
#include "game/localization/TextLanguageSetter.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using Align = engine::Text::Alignment;

// Over the start and game-over screens, under the gift panel (40) and the language popup (60).
constexpr int ItemMenuCanvasOrder = 30;
constexpr float StripHeight = 150.0f;
// The band covers 112 to 262 units above the bottom edge. The equip button and the notice below it
// start at 24 and are 76 high, so they end at 100.
constexpr float StripBottom = 112.0f;
// The top-right controls stand left of the in-game menu's corner button.
constexpr float CornerClear = 112.0f;
const Color Gold = Color::FromBytes(255, 206, 84);
const Color ButtonColor = Color::FromBytes(58, 64, 96);
const Color EquipColor = Color::FromBytes(214, 64, 52);

void Localize(engine::Text* label, const char* key) {
    if (!label) return;
    auto* setter = label->Object().AddComponent<TextLanguageSetter>();
    setter->key = key;
    setter->isUpper = true;
}

engine::Text* LabelOf(engine::Button* button) {
    SceneObject* object = button ? button->Object().Find("Text") : nullptr;
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

// A rect pinned to a corner or edge of its parent: anchor and pivot the same point.
engine::RectTransform* Pin(engine::RectTransform* rect, Vector2 anchor, Vector2 position) {
    rect->SetAnchor(anchor);
    rect->pivot = anchor;
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Button* MenuButton(SceneObject& parent, const char* name, const char* key, Vector2 size, Vector2 anchor,
                           Vector2 position, Color color) {
    engine::Button* button = engine::UiFactory::CreateButton(parent, name, "", size, {}, color);
    // Positions count from the anchored corner, with y upwards: anchor {1, 1} and {-112, -28} put
    // the button's top-right corner 112 left of and 28 below the parent's.
    Pin(button->Object().GetComponent<engine::RectTransform>(), anchor, position);
    Localize(LabelOf(button), key);
    return button;
}

engine::Text* Label(SceneObject& parent, const char* name, float size, Vector2 box, Vector2 anchor, Vector2 position,
                    Color color, Align align = Align::MiddleCenter) {
    SceneObject& node = engine::UiFactory::CreateNode(parent, name, engine::UiPlace::At(anchor, position, box, anchor));
    return engine::UiFactory::AddLabel(node, "", size, align, color, true);
}

void BuildEntry(SceneObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {ItemMenu::ScrollSpacing, StripHeight};
    auto* group = root.AddComponent<engine::CanvasGroup>();
    // Entries let the pointer through, so a drag that starts on a picture reaches the scroll view
    // on the band.
    group->blocksRaycasts = false;
    // ItemMenu finds this child by the name "Picture" and sets its real size when it fills the
    // list; 10 by 10 is just a start.
    engine::Image* picture = engine::UiFactory::CreateImage(root, "Picture", {10, 10}, Color::White());
    picture->raycastTarget = false;
    picture->preserveAspect = true;
}

} // namespace

const engine::Template& ScrollItemTemplate() {
    // Made on the first call and kept until the program ends, so the pointer stored in the menu
    // stays valid across scenes.
    static const engine::Template entry{"ScrollItem", BuildEntry};
    return entry;
}

// The click listeners hold a reference to the menu, so it must outlive these buttons. The menu's
// items pointer is not set here; while it is null, OpenItemMenu returns at once.
ItemMenuParts BuildItemMenu(engine::Scene& scene, ItemMenu& menu) {
    ItemMenuParts parts;
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas(scene, "ItemMenuCanvas", {1280, 720}, 0.5f);
    canvas->sortingOrder = ItemMenuCanvasOrder;
    engine::RectTransform* rootRect = engine::UiFactory::CreateRect(canvas->Object(), "ItemsMenu");
    rootRect->Stretch();
    SceneObject& root = rootRect->Object();
    menu.itemsMenuCanvas = engine::UiFactory::AddGroup(root, 0.0f, true);

    // The selected item's name and kind, over the fighter.
    menu.scrollItemName = Label(root, "ItemName", 50, {720, 66}, {0.5f, 1.0f}, {0, -36}, Color::White());
    menu.scrollItemType = Label(root, "ItemType", 30, {560, 42}, {0.5f, 1.0f}, {0, -104}, Gold);

    // Leave, switch lists, and what is owned.
    parts.backButton = MenuButton(root, "Back", "back", {210, 68}, {0, 1}, {28, -28}, ButtonColor);
    parts.backButton->onClick.AddListener([&menu] { menu.CloseItemMenu(); });
    parts.weaponsButton = MenuButton(root, "WeaponsButton", "weapons", {260, 68}, {1, 1}, {-CornerClear, -28}, ButtonColor);
    parts.weaponsButton->onClick.AddListener([&menu] { menu.InstantiateItemScroller(1); });
    // Shares its place with the weapons button: InstantiateItemScroller shows the one that leads
    // to the other list and hides its twin.
    parts.hatsButton = MenuButton(root, "HatsButton", "hats", {260, 68}, {1, 1}, {-CornerClear, -28}, ButtonColor);
    parts.hatsButton->onClick.AddListener([&menu] { menu.InstantiateItemScroller(2); });
    menu.weaponsButton = &parts.weaponsButton->Object();
    menu.hatsButton = &parts.hatsButton->Object();
    Localize(Label(root, "OwnedCaption", 22, {260, 32}, {1, 1}, {-CornerClear, -106}, Color(1, 1, 1, 0.7f)), "itemsOwned");
    menu.itemCountText = Label(root, "ItemCount", 36, {260, 46}, {1, 1}, {-CornerClear, -138}, Color::White());

    // The carousel: a band across the screen; its content moves, the centre frame stays.
    engine::Image* strip = engine::UiFactory::CreateImage(root, "Carousel", {10, StripHeight}, Color(0.03f, 0.03f, 0.08f, 0.55f));
    engine::RectTransform* stripRect = strip->Rect();
    // Anchored to both bottom corners with a width delta of 0, the band is as wide as its parent
    // on any screen shape.
    stripRect->SetAnchors({0, 0}, {1, 0});
    stripRect->pivot = {0.5f, 0.0f};
    stripRect->sizeDelta = {0, StripHeight};
    stripRect->SetAnchoredPosition({0, StripBottom});
    engine::Image* frame = engine::UiFactory::CreateImage(strip->Object(), "Centre", {ItemMenu::ScrollSpacing + 14, StripHeight - 10},
                                                          Color(1, 1, 1, 0.08f));
    frame->cornerRadius = 14.0f;
    frame->outlineWidth = 3.0f;
    frame->outlineColor = Gold;
    // The frame lies within the band, so it must not catch the drags meant for the scroll view.
    frame->raycastTarget = false;
    engine::RectTransform* content = engine::UiFactory::CreateRect(strip->Object(), "Content", {ItemMenu::ScrollSpacing, StripHeight});
    auto* scroll = strip->Object().AddComponent<engine::ScrollView>();
    scroll->content = content;
    scroll->horizontal = true;
    scroll->vertical = false;
    // Wrapping gives the list no ends, so the content has to travel freely; its own rect is a
    // single entry wide and would be no useful bound.
    scroll->movementType = engine::ScrollView::MovementType::Unrestricted;
    scroll->inertia = true;
    scroll->decelerationRate = 0.05f;
    menu.scrollView = scroll;
    menu.scrollContentContainerTransform = &content->Object();
    menu.scrollItemContainerPrefabObject = &ScrollItemTemplate();

    // Under the carousel: wear the item, or why it cannot be worn yet.
    parts.continueButton = MenuButton(root, "Continue", "equip", {320, 76}, {0.5f, 0.0f}, {0, 24}, EquipColor);
    parts.continueButton->onClick.AddListener([&menu] { menu.CloseItemMenu(); });
    menu.continueButton = &parts.continueButton->Object();
    parts.continueButton->Object().SetActive(false);
    engine::Image* notice = engine::UiFactory::CreatePanel(root, "Locked", {720, 76}, Color::FromBytes(70, 24, 30, 230));
    // Takes the same spot as the equip button. Both start hidden, and SelectScrollItem shows at
    // most one of them.
    Pin(notice->Rect(), {0.5f, 0.0f}, {0, 24});
    notice->raycastTarget = false;
    engine::RectTransform* lockedRect = engine::UiFactory::CreateRect(notice->Object(), "Text");
    lockedRect->Stretch(10.0f);
    menu.lockedText = engine::UiFactory::AddLabel(lockedRect->Object(), "", 28, Align::MiddleCenter, Color::White(), true);
    notice->Object().SetActive(false);

    // Inactive, and with its group at alpha 0, until OpenItemMenu activates it and
    // ItemMenu::Update fades it in.
    root.SetActive(false);
    return parts;
}

} // namespace Korvan
