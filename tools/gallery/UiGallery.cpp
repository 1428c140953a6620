/*
 * Builds a canvas with a backdrop, a title and three panels side by side: controls, text samples,
 * and lists with pictures. Each panel builder is independent and places its widgets by hand,
 * mostly as offsets of their centres from the panel's centre, so moving one widget means checking
 * its neighbours' numbers. Once built, the screen runs on callbacks alone: listeners hold plain
 * pointers to other widgets of the same panel and write to them when the user acts. Those widgets
 * must therefore live as long as the listeners do.
 */
#include "gallery/UiGallery.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/render/VectorPicture.h"
#include "engine/ui/Animator.h"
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

namespace engine {
namespace {

using Align = Text::Alignment;

const Color Night = Color::FromBytes(24, 28, 52);
const Color Ink = Color::FromBytes(12, 14, 28);
// The fourth byte is alpha. At 245 of 255 the panels let a little of the backdrop through.
const Color PanelTop = Color::FromBytes(44, 50, 86, 245);
const Color PanelBottom = Color::FromBytes(30, 34, 62, 245);
const Color Gold = Color::FromBytes(255, 196, 84);
const Color Muted = Color::FromBytes(176, 184, 214);
const Color Orange = Color::FromBytes(255, 150, 52);
const Color Blue = Color::FromBytes(72, 132, 255);
const Color Teal = Color::FromBytes(38, 190, 160);

// A four-pointed star around (48,48) whose points alternate between outer tips and inner notches.
// Shapes are listed from back to front, so the hub covers the middle of the star. The eight-digit
// colour ends in alpha, which keeps the highlight partly see-through.
constexpr const char* ShurikenJson = R"({
  "width": 96, "height": 96, "pixelsPerUnit": 100,
  "shapes": [
    {"type": "polygon", "points": [[48,2],[58,38],[94,48],[58,58],[48,94],[38,58],[2,48],[38,38]],
     "fill": "#D5DCEB", "stroke": "#56627E", "strokeWidth": 3},
    {"type": "circle", "center": [48,48], "radius": 11, "fill": "#232846", "stroke": "#8C97B5", "strokeWidth": 3},
    {"type": "polyline", "points": [[46,10],[50,36]], "width": 3, "color": "#FFFFFFA0", "round": true}
  ]
})";

constexpr const char* CoinJson = R"({
  "width": 64, "height": 64, "pixelsPerUnit": 100,
  "shapes": [
    {"type": "circle", "center": [32,32], "radius": 29, "fill": "#F2B233", "stroke": "#A8701A", "strokeWidth": 4},
    {"type": "circle", "center": [32,32], "radius": 19, "stroke": "#C98A22", "strokeWidth": 3},
    {"type": "rect", "min": [28,20], "max": [36,44], "radius": 3, "fill": "#C98A22"},
    {"type": "polyline", "points": [[17,24],[22,16],[30,12]], "width": 4, "color": "#FFF3C4B0", "round": true}
  ]
})";

// Coordinates are in picture pixels with y growing downwards: the tip of the hat is at y 8 and its
// lower edge at 56, where the red band overlaps it.
constexpr const char* HatJson = R"({
  "width": 120, "height": 72, "pixelsPerUnit": 100,
  "shapes": [
    {"type": "polygon", "points": [[4,56],[60,8],[116,56]], "fill": "#E2B866", "stroke": "#8A6428", "strokeWidth": 3},
    {"type": "rect", "min": [22,54], "max": [98,64], "radius": 5, "fill": "#B5452F"},
    {"type": "line", "points": [[60,10],[38,54]], "width": 2, "color": "#8A642880"},
    {"type": "line", "points": [[60,10],[82,54]], "width": 2, "color": "#8A642880"}
  ]
})";

// Gives the three panels their common look. Callers attach their widgets to the returned image's
// object, which makes the panel's centre the origin for their positions.
Image* Panel(SceneObject& parent, const std::string& name, Vector2 size, Vector2 position) {
    Image* panel = UiFactory::CreatePanel(parent, name, size, PanelTop, position, 22.0f);
    panel->gradient = true;
    panel->gradientBottom = PanelBottom;
    panel->outlineWidth = 1.5f;
    panel->outlineColor = Color::FromBytes(255, 255, 255, 36);
    return panel;
}

