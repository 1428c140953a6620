/*
 * Builds the leaderboard's canvas and fills the manager with pointers to the parts it drives
 * later; clicks travel back through listeners that call the manager. The full-screen group starts
 * invisible and untouchable, and holds the panel with the tabs, list and dialogs. The version
 * pop-up and the loading badge hang directly on the canvas, so that group's alpha does not reach
 * them. The listeners refer to the manager without owning it, so it must outlive the buttons. The
 * menu's blur pointer is copied at build time, so BuildMenuUi has to run first for the two screens
 * to share it.
 */
#include "game/scene/LeaderboardUi.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/MenuManager.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextLanguageSetter.h"
#include "game/online/LeaderboardsManager.h"
#include "game/online/RankContainer.h"
#include "game/scene/SceneArt.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiFactory;
using engine::Vector2;
using Align = engine::Text::Alignment;

// Higher than the menu canvas (20), so the screen covers the menu it is opened from.
constexpr int SortingOrder = 40;
// Positions inside the panel are measured from its centre, which puts its edges at x = ±410 and y
// = ±330.
constexpr Vector2 PanelSize{820.0f, 660.0f};
constexpr Vector2 ListSize{760.0f, 460.0f};
// The columns in BuildRow, the scroll content and the row holder are all laid out from this width,
// so they change together.
constexpr float RowWidth = 740.0f;
const Color PanelColor = Color::FromBytes(24, 27, 46, 245);
const Color TabColor = Color::FromBytes(46, 52, 84);
const Color ErrorColor = Color::FromBytes(255, 110, 90);

// A label filled from a language key when the scene starts.
engine::Text* KeyedText(SceneObject& parent, const char* name, const char* key, float size, Vector2 box, Vector2 position,
                        Align align = Align::MiddleCenter, bool upper = false) {
    // The text is looked up here as well, so the label is not blank before the setter has run.
    engine::Text* text = UiFactory::CreateText(parent, name, LanguageManager::Text(key), size, box, position, align);
    auto* setter = text->Object().AddComponent<TextLanguageSetter>();
    setter->key = key;
    setter->isUpper = upper;
    return text;
}

// Returns null when the button has no "Text" child or that child holds no text component;
// BuildTabs stores the result in the manager as it is. The callers create their buttons with an
// empty caption and rely on this to fill it.
engine::Text* ButtonLabel(engine::Button* button, const char* key) {
    auto* label = button->Object().Find("Text") ? button->Object().Find("Text")->GetComponent<engine::Text>() : nullptr;
    if (label) {
        label->text = LanguageManager::Text(key);
        label->Object().AddComponent<TextLanguageSetter>()->key = key;
    }
    return label;
}

// One row; built for the hidden template and for every copy.
void BuildRow(SceneObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {RowWidth, 35.0f};
    auto* row = root.AddComponent<RankContainer>();
    row->image = root.AddComponent<engine::Image>();
    row->image->cornerRadius = 6.0f;
    // The row's images take no touches, which leaves a drag that starts on a row to the scroll
    // view behind it.
    row->image->raycastTarget = false;
    // Each x is a column's centre: the column's offset from the left edge plus half its width.
    // With left = -370, Rank is centred at -370 + 14 + 45 = -311 and covers -356 to -266, and Name
    // begins at -252. Score ends at 365, 5 units short of the row's right edge, so widening one
    // column means shifting those after it.
    const float left = -RowWidth * 0.5f;
    auto label = [&](const char* name, float x, float width, Align align) {
        engine::Text* text = UiFactory::CreateText(root, name, "", 21.0f, {width, 32.0f}, {x, 0.0f}, align);
        // Names come from other players: never read as markup.
        text->richText = false;
        return text;
    };
    row->rank = label("Rank", left + 14.0f + 45.0f, 90.0f, Align::MiddleRight);
    row->name = label("Name", left + 118.0f + 150.0f, 300.0f, Align::MiddleLeft);
    row->name->font = engine::FontLibrary::Shared().Bold();
    engine::Image* belt = UiFactory::CreateImage(root, "Belt", {70.0f, 12.0f}, Color::White(), {left + 470.0f, 0.0f});
    belt->cornerRadius = 3.0f;
    belt->raycastTarget = false;
    row->belt = belt;
    // A child of the belt, so it moves and hides with it; 4 units high against the belt's 12, it
    // leaves the belt's colour showing above and below.
    engine::Image* stripe = UiFactory::CreateImage(belt->Object(), "Stripe", {70.0f, 4.0f}, Color::Black());
    stripe->raycastTarget = false;
    row->altBelt = stripe;
    row->eclipseBelt = label("Eclipse", left + 535.0f, 60.0f, Align::MiddleLeft);
    row->coinCombo = label("CoinCombo", left + 610.0f, 70.0f, Align::MiddleRight);
    row->coinCombo->color = Color::FromBytes(242, 178, 51);
    row->score = label("Score", left + 690.0f, 90.0f, Align::MiddleRight);
    SceneObject& edit = root.CreateChild("EditTitle");
    edit.AddComponent<engine::RectTransform>()->sizeDelta = {30.0f, 30.0f};
    edit.SetActive(false);
    row->editTitle = &edit;
}

