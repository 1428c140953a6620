/*
 * Builds the main interface canvas and returns the pointers the rest of the game drives it with.
 * BuildGameUi creates the layers in a fixed order, and each Build function adds one part and
 * records its widgets in GameUi. Most parts start hidden, either inactive or at zero alpha, and
 * wait for other code to switch them on or play one of their named animator states. Button
 * handlers look up their manager when clicked, so the interface can be built without holding
 * pointers to them.
 */
#include "engine/ui/UiText.h"
#include "game/scene/GameUi.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/localization/TextLanguageSetter.h"
#include "game/scene/SceneArt.h"
#include "engine/ui/UiFigure.h"
#include "game/story/Tutorial.h"

namespace Korvan {
namespace {

using engine::AnimatorClip;
using engine::UiFactory;
using engine::UiPlace;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using Curve = AnimatorClip::Curve;
using Align = engine::Text::Alignment;

// The group starts both inactive and at alpha 0. Whoever shows the score has to activate the
// object and also raise the alpha; doing one alone leaves it invisible.
void BuildScore(SceneObject& canvas, GameUi& ui) {
    SceneObject& group = UiFactory::CreateNode(canvas, "Score", UiPlace::Fill());
    ui.scoreGroup = UiFactory::AddGroup(group, 0.0f);
    SceneObject& points = UiFactory::CreateNode(group, "Points", UiPlace::At({0, 1}, {44, -34}, {700, 70}, {0, 1}));
    ui.pointsText = UiFactory::AddLabel(points, "", 58.0f, Align::UpperLeft, SceneArt::Paper, true);
    // Starts where the points box ends: that box hangs from -34 and is 70 high, so its lower edge
    // is at -104. Resize one and the other must move.
    SceneObject& coins = UiFactory::CreateNode(group, "Coins", UiPlace::At({0, 1}, {48, -104}, {700, 44}, {0, 1}));
    ui.coinsText = UiFactory::AddLabel(coins, "", 30.0f, Align::UpperLeft, Color::FromBytes(242, 178, 51), true);
    group.SetActive(false);
}

// The resting position is kept in one constant, used for the layout and for both clips, so the
// heading ends its entry exactly where the layout puts it and leaves from there.
void BuildHeading(SceneObject& menus, GameUi& ui) {
    const Vector2 home{0.0f, -36.0f};
    SceneObject& heading = UiFactory::CreateNode(menus, "Heading", UiPlace::At({0.5f, 1.0f}, home, {900, 250}, {0.5f, 1.0f}));
    UiFactory::AddGroup(heading, 0.0f);
    SceneObject& title = UiFactory::CreateNode(heading, "Title", UiPlace::At({0.5f, 1.0f}, {0, 0}, {900, 120}, {0.5f, 1.0f}));
    UiFactory::AddLabel(title, "RONIN RUSH", 104.0f, Align::UpperCenter, SceneArt::Paper, true);
    SceneObject& band = UiFactory::CreateNode(heading, "Band", UiPlace::At({0.5f, 1.0f}, {0, -126}, {450, 54}, {0.5f, 1.0f}));
    UiFactory::AddDecoration(band, SceneArt::Accent, 6.0f, Color(0, 0, 0, 0.45f));
    SceneObject& subtitle = UiFactory::CreateNode(band, "Subtitle", UiPlace::Fill());
    UiFactory::AddLabel(subtitle, "NIGHT SENTINEL", 38.0f, Align::MiddleCenter, SceneArt::Paper, true);

    ui.heading = heading.AddComponent<engine::Animator>();
    AnimatorClip start("headingStart");
    // An empty path animates the heading itself, while "Band" names the child, so renaming that
    // node breaks the track. The heading drops 90 units in 0.7 s and is opaque by 0.5 s. The band
    // holds a fifth of its width until 0.35 s and then opens fully by 0.75 s, just after the
    // heading has settled.
    start.Position("", {{0.0f, home + Vector2{0, 90}}, {0.7f, home}}, Curve::EaseOut)
        .Alpha("", {{0.0f, 0.0f}, {0.5f, 1.0f}})
        .Scale("Band", {{0.0f, {0.2f, 1.0f}}, {0.35f, {0.2f, 1.0f}}, {0.75f, {1.0f, 1.0f}}}, Curve::EaseOut);
    ui.heading->AddState("headingStart", std::move(start));
    AnimatorClip close("headingClose");
    // The fade is done at 0.3 s, before the slide ends at 0.4 s, so the heading is already
    // invisible when it stops.
    close.Position("", {{0.0f, home}, {0.4f, home + Vector2{0, 70}}}, Curve::EaseIn).Alpha("", {{0.0f, 1.0f}, {0.3f, 0.0f}});
    ui.heading->AddState("headingClose", std::move(close));
}

// The play button, the items button and the belt badge share one parent, so a single animator and
// group move and fade them together. The group starts at alpha 0, and one of the opening states
// has to play before the menu can be seen.
void BuildMenu(SceneObject& menus, GameUi& ui) {
    const Vector2 home{0.0f, 70.0f};
    SceneObject& menu = UiFactory::CreateNode(menus, "Menu", UiPlace::At({0.5f, 0.0f}, home, {700, 260}, {0.5f, 0.0f}));
    UiFactory::AddGroup(menu, 0.0f, true);

    SceneObject& play = UiFactory::CreateNode(menu, "Play", UiPlace::At({0.5f, 0.0f}, {0, 0}, {380, 96}, {0.5f, 0.0f}));
    auto* face = play.AddComponent<engine::Image>();
    face->color = SceneArt::Accent;
    // Half of the button's height of 96, which gives it fully round ends; the items button does
    // the same with 36 of 72.
    face->cornerRadius = 48.0f;
    face->gradient = true;
    face->gradientBottom = Color::FromBytes(176, 36, 32);
    face->shadowColor = Color(0, 0, 0, 0.5f);
    face->outlineWidth = 3.0f;
    face->outlineColor = Color(1, 1, 1, 0.85f);
    ui.playButton = play.AddComponent<engine::Button>();
    // The instance is looked up at the click rather than captured, so a click with no SceneManager
    // present does nothing.
    ui.playButton->onClick.AddListener([] {
        if (SceneManager::instance) SceneManager::instance->StartGame();
    });
    // Inset from the pill's round ends, so a two-line translation stays clear of them.
    SceneObject& label = UiFactory::CreateNode(play, "Label", UiPlace{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-56, -10}});
    // With stretched anchors the size is relative to the parent: -56 by -10 leaves 324 by 86 of
    // the 380 by 96 button.
    UiFactory::AddLabel(label, LanguageManager::Text("tapToPlay"), 40.0f, Align::MiddleCenter, SceneArt::Paper, true);
    // The chosen language is known only once the records have loaded.
    label.AddComponent<TextLanguageSetter>()->key = "tapToPlay";