// The text and the rule are 48 narrower than the panel, which leaves a margin of 24 on either
// side. For a panel of 380 that gives 332, the width the widgets in the outer panels are laid out
// to.
Text* Heading(SceneObject& panel, const std::string& text, float panelWidth, float y) {
    Text* heading = UiFactory::CreateText(panel, "Heading", text, 21, {panelWidth - 48, 30}, {0, y}, Align::MiddleLeft,
                                          Gold);
    heading->font = FontLibrary::Shared().Bold();
    UiFactory::CreateImage(panel, "Rule", {panelWidth - 48, 2}, Color::FromBytes(255, 196, 84, 70), {0, y - 22});
    return heading;
}

Text* Caption(SceneObject& parent, const std::string& text, Vector2 size, Vector2 position, float fontSize = 16) {
    return UiFactory::CreateText(parent, "Caption", text, fontSize, size, position, Align::MiddleLeft, Muted);
}

void BuildControls(SceneObject& root) {
    const Vector2 size{380, 600};
    // A width of 380 centred at -430 spans -620 to -240, which leaves 15 units before the middle
    // panel starts at -225.
    Image* panel = Panel(root, "Controls", size, {-430, -42});
    SceneObject& p = panel->Object();
    Heading(p, "CONTROLS", size.x, 268);
    // Created before the widgets that report to it, because their callbacks capture this pointer.
    Text* status =
        UiFactory::CreateText(p, "Status", "Tap something", 17, {332, 30}, {0, -268}, Align::MiddleCenter, Gold);

    Caption(p, "Buttons: tap, hover and disabled", {332, 22}, {0, 226});
    // Two buttons of 160 centred at -86 and 86 span -166 to -6 and 6 to 166: a gap of 12, and
    // together the full 332.
    Button* play = UiFactory::CreateButton(p, "Play", "PLAY", {160, 56}, {-86, 182}, Orange);
    Button* shop = UiFactory::CreateButton(p, "Shop", "SHOP", {160, 56}, {86, 182}, Blue);
    Button* locked = UiFactory::CreateButton(p, "Locked", "LOCKED", {332, 46}, {0, 118}, Teal);
    locked->interactable = false;
    play->onClick.AddListener([status] { status->text = "PLAY was clicked"; });
    shop->onClick.AddListener([status] { status->text = "SHOP was clicked"; });

    Caption(p, "Canvas group: alpha 0.45, locked", {332, 22}, {0, 77});
    Image* faded = UiFactory::CreateImage(p, "Faded group", {332, 58}, Color::FromBytes(255, 255, 255, 18), {0, 33});
    faded->cornerRadius = 12;
    // The button inside keeps its own settings. Its faded look and its lock are meant to come from
    // this group on the parent, so the pair shows whether a group reaches its children.
    CanvasGroup* group = faded->Object().AddComponent<CanvasGroup>();
    group->alpha = 0.45f;
    group->interactable = false;
    UiFactory::CreateButton(faded->Object(), "Inside", "INSIDE A GROUP", {300, 42}, {0, 0}, Orange);

    Caption(p, "Input field", {332, 22}, {0, -8});
    InputField* name = UiFactory::CreateInputField(p, "Name", "Enter your name", {332, 48}, {0, -46});
    name->characterLimit = 16;
    // Ending the edit with nothing typed gets its own message, so the status line does not greet
    // an empty name. Typing Aiko gives "Hello, Aiko!".
    name->onEndEdit.AddListener([status](const std::string& value) {
        status->text = value.empty() ? "No name typed" : "Hello, " + value + "!";
    });

    Caption(p, "Drop-down", {332, 22}, {0, -88});
    Dropdown* language = UiFactory::CreateDropdown(
        p, "Language", {"English", "Русский", "中文", "日本語", "한국어"}, {332, 48}, {0, -126});
    // The value is used directly as an index into the options, so it has to lie within the list.
    // Value 0 reports "Language: English".
    language->onValueChanged.AddListener([language, status](int value) {
        status->text = "Language: " + language->options[static_cast<std::size_t>(value)];
    });

    Caption(p, "Event trigger", {332, 22}, {0, -168});
    Image* tile = UiFactory::CreateImage(p, "Trigger", {332, 56}, Color::FromBytes(255, 255, 255, 24), {0, -208});
    tile->cornerRadius = 12;
    tile->outlineWidth = 1.5f;
    tile->outlineColor = Color::FromBytes(255, 196, 84, 120);
    Text* count = UiFactory::CreateText(tile->Object(), "Label", "Hover or tap me · taps: 0", 19, {300, 58}, {},
                                        Align::MiddleCenter, Color::White());
    EventTrigger* trigger = tile->Object().AddComponent<EventTrigger>();
    // The count has to outlive this function, and a lambda that is not mutable cannot change a
    // plain captured int. The shared pointer solves both. The increment comes before the
    // formatting, so the first tap shows 1.
    auto taps = std::make_shared<int>(0);
    trigger->AddCallback(EventTrigger::EventType::PointerClick, [count, taps](const PointerEvent&) {
        count->text = TextFormat::Format("Hover or tap me · taps: {0}", ++*taps);
    });
    trigger->AddCallback(EventTrigger::EventType::PointerEnter,
                         [tile](const PointerEvent&) { tile->color = Color::FromBytes(255, 196, 84, 60); });
    // Puts back the colour the tile was created with. The two values are written out separately,
    // so change them together or the tile keeps a different shade after the first hover.
    trigger->AddCallback(EventTrigger::EventType::PointerExit,
                         [tile](const PointerEvent&) { tile->color = Color::FromBytes(255, 255, 255, 24); });
}