// Created on the first call and kept until the program ends. BuildList hands its address to the
// manager for later copies, so it must not become a local or a temporary.
const engine::Template& RowTemplate() {
    static const engine::Template row{"RankContainer", BuildRow};
    return row;
}

// The two arrays run in parallel, and their index is also the ranking number passed to
// UpdateRankings: reordering the tabs means changing all three together.
void BuildTabs(SceneObject& panel, LeaderboardsManager& manager) {
    const char* keys[] = {"rankingBelt", "rankingCoinCombo", "rankingScore"};
    engine::Text** labels[] = {&manager.ranking1Text, &manager.ranking2Text, &manager.ranking3Text};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at x = -252, 0 and 252, so tabs 240 wide have 12 units between them.
        engine::Button* tab = UiFactory::CreateButton(panel, std::string("Tab") + std::to_string(i), "", {240.0f, 52.0f},
                                                      {-252.0f + 252.0f * static_cast<float>(i), 210.0f}, TabColor);
        *labels[i] = ButtonLabel(tab, keys[i]);
        // The index is copied, because the loop variable is gone by the time a tab is clicked; the
        // manager is held by reference.
        tab->onClick.AddListener([&manager, i] { manager.UpdateRankings(i); });
    }
}

// Nests the rows two levels deep: the scroll view's content sets the bounds, and a holder inside
// it carries the rows. The manager gets both, so it can size the bounds and place the rows
// separately.
void BuildList(engine::Scene& scene, SceneObject& panel, LeaderboardsManager& manager) {
    // Centred at y = -50 and 460 high, the list reaches up to 180, just below the tabs, whose
    // lower edge is at 184.
    engine::ScrollView* scroll = UiFactory::CreateScrollView(panel, "List", ListSize, {RowWidth, ListSize.y}, {0.0f, -50.0f}, false, true);
    scroll->movementType = engine::ScrollView::MovementType::Elastic;
    // The content is the scroll bounds: anchored to the top centre of the viewport.
    engine::RectTransform* stopper = scroll->content;
    stopper->Object().SetName("ScrollStopper");
    stopper->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    stopper->pivot = {0.5f, 1.0f};
    // As tall as the viewport to begin with, so there is nothing to scroll until the content is
    // made taller.
    stopper->sizeDelta = {RowWidth, ListSize.y};
    stopper->SetAnchoredPosition({0.0f, 0.0f});
    // The holder has no height and its pivot is at the top, so y = 0 inside it is the top of the
    // list and rows go down into negative y.
    engine::RectTransform* holder = UiFactory::CreateRect(stopper->Object(), "ContentHolder", {RowWidth, 0.0f});
    holder->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    holder->pivot = {0.5f, 1.0f};
    holder->SetAnchoredPosition({0.0f, 0.0f});
    manager.scrollStopper = stopper;
    manager.contentHolder = holder;

    // The hidden row sits half a step below the holder's top, so that its upper edge and not its
    // centre starts there; a step of 40 would give y = -20. itemHeight is read now, so it must be
    // set before the screen is built.
    SceneObject& prefab = scene.Instantiate(RowTemplate(), &holder->Object());
    prefab.SetLocalPosition({0.0f, -manager.itemHeight * 0.5f, 0.0f});
    prefab.SetActive(false);
    manager.rankContainerPrefab = prefab.GetComponent<RankContainer>();
    manager.rankContainerTemplate = &RowTemplate();
}