    // The item menu, beside the play button (start and game-over screens alike).
    SceneObject& items = UiFactory::CreateNode(menu, "Items", UiPlace::At({0.5f, 0.0f}, {298, 12}, {180, 72}, {0.5f, 0.0f}));
    // The button sits 298 to the right and is 180 wide, so its left edge is at 208, 18 clear of
    // the play button's edge at 190. Raised by 12 and 72 high, it shares the play button's middle
    // line at 48.
    auto* itemsFace = items.AddComponent<engine::Image>();
    itemsFace->color = Color::FromBytes(58, 64, 96);
    itemsFace->cornerRadius = 36.0f;
    itemsFace->shadowColor = Color(0, 0, 0, 0.5f);
    itemsFace->outlineWidth = 2.0f;
    itemsFace->outlineColor = Color(1, 1, 1, 0.6f);
    ui.itemsButton = items.AddComponent<engine::Button>();
    ui.itemsButton->onClick.AddListener([] {
        if (ItemManager::instance) ItemManager::instance->OpenItemMenu();
    });
    SceneObject& itemsLabel = UiFactory::CreateNode(items, "Label", UiPlace::At({0.5f, 0.5f}, {0, 0}, {140, 56}));
    UiFactory::AddLabel(itemsLabel, LanguageManager::Text("items"), 28.0f, Align::MiddleCenter, SceneArt::Paper, true);
    itemsLabel.AddComponent<TextLanguageSetter>()->key = "items";