void BuildTexts(SceneObject& root) {
    const Vector2 size{450, 600};
    Image* panel = Panel(root, "Texts", size, {0, -42});
    SceneObject& p = panel->Object();
    Heading(p, "TEXT IN FIVE SCRIPTS", size.x, 268);

    // One row of the script samples. The code is shown on the chip and also completes the row's
    // object name, as in "Row EN".
    struct Sample {
        const char* code;
        const char* text;
        Color chip;
    };
    const Sample samples[] = {
        {"EN", "Tap left or right to strike. Chain coins into combos!", Color::FromBytes(72, 132, 255)},
        {"RU", "Нажмите слева или справа, чтобы нанести удар!", Color::FromBytes(220, 72, 88)},
        {"ZH", "点击左侧或右侧进行攻击。连续收集金币获得连击！", Color::FromBytes(232, 160, 40)},
        {"JA", "左か右をタップして攻撃。コインを集めてコンボをつなごう！", Color::FromBytes(38, 180, 150)},
        {"KO", "왼쪽이나 오른쪽을 탭하여 공격하세요. 동전을 모아 콤보를!", Color::FromBytes(150, 100, 230)},
    };
    // Centre of the first row. Rows are 64 high and 72 apart, so 8 units stay free between them.
    // The fifth is centred at 212 - 4 x 72 = -76 and ends at -108, just above the caption at -142.
    // A sixth row would run into it.
    float y = 212;
    for (const Sample& s : samples) {
        Image* row = UiFactory::CreateImage(p, std::string("Row ") + s.code, {406, 64}, Color::FromBytes(255, 255, 255, 12),
                                            {0, y});
        row->cornerRadius = 12;
        // A corner radius of half the side turns the square into a disc. The chip ends at x -148
        // and the sample text begins at 26 - 165 = -139, so the two do not touch.
        Image* chip = UiFactory::CreateImage(row->Object(), "Chip", {44, 44}, s.chip, {-170, 0});
        chip->cornerRadius = 22;
        Text* code = UiFactory::CreateText(chip->Object(), "Code", s.code, 16, {44, 44});
        code->font = FontLibrary::Shared().Bold();
        UiFactory::CreateText(row->Object(), "Sample", s.text, 18, {330, 60}, {26, 0}, Align::MiddleLeft);
        y -= 72;
    }

    Caption(p, "Rich text: colour and size tags, a broken tag kept", {406, 22}, {0, -142});
    Image* box = UiFactory::CreateImage(p, "Rich", {406, 76}, Color::FromBytes(0, 0, 0, 60), {0, -194});
    box->cornerRadius = 12;
    // Mixes colour and size tags with a bold pair that the sample itself expects to see printed as
    // typed, so a change in how tags are parsed shows up here.
    UiFactory::CreateText(box->Object(), "Text",
                          "Collect <color=#FFD34DFF>50 coins</color> in <size=26>one</size> run, hit "
                          "<color=#BCFF00FF>RIGHT</color> now. <b>bold</b> stays as typed.",
                          18, {380, 70}, {}, Align::MiddleLeft);

    UiFactory::CreateText(p, "Languages",
                          "ENGLISH · ESPAÑOL · DEUTSCHE · FRANÇAIS · ITALIANO · РУССКИЙ · NEDERLANDS · 中文 · 日本人 · 한국어",
                          15, {406, 60}, {0, -262}, Align::MiddleCenter, Muted);
}