// Built after the list in the same panel, so it lies over the rows. It starts hidden, and the
// manager keeps its box in nameContainer to show it.
void BuildNameDialog(SceneObject& panel, LeaderboardsManager& manager) {
    engine::Image* dialog = UiFactory::CreatePanel(panel, "NameDialog", {600.0f, 330.0f}, Color::FromBytes(34, 38, 64, 252), {0.0f, -30.0f});
    dialog->raycastTarget = true; // the rows behind take no touches while it is up
    SceneObject& box = dialog->Object();
    KeyedText(box, "Title", "chooseName", 34.0f, {560.0f, 50.0f}, {0.0f, 118.0f}, Align::MiddleCenter, true)->font =
        engine::FontLibrary::Shared().Bold();
    KeyedText(box, "Rules", "nameRules", 22.0f, {560.0f, 34.0f}, {0.0f, 72.0f});
    engine::InputField* field = UiFactory::CreateInputField(box, "NameInput", "", {420.0f, 60.0f}, {0.0f, 10.0f});
    // Taken from the wire format's own constant, so the field and the protocol cannot drift apart
    // when the limit changes.
    field->characterLimit = static_cast<int>(wire::MaxNameLength);
    manager.nameInputText = field;
    manager.nameErrorText = UiFactory::CreateText(box, "Error", "", 22.0f, {560.0f, 34.0f}, {0.0f, -48.0f}, Align::MiddleCenter, ErrorColor);
    engine::Button* confirm = UiFactory::CreateButton(box, "Confirm", "", {260.0f, 64.0f}, {0.0f, -112.0f});
    ButtonLabel(confirm, "confirm");
    confirm->onClick.AddListener([&manager] { manager.RegisterName(); });
    // Submitting from the keyboard does the same as the confirm button. The submitted string is
    // ignored, since the manager already holds the field itself.
    field->onSubmit.AddListener([&manager](const std::string&) { manager.RegisterName(); });
    manager.nameContainer = &box;
    box.SetActive(false);
}

// Hangs on the canvas root and not on the screen: the screen's group starts with alpha 0 and
// interactable off, which would hide the pop-up and disable its button. The dim belongs to the
// holder, so switching the holder off removes both.
void BuildVersionPopup(SceneObject& root, LeaderboardsManager& manager) {
    // Over everything and usable while the screen itself is faded out.
    SceneObject& holder = root.CreateChild("WrongVersionPopup");
    holder.AddComponent<engine::RectTransform>()->Stretch();
    engine::Image* dim = holder.AddComponent<engine::Image>();
    dim->color = Color(0.0f, 0.0f, 0.0f, 0.55f);
    engine::Image* popup = UiFactory::CreatePanel(holder, "Popup", {620.0f, 300.0f}, PanelColor);
    manager.versionPopText = UiFactory::CreateText(popup->Object(), "Text", "", 28.0f, {560.0f, 150.0f}, {0.0f, 40.0f});
    engine::Button* ok = UiFactory::CreateButton(popup->Object(), "Ok", "", {220.0f, 64.0f}, {0.0f, -95.0f});
    ButtonLabel(ok, "ok");
    ok->onClick.AddListener([&manager] { manager.CloseVersionPopup(); });
    manager.wrongVersionPopup = &holder;
    holder.SetActive(false);
}

void BuildTitleMenu(SceneObject& panel, LeaderboardsManager& manager) {
    // Choosing a title means nothing yet, so nothing on the screen opens this menu.
    engine::Image* menu = UiFactory::CreatePanel(panel, "TitleMenu", {480.0f, 260.0f}, Color::FromBytes(34, 38, 64, 252));
    KeyedText(menu->Object(), "Title", "pickTitle", 30.0f, {440.0f, 44.0f}, {0.0f, 80.0f}, Align::MiddleCenter, true);
    manager.titleDropdown = UiFactory::CreateDropdown(menu->Object(), "TitleDropdown", {LanguageManager::Text("leaderboards")},
                                                      {360.0f, 54.0f}, {0.0f, 10.0f});
    engine::Button* pick = UiFactory::CreateButton(menu->Object(), "Pick", "", {200.0f, 56.0f}, {-110.0f, -80.0f});
    ButtonLabel(pick, "ok");
    pick->onClick.AddListener([&manager] { manager.PickTitle(); });
    engine::Button* close = UiFactory::CreateButton(menu->Object(), "Close", "", {200.0f, 56.0f}, {110.0f, -80.0f}, TabColor);
    ButtonLabel(close, "close");
    close->onClick.AddListener([&manager] { manager.CloseTitleMenu(); });
    manager.titleMenu = &menu->Object();
    menu->Object().SetActive(false);
}