    // The belt badge: the exam that the next run will be.
    SceneObject& badge = UiFactory::CreateNode(menu, "Belt", UiPlace::At({0.5f, 0.0f}, {0, 150}, {240, 60}, {0.5f, 0.5f}));
    ui.beltRadial = UiFactory::AddDecoration(badge, Color(1.0f, 0.85f, 0.4f, 0.28f), 30.0f);
    SceneObject& belt = UiFactory::CreateNode(badge, "Main", UiPlace::At({0.5f, 0.5f}, {0, 0}, {200, 26}));
    ui.beltImage = UiFactory::AddDecoration(belt, Color::White(), 5.0f, Color(0, 0, 0, 0.4f));
    SceneObject& stripe = UiFactory::CreateNode(belt, "Stripe", UiPlace::At({0.5f, 0.5f}, {0, 0}, {200, 9}));
    ui.beltAltImage = UiFactory::AddDecoration(stripe, Color::Black(), 2.0f);
    // Hidden until there is a belt to show; the three images are handed to StartBeltBadge, which
    // works on them.
    badge.SetActive(false);

    ui.menu = menu.AddComponent<engine::Animator>();
    // The second key repeats the starting pose, because without it the movement would begin at
    // once and merely run slower. With a delay of 0.3 the menu waits, is opaque at 0.65 s and at
    // rest at 0.75 s; with 0.15 those times are 0.5 s and 0.6 s.
    auto show = [home](const char* name, float delay) {
        AnimatorClip clip(name);
        clip.Position("", {{0.0f, home + Vector2{0, -40}}, {delay, home + Vector2{0, -40}}, {delay + 0.45f, home}}, Curve::EaseOut)
            .Alpha("", {{0.0f, 0.0f}, {delay, 0.0f}, {delay + 0.35f, 1.0f}});
        return clip;
    };
    // Begins from the resting place at full alpha, so it joins smoothly only onto a menu that has
    // finished opening. It is transparent at 0.25 s, before the slide stops at 0.3 s.
    auto hide = [home](const char* name) {
        AnimatorClip clip(name);
        clip.Position("", {{0.0f, home}, {0.3f, home + Vector2{0, -50}}}, Curve::EaseIn).Alpha("", {{0.0f, 1.0f}, {0.25f, 0.0f}});
        return clip;
    };
    // States are found by these strings, so a renamed one must be changed wherever it is played.
    // Several share the same motion but stay separate names, so each can be tuned alone.
    ui.menu->AddState("menuOpen", show("menuOpen", 0.3f));
    ui.menu->AddState("menuGameOver", show("menuGameOver", 0.15f));
    ui.menu->AddState("menuClose", hide("menuClose"));
    ui.menu->AddState("menuRestart", hide("menuRestart"));
    ui.menu->AddState("closeGameOver", hide("closeGameOver"));
}

// Makes one tap hint centred on the given share of the screen's width. It is returned as its
// label, and the object starts inactive, so the caller shows it by activating the label's object.
engine::Text* BuildPrompt(SceneObject& parent, const char* name, float anchorX) {
    SceneObject& prompt = UiFactory::CreateNode(parent, name, UiPlace::At({anchorX, 0.5f}, {0, -200}, {400, 110}));
    engine::Text* text = UiFactory::AddLabel(prompt, LanguageManager::Text("tap"), 92.0f, Align::MiddleCenter, SceneArt::Paper, true);
    SceneObject& ripple = UiFactory::CreateNode(prompt, "Ripple", UiPlace::At({0.5f, 0.5f}, {0, -98}, {84, 84}));
    auto* image = ripple.AddComponent<engine::Image>();
    image->sprite = SceneArt::TapRippleSprite();
    image->raycastTarget = false;
    auto* pulse = prompt.AddComponent<engine::Animator>();
    AnimatorClip beat("pulse", true);
    // The word swells to 1.12 and is back at 1 after 0.5 s, so the loop has no visible seam. The
    // ring does jump, from 1.15 to 0.7, but it has faded to 0.2 by then, which reads as a new
    // ripple starting.
    beat.Scale("", {{0.0f, {1, 1}}, {0.25f, {1.12f, 1.12f}}, {0.5f, {1, 1}}}, Curve::EaseInOut)
        .Scale("Ripple", {{0.0f, {0.7f, 0.7f}}, {0.5f, {1.15f, 1.15f}}})
        .Alpha("Ripple", {{0.0f, 1.0f}, {0.5f, 0.2f}});
    pulse->AddState("pulse", std::move(beat));
    // Named as the default because no code here plays it explicitly.
    pulse->defaultState = "pulse";
    prompt.SetActive(false);
    return text;
}

// The pivot is at the bottom centre, so the position is where the feet stand. A negative scaleX
// mirrors the figure to face left.
engine::UiFigure* Figure(SceneObject& parent, const char* name, Vector2 position, float scaleX,
                 const char* clip, Color color) {
    SceneObject& object = UiFactory::CreateNode(parent, name, UiPlace::At({0.5f, 0.5f}, position, {60, 110}, {0.5f, 0.0f}));
    object.SetLocalScale({scaleX, 1.2f, 0.6f});
    auto* figure = object.AddComponent<engine::UiFigure>();
    figure->animationPath = SceneArt::FighterAnimations;
    figure->unitsPerMeter = 52.0f;
    figure->startAnimation = clip;
    figure->color = color;
    return figure;
}

// The id picks the layout: 0 and 1 are two-step panels that mirror each other, and higher ids show
// a player and an enemy whose skeletons are handed to the Tutorial. Only the pointers for the
// chosen layout are set, so code using a Tutorial must know which kind it has.
Tutorial* BuildPanel(SceneObject& parent, int id) {
    SceneObject& panel = UiFactory::CreateNode(parent, "Tutorial" + std::to_string(id), UiPlace::At({0.5f, 1.0f}, {0, -34}, {520, 210}, {0.5f, 1.0f}));
    engine::Image* back = UiFactory::AddDecoration(panel, Color::FromBytes(92, 80, 128, 235), 22.0f, Color(0, 0, 0, 0.4f));
    back->gradient = true;
    back->gradientBottom = Color::FromBytes(60, 52, 92, 235);
    back->outlineWidth = 2.0f;
    back->outlineColor = Color(1, 1, 1, 0.25f);
    auto* group = UiFactory::AddGroup(panel, 0.0f);
    auto* tutorial = panel.AddComponent<Tutorial>();
    tutorial->id = id;
    tutorial->canvasGroup = group;
    // Measured from the panel's middle. The panel is 210 high, so its lower edge is at -105 and
    // the feet stand 21 above it.
    const float floor = -84.0f;
    if (id <= 1) {
        // Panel 0 teaches an enemy from the right, panel 1 one from the left.
        const float side = id == 0 ? 1.0f : -1.0f;
        // Multiplying by side mirrors the whole picture. In panel 0 the fighter stands at -60
        // facing right and the enemy at 150 facing left; in panel 1 they are at 60 and -150, each
        // turned round.
        SceneObject& step1 = UiFactory::CreateNode(panel, "Step1", UiPlace::Fill());
        Figure(step1, "Fighter", {-60.0f * side, floor}, 1.2f * side, "FistIdle", SceneArt::Paper);
        Figure(step1, "Enemy", {150.0f * side, floor}, -1.2f * side, "FistRun", SceneArt::Ink);
        SceneObject& arrow = UiFactory::CreateNode(step1, "Arrow", UiPlace::At({0.5f, 0.5f}, {50.0f * side, 70}, {120, 40}));
        // Points from the enemy towards the fighter, so it flips together with the side.
        UiFactory::AddLabel(arrow, side > 0 ? "<<" : ">>", 40.0f, Align::MiddleCenter, SceneArt::Accent, true);
        SceneObject& step2 = UiFactory::CreateNode(panel, "Step2", UiPlace::Fill());
        Figure(step2, "Fighter", {-60.0f * side, floor}, 1.2f * side, "FistAttack1", SceneArt::Paper);
        // The ring takes the enemy's place at 150 on the same side, showing that the tap goes
        // where the attack comes from.
        SceneObject& ripple = UiFactory::CreateNode(step2, "Tap", UiPlace::At({0.5f, 0.5f}, {150.0f * side, 10}, {110, 110}));
        auto* image = ripple.AddComponent<engine::Image>();
        image->sprite = SceneArt::TapRippleSprite();
        image->raycastTarget = false;
        tutorial->step1 = &step1;
        tutorial->step2 = &step2;
        // Both steps fill the same area, so only the first may be active at the start.
        step2.SetActive(false);
    } else {
        tutorial->playerSkeleton = Figure(panel, "Player", {-100.0f, floor}, 1.2f, "FistIdle", SceneArt::Paper);
        tutorial->enemySkeleton = Figure(panel, "Enemy", {250.0f, floor}, -1.2f, "Run", SceneArt::Ink);
    }
    panel.SetActive(false);
    return tutorial;
}

// The corner and the button inside it are switched separately, and both begin inactive. The button
// can be seen and pressed only when both are active and the corner's group has been faded in.
void BuildPause(SceneObject& canvas, GameUi& ui) {
    // The group shows the button only during a run that may be paused; the scene state machine
    // switches the button itself on once the tutorial is through.
    SceneObject& corner = UiFactory::CreateNode(canvas, "PauseCorner", UiPlace::At({1, 1}, {-26, -26}, {68, 68}, {1, 1}));
    ui.pauseButtonGroup = UiFactory::AddGroup(corner, 0.0f, true);
    corner.SetActive(false);
    SceneObject& pause = UiFactory::CreateNode(corner, "PauseButton", UiPlace::Fill());
    // The background is made a raycast target because the button needs a surface that receives the
    // press.
    UiFactory::AddDecoration(pause, Color(0, 0, 0, 0.35f), 34.0f)->raycastTarget = true;
    auto* button = pause.AddComponent<engine::Button>();
    button->onClick.AddListener([] {
        if (MenuManager::instance) MenuManager::instance->Pause();
    });
    // Bars 11 wide centred at -11 and 11 cover 5.5 to 16.5 on each side, leaving a gap of 11, as
    // wide as a bar.
    for (float x : {-11.0f, 11.0f}) {
        SceneObject& bar = UiFactory::CreateNode(pause, "Bar", UiPlace::At({0.5f, 0.5f}, {x, 0}, {11, 30}));
        UiFactory::AddDecoration(bar, SceneArt::Paper, 3.0f);
    }
    pause.SetActive(false);
    ui.pauseButton = &pause;
}

// Starts fully opaque, so the scene stays covered until faderOpen is played. That clip holds the
// cover for 0.25 s and then clears it by 1.1 s.
void BuildFader(SceneObject& canvas, GameUi& ui) {
    SceneObject& fader = UiFactory::CreateNode(canvas, "Fader", UiPlace::Fill());
    UiFactory::AddDecoration(fader, Color::FromBytes(4, 4, 10), 0.0f);
    UiFactory::AddGroup(fader, 1.0f);
    ui.fader = fader.AddComponent<engine::Animator>();
    AnimatorClip open("faderOpen");
    open.Alpha("", {{0.0f, 1.0f}, {0.25f, 1.0f}, {1.1f, 0.0f}}, Curve::EaseIn);
    ui.fader->AddState("faderOpen", std::move(open));
}

} // namespace