void BuildLists(SceneObject& root) {
    const Vector2 size{380, 600};
    Image* panel = Panel(root, "Lists", size, {430, -42});
    SceneObject& p = panel->Object();
    Heading(p, "LISTS AND PICTURES", size.x, 268);

    Caption(p, "Scroll view: drag, fling, elastic edges", {332, 22}, {0, 232});
    const char* names[] = {"Kenji", "Aiko", "Dmitri", "Lena", "Wei", "Mina", "Sofia", "Haruto", "Olga", "Jun",
                           "Lucas", "Yuna"};
    // Must not exceed the number of names, since the same index reads both. Twelve rows of 38 make
    // the content 456 high in a view of 196, which leaves something to scroll.
    const int rows = 12;
    const float rowHeight = 38;
    ScrollView* board = UiFactory::CreateScrollView(p, "Leaderboard", {332, 196}, {332, rowHeight * rows}, {0, 118});
    board->horizontal = false;
    SceneObject& content = board->content->Object();
    for (int i = 0; i < rows; ++i) {
        // The third row stands out in gold, as the player's own would. The others alternate
        // between a faint white and fully clear to form stripes.
        const bool own = i == 2;
        const Color background = own ? Color{1.0f, 208 / 255.0f, 92 / 255.0f, 0.5f}
                                     : Color{1, 1, 1, i % 2 == 0 ? 15 / 255.0f : 0.0f};
        Image* row = UiFactory::CreateImage(content, "Row", {332, rowHeight}, background);
        RectTransform* rect = row->Rect();
        // Anchors and pivot both sit at the top left, so positions count from the content's top
        // edge instead of its centre. Row 0 touches the top and row 3 hangs at -114.
        rect->SetAnchors({0, 1}, {0, 1});
        rect->pivot = {0, 1};
        rect->SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
        UiFactory::CreateText(row->Object(), "Rank", std::to_string(i + 1) + ".", 17, {44, rowHeight}, {-130, 0},
                              Align::MiddleRight);
        UiFactory::CreateText(row->Object(), "Name", names[i], 17, {160, rowHeight}, {-14, 0}, Align::MiddleLeft);
        // Scores fall by 1750 a row, from 24000 to 4750 in the twelfth, so the list reads as
        // ranked.
        UiFactory::CreateText(row->Object(), "Score", std::to_string(24000 - i * 1750), 17, {100, rowHeight}, {104, 0},
                              Align::MiddleRight, Gold);
    }

    Caption(p, "Horizontal carousel of vector sprites", {332, 22}, {0, 3});
    // Each drawing is parsed once and shared by three of the nine tiles. An entry can be null, so
    // it is tested before each use.
    const std::shared_ptr<const Sprite> pictures[] = {VectorPicture::FromJson(ShurikenJson, "Gallery/shuriken"),
                                                      VectorPicture::FromJson(CoinJson, "Gallery/coin"),
                                                      VectorPicture::FromJson(HatJson, "Gallery/hat")};
    const int tiles = 9;
    // A tile takes 92 plus a gap of 12, and 8 more lead in at the left: 9 x 104 + 8 = 944. The
    // last tile ends at 932, which leaves 12 after it.
    ScrollView* carousel = UiFactory::CreateScrollView(p, "Carousel", {332, 104}, {tiles * 104.0f + 8, 104}, {0, -62},
                                                       true, false);
    for (int i = 0; i < tiles; ++i) {
        Image* tile = UiFactory::CreateImage(carousel->content->Object(), "Tile", {92, 92},
                                             Color::FromBytes(255, 255, 255, 22));
        tile->cornerRadius = 14;
        RectTransform* rect = tile->Rect();
        rect->SetAnchors({0, 1}, {0, 1});
        rect->pivot = {0, 1};
        // The 6 units at the top centre a tile of 92 in the strip of 104.
        rect->SetAnchoredPosition({8 + 104.0f * static_cast<float>(i), -6});
        const auto& sprite = pictures[i % 3];
        // A drawing that failed to load leaves its tile empty, and the layout stays the same.
        if (!sprite) continue;
        Image* picture = UiFactory::CreateImage(tile->Object(), "Picture", {72, 72}, Color::White());
        picture->sprite = sprite;
        picture->preserveAspect = true;
        // Keeps the picture out of pointer hits, so that a drag starting on it goes to what lies
        // beneath.
        picture->raycastTarget = false;
    }

    Caption(p, "Image at native size, and an animator", {332, 22}, {0, -134});
    if (pictures[0]) {
        Image* native = UiFactory::CreateImage(p, "Native", {10, 10}, Color::White(), {-96, -208});
        native->sprite = pictures[0];
        // Replaces the placeholder size of 10 by 10 with one taken from the sprite, so the sprite
        // has to be assigned first.
        native->SetNativeSize();
        native->raycastTarget = false;
    }
    Image* badge = UiFactory::CreateImage(p, "Badge", {120, 48}, Color::FromBytes(230, 60, 80), {70, -208});
    badge->cornerRadius = 24;
    badge->gradient = true;
    badge->gradientBottom = Color::FromBytes(170, 30, 60);
    badge->shadowColor = Color{0, 0, 0, 0.35f};
    badge->shadowSoftness = 10;
    Text* badgeText = UiFactory::CreateText(badge->Object(), "Text", "NEW!", 22, {120, 48});
    badgeText->font = FontLibrary::Shared().Bold();
    Animator* pulse = badge->Object().AddComponent<Animator>();
    AnimatorClip clip("Pulse", true);
    // The first and last keys are equal in both tracks, so the loop restarts without a jump. The
    // tracks share their key times: at 0.45 the badge is at its largest, 1.12, and tilted to 4
    // degrees.
    clip.Scale("", {{0.0f, {1, 1}}, {0.45f, {1.12f, 1.12f}}, {0.9f, {1, 1}}}, AnimatorClip::Curve::EaseInOut)
        .Rotation("", {{0.0f, -4}, {0.45f, 4}, {0.9f, -4}}, AnimatorClip::Curve::EaseInOut);
    // The state has to exist before it is named as the default and played. The clip is moved in
    // and must not be used afterwards.
    pulse->AddState("Pulse", std::move(clip));
    pulse->defaultState = "Pulse";
    pulse->Play("Pulse");

    Caption(p, "Touches still reach the game underneath", {332, 22}, {0, -270});
}

} // namespace