// Also a child of the canvas root, so it can show while the leaderboard is closed. It is returned
// switched off, and whoever receives it turns it on and off.
SceneObject* BuildLoading(SceneObject& root) {
    engine::Image* badge = UiFactory::CreatePanel(root, "Loading", {300.0f, 70.0f}, Color(0.0f, 0.0f, 0.0f, 0.7f), {0.0f, -300.0f}, 35.0f);
    KeyedText(badge->Object(), "Text", "loading", 28.0f, {280.0f, 60.0f}, {0.0f, 0.0f});
    badge->Object().SetActive(false);
    return &badge->Object();
}

void BuildMenuEntry(SceneObject& menuParent, LeaderboardsManager& manager) {
    // A holder of its own, beside the play button opposite the item menu: hiding the entry when
    // offline hides only this.
    SceneObject& holder = UiFactory::CreateNode(menuParent, "LeaderboardEntry", engine::UiPlace::At({0.5f, 0.0f}, {-298, 12}, {170, 72}, {0.5f, 0.0f}));
    // The face fills the holder and carries both the image and the click trigger, so the holder
    // itself stays a plain node for placing and hiding.
    SceneObject& face = UiFactory::CreateNode(holder, "Button", engine::UiPlace::Fill());
    engine::Image* image = UiFactory::AddDecoration(face, Color::FromBytes(58, 64, 96), 36.0f, Color(0, 0, 0, 0.5f));
    image->outlineWidth = 2.0f;
    image->outlineColor = Color(1, 1, 1, 0.6f);
    // The click trigger on this object depends on the image catching touches.
    image->raycastTarget = true;
    auto* trigger = face.AddComponent<engine::EventTrigger>();
    trigger->AddListener(engine::EventTrigger::EventType::PointerClick, &manager, &LeaderboardsManager::Open, "Open");
    SceneObject& label = UiFactory::CreateNode(face, "Label", engine::UiPlace::At({0.5f, 0.5f}, {0, 0}, {156, 60}));
    UiFactory::AddLabel(label, LanguageManager::Text("leaderboards"), 20.0f, Align::MiddleCenter, SceneArt::Paper, true);
    label.AddComponent<TextLanguageSetter>()->key = "leaderboards";
}

} // namespace

// A null menuParent is allowed: the screen is built in full, just without the menu entry. The
// loading badge is returned in either case.
SceneObject* BuildLeaderboardUi(engine::Scene& scene, LeaderboardsManager& manager, SceneObject* menuParent) {
    engine::Canvas* canvas = UiFactory::CreateCanvas(scene, "LeaderboardCanvas", {1280.0f, 720.0f}, 0.5f);
    canvas->sortingOrder = SortingOrder;
    SceneObject& root = canvas->Object();

    SceneObject& screen = root.CreateChild("Leaderboard");
    screen.AddComponent<engine::RectTransform>()->Stretch();
    manager.menuCanvas = screen.AddComponent<engine::CanvasGroup>();
    // Alpha alone would leave an invisible sheet over the game that still catches touches, so the
    // group is also made to let them through. Opening the screen has to reverse all three
    // settings.
    manager.menuCanvas->alpha = 0.0f;
    manager.menuCanvas->interactable = false;
    manager.menuCanvas->blocksRaycasts = false;
    engine::Image* dim = screen.AddComponent<engine::Image>();
    dim->color = Color(0.02f, 0.02f, 0.06f, 0.45f);

    engine::Image* panel = UiFactory::CreatePanel(screen, "Panel", PanelSize, PanelColor);
    SceneObject& box = panel->Object();
    KeyedText(box, "Title", "leaderboards", 40.0f, {600.0f, 56.0f}, {0.0f, 284.0f})->font = engine::FontLibrary::Shared().Bold();
    // Centred at 410 - 44 = 366, the 56-wide button ends at 394, 16 units inside the panel's right
    // edge.
    engine::Button* close = UiFactory::CreateButton(box, "Close", "X", {56.0f, 56.0f}, {PanelSize.x * 0.5f - 44.0f, 284.0f}, TabColor);
    close->onClick.AddListener([&manager] { manager.Close(); });

    // Later siblings draw over earlier ones, so the dialogs have to be built after the tabs and
    // the list they cover.
    BuildTabs(box, manager);
    BuildList(scene, box, manager);
    BuildNameDialog(box, manager);
    BuildTitleMenu(box, manager);
    BuildVersionPopup(root, manager);

    // The blur behind the screen is the menu's: one blur, kept up while either is open.
    if (auto* menu = scene.FindComponent<MenuManager>()) manager.blur = menu->blur;

    // Built after the screen and the version pop-up, so the badge is drawn over both.
    SceneObject* loading = BuildLoading(root);
    if (menuParent) BuildMenuEntry(*menuParent, manager);
    return loading;
}

} // namespace Korvan