// The order of creation is the order of the canvas's children: markers first, then score, menus,
// tutorials, prompts and pause, with the fader last so that it covers them all. Insert a new layer
// at the depth where it should appear.
GameUi BuildGameUi(engine::Scene& scene) {
    GameUi ui;
    SceneObject& canvasObject = scene.CreateObject("UI");
    auto* canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    // Halfway between matching the width and the height, so screens wider or narrower than 16:9
    // share the scaling between both.
    canvas->matchWidthOrHeight = 0.5f;
    ui.canvas = &canvasObject;

    ui.markers = &UiFactory::CreateNode(canvasObject, "HitMarkers", UiPlace::Fill());
    BuildScore(canvasObject, ui);

    SceneObject& menus = UiFactory::CreateNode(canvasObject, "Menus", UiPlace::Fill());
    ui.menus = &menus;
    BuildHeading(menus, ui);
    BuildMenu(menus, ui);

    SceneObject& tutorials = UiFactory::CreateNode(canvasObject, "Tutorials", UiPlace::Fill());
    // A panel's index in the array equals its id. GameUi's array needs room for at least four
    // entries if this count is kept.
    for (int id = 0; id < 4; ++id) ui.tutorials[static_cast<std::size_t>(id)] = BuildPanel(tutorials, id);

    SceneObject& prompts = UiFactory::CreateNode(canvasObject, "Prompts", UiPlace::Fill());
    // Anchors at a quarter and three quarters put the hints at 320 and 960 of a 1280 wide layout.
    // Each is 400 wide, so they cover 120 to 520 and 760 to 1160 and do not meet.
    ui.tapLeft = BuildPrompt(prompts, "TapLeft", 0.25f);
    ui.tapRight = BuildPrompt(prompts, "TapRight", 0.75f);

    BuildPause(canvasObject, ui);
    BuildFader(canvasObject, ui);
    return ui;
}

} // namespace Korvan