void BuildUiGallery(Scene& scene) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, "UiGallery");
    SceneObject& root = canvas->Object();

    Image* backdrop = UiFactory::CreateImage(root, "Backdrop", {}, Night);
    // Created without a size, because stretching makes it fill the canvas.
    backdrop->Rect()->Stretch();
    backdrop->gradient = true;
    backdrop->gradientBottom = Ink;
    // The backdrop covers the whole screen. If it took pointer hits, touches outside the widgets
    // would stop here and not reach the game underneath.
    backdrop->raycastTarget = false;
    // Half of 180 as the corner radius gives a disc, and an alpha of 22 leaves just a faint glow.
    Image* moon = UiFactory::CreateImage(root, "Moon", {180, 180}, Color::FromBytes(255, 236, 190, 22), {560, 300});
    moon->cornerRadius = 90;
    moon->raycastTarget = false;

    Text* title = UiFactory::CreateText(root, "Title", "RONIN RUSH  ·  WIDGET GALLERY", 34, {1200, 48}, {0, 322});
    title->font = FontLibrary::Shared().Bold();
    title->color = Color::White();
    UiFactory::CreateText(root, "Subtitle", "Canvas, rects, text, images, buttons, groups, animator, lists, fields",
                          17, {1200, 26}, {0, 290}, Align::MiddleCenter, Muted);

    BuildControls(root);
    BuildTexts(root);
    BuildLists(root);
}

} // namespace engine
