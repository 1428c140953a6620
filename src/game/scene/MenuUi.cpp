/*
 * Builds the menu objects once and hands their controls to the scene's MenuManager, which later
 * shows, fills and hides them. BuildMenuUi makes one canvas for the tabbed menu, the pause menu,
 * the countdown and the revive offer, while the boss bar and the menu button are hung on the
 * fight's own interface. The order matters: the pause menu's switches point at the settings tab's
 * switches, so the tabbed menu has to be built first. Button callbacks hold the manager by
 * reference or pointer, so it must live as long as the buttons. Each screen root is left inactive
 * when its builder ends.
 */
#include "game/scene/MenuUi.h"

#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/VectorPicture.h"
#include "engine/ui/BlurEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/InitialButtonSpiker.h"
#include "game/core/MenuItemPanel.h"
#include "game/core/MenuManager.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextLanguageSetter.h"
#include "game/scene/GameUi.h"
#include "game/scene/SceneArt.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiFactory;
using engine::Vector2;
using Align = engine::Text::Alignment;

// Above the fight's interface, below the gift screens (40) and the language popup (60).
constexpr int MenuCanvasOrder = 20;
const Color PanelColor = Color::FromBytes(24, 22, 40);
const Color TrackOff = Color::FromBytes(70, 66, 92);
const Color TrackOn = Color::FromBytes(64, 150, 96);
const Color ButtonColor = Color::FromBytes(58, 64, 96);
// A slightly darker shade than SceneArt::Gold; the unqualified name in this file means this one.
const Color Gold = Color::FromBytes(242, 178, 51);

// One line of the credits: what, and under which licence.
struct Credit {
    const char* name;
    const char* licence;
};
// BuildCredits prints one line per entry into a box of fixed height that does not shrink its text,
// so a longer list needs its box and the headings below it checked too. The count is part of the
// type and has to grow with the entries.
constexpr std::array<Credit, 7> Libraries{{{"SDL2, SDL2_ttf, SDL2_image", "zlib"},
                                           {"FreeType, HarfBuzz (through SDL2_ttf)", "FreeType licence, MIT"},
                                           {"Box2D", "MIT"},
                                           {"SQLite", "public domain"},
                                           {"nlohmann/json", "MIT"},
                                           {"libcurl", "curl (MIT style)"},
                                           {"C++ standard library (libstdc++)", "GPL-3.0 with runtime exception"}}};
constexpr std::array<Credit, 2> Fonts{{{"DejaVu Sans", "Bitstream Vera / DejaVu licence (free)"},
                                       {"WenQuanYi Micro Hei", "Apache-2.0 or GPL-3.0 with font exception"}}};

// The track of a switch is green while it is on.
class SwitchTint : public engine::Component {
public:
    // Both pointers are set by BuildSwitch right after the component is added; Update does nothing
    // while either is null.
    MenuToggle* toggle = nullptr;
    engine::Image* track = nullptr;

protected:
    // Reads the state each frame instead of reacting to the click, so the colour stays right when
    // isOn is changed by something other than this switch's own button.
    void Update() override {
        if (toggle && track) track->color = toggle->isOn ? TrackOn : TrackOff;
    }
};

// The button of the language in use is lit and takes no clicks (choosing it again would only
// rebuild the scene).
class CurrentLanguageMark : public engine::Component {
public:
    engine::Button* button = nullptr;
    // The language key, in the form CurrentLanguage() returns, since the two are compared as
    // strings.
    std::string language;

protected:
    // One check at the start is enough because a change of language rebuilds the scene, and the
    // marks with it. Without a LanguageManager the button stays as the factory made it, clickable
    // and without a highlight.
    void Start() override {
        if (!button || !LanguageManager::instance) return;
        const bool current = LanguageManager::instance->CurrentLanguage() == language;
        button->interactable = !current;
        // Being not interactable, this button shows its disabled colour; white keeps the chosen
        // language from looking greyed out.
        if (current) button->colors.disabled = engine::Color::White();
        if (auto* face = button->Object().GetComponent<engine::Image>()) {
            face->outlineWidth = current ? 3.0f : 0.0f;
            face->outlineColor = Gold;
        }
    }
};

// Translations run longer than English: a label shrinks (to no less than the factory's floor)
// until it fits its box.
engine::Text* Fit(engine::Text* text) {
    text->bestFit = true;
    // The floor is taken from the font size at this moment, so a caller that wants another size
    // must set it before calling Fit, as BuildLanguages does.
    text->minFontSize = text->fontSize * UiFactory::MinFitFraction;
    // Wrapping holds the text to the width of its box. Text still too tall at the smallest size
    // runs past the box instead of losing lines.
    text->horizontalOverflow = engine::Text::HorizontalOverflow::Wrap;
    text->verticalOverflow = engine::Text::VerticalOverflow::Overflow;
    return text;
}

// Relies on the factory naming a button's label child "Text". Returns null for a button without
// such a child, and both callers test for that.
engine::Text* ButtonLabel(engine::Button* button) {
    SceneObject* label = button->Object().Find("Text");
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

// A label whose text comes from a key once the language is known.
engine::Text* Localized(SceneObject& parent, std::string name, const char* key, float size, Vector2 box, Vector2 position,
                        Align align = Align::MiddleCenter, Color color = SceneArt::Paper, bool bold = true) {
    // The text is looked up once now, so the label has content from the start; the
    // TextLanguageSetter added below keeps the key for setting it again.
    engine::Text* text = UiFactory::CreateText(parent, std::move(name), LanguageManager::Text(key), size, box, position, align, color);
    if (bold) text->font = engine::FontLibrary::Shared().Bold();
    text->Object().AddComponent<TextLanguageSetter>()->key = key;
    return Fit(text);
}

// For buttons created with an empty caption: the words come from the TextLanguageSetter alone,
// unlike Localized, which also fills the text at once. A button without a label is left alone.
void LocalizeButton(engine::Button* button, const char* key) {
    if (engine::Text* label = ButtonLabel(button)) {
        label->Object().AddComponent<TextLanguageSetter>()->key = key;
        Fit(label);
    }
}

// Makes a group that fills its parent and starts fully transparent. The group is handed back
// through the reference, so passing a MenuManager field, as BuildMenu does, wires the manager in
// the same call. The object itself is still active; callers switch it off once its children are in
// place.
SceneObject& StretchedGroup(SceneObject& parent, std::string name, engine::CanvasGroup*& group) {
    engine::RectTransform* rect = UiFactory::CreateRect(parent, std::move(name));
    rect->Stretch();
    group = rect->Object().AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    return rect->Object();
}

// A switch: a track (the button) with the knob inside, the on/off text to its left.
MenuToggle* BuildSwitch(SceneObject& row, const std::string& key, Vector2 position) {
    engine::Image* track = UiFactory::CreateImage(row, "Switch", {84, 38}, TrackOff, position);
    // Half the height of 38, which makes the ends of the track round; the knob's 15 is likewise
    // half of its 30, making it a circle.
    track->cornerRadius = 19.0f;
    track->outlineWidth = 2.0f;
    track->outlineColor = Color(1, 1, 1, 0.25f);
    auto* button = track->Object().AddComponent<engine::Button>();
    button->targetGraphic = track;
    engine::Image* knob = UiFactory::CreateImage(track->Object(), "Ball", {30, 30}, SceneArt::Paper);
    knob->cornerRadius = 15.0f;
    // The knob lies over the button; if it took touches itself, pressing it could miss the track
    // that carries the click.
    knob->raycastTarget = false;
    knob->shadowColor = Color(0, 0, 0, 0.35f);
    // Centred 90 to the left and 80 wide, the text box ends 50 from the switch's centre. The track
    // reaches 42, so 8 units stay free between them.
    engine::Text* state = UiFactory::CreateText(row, "State", "", 20, {80, 38}, {position.x - 90.0f, position.y},
                                                Align::MiddleRight, Color(1, 1, 1, 0.75f));
    auto* toggle = track->Object().AddComponent<MenuToggle>();
    toggle->storageKey = key;
    toggle->ball = &knob->Object();
    toggle->stateText = state;
    // The toggle is captured by pointer; it sits on the same object as the button, so the two go
    // away together.
    button->onClick.AddListener([toggle] { toggle->OnToggle(); });
    auto* tint = track->Object().AddComponent<SwitchTint>();
    tint->toggle = toggle;
    tint->track = track;
    return toggle;
}

// The default width and x put the row in the left half of the settings page, from -430 to -30,
// clear of the language buttons that begin at 19. The pause menu passes its own values to set two
// rows side by side.
MenuToggle* ToggleRow(SceneObject& page, const char* name, const char* textKey, const std::string& storageKey, float y,
                      float width = 400.0f, float x = -230.0f) {
    engine::RectTransform* row = UiFactory::CreateRect(page, name, {width, 56}, {x, y});
    engine::Image* back = row->Object().AddComponent<engine::Image>();
    back->color = Color(1, 1, 1, 0.06f);
    back->cornerRadius = 12.0f;
    back->raycastTarget = false;
    // With the default width of 400 the label covers -188 to 12. The switch is centred at 144, so
    // its on/off text starts at 14, just past the label.
    Localized(row->Object(), "Label", textKey, 24, {width * 0.5f, 56}, {-width * 0.22f, 0}, Align::MiddleLeft);
    return BuildSwitch(row->Object(), storageKey, {width * 0.5f - 56.0f, 0});
}

// Creates one tab's page, inactive and transparent. The index must equal both the number its tab
// button gives to ChangePanel and the page's place in menu.panels, and the title must be the one
// on that same tab.
MenuItemPanel* Page(SceneObject& content, const char* name, int index, engine::Text* title) {
    engine::CanvasGroup* group = nullptr;
    SceneObject& page = StretchedGroup(content, name, group);
    auto* panel = page.AddComponent<MenuItemPanel>();
    panel->canvasGroup = group;
    panel->index = index;
    panel->titleText = title;
    page.SetActive(false);
    return panel;
}

void BuildLanguages(SceneObject& page) {
    Localized(page, "LanguageTitle", "language", 26, {420, 40}, {230, 196}, Align::MiddleCenter, Gold);
    for (int i = 0; i < LanguageManager::LanguageCount; ++i) {
        const std::string key = LanguageManager::availableLanguages[static_cast<std::size_t>(i)];
        // Fills two columns row by row, the integer division giving the row. Language 3, for
        // example, goes to the right column at x 338, in the second row at y 146 - 64 = 82.
        const float x = (i % 2 == 0) ? 122.0f : 338.0f;
        const float y = 146.0f - static_cast<float>(i / 2) * 64.0f;
        engine::Button* button = UiFactory::CreateButton(page, "Language_" + key, "", {206, 56}, {x, y}, ButtonColor);
        engine::Image* icon = UiFactory::CreateImage(button->Object(), "Icon", {46, 32}, Color::White(), {-72, 0});
        icon->sprite = engine::VectorPicture::Load(LanguageManager::IconPrefix + key);
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        if (engine::Text* label = ButtonLabel(button)) {
            label->text = LanguageManager::GetLanguageString(key);
            // Set before Fit, which derives the smallest allowed size from it.
            label->fontSize = 18.0f;
            // The flag ends 54 units from the button's left edge (103 - 72 + 23), so starting the
            // label at 60 keeps long names off it.
            label->Rect()->SetOffsetMin({60, 0});
            Fit(label);
        }
        // The index is copied, as the loop variable is gone by the time of a click. The manager is
        // looked up at the click, and a missing one makes the click do nothing.
        button->onClick.AddListener([i] {
            if (LanguageManager::instance) LanguageManager::instance->ChangeLanguage(i);
        });
        auto* mark = button->Object().AddComponent<CurrentLanguageMark>();
        mark->button = button;
        mark->language = key;
    }
}

void BuildCredits(SceneObject& page) {
    std::string libraries;
    // The last entry gets a line break too; the texts are aligned to the top of their boxes, so
    // the empty line at the end does not shift them.
    for (const Credit& c : Libraries) libraries += std::string(c.name) + "  \u2014  " + c.licence + "\n";
    std::string fonts;
    for (const Credit& c : Fonts) fonts += std::string(c.name) + "  \u2014  " + c.licence + "\n";
    engine::Text* thanks = Localized(page, "Thanks", "creditsText", 26, {860, 70}, {0, 186});
    thanks->color = Gold;
    Localized(page, "LibrariesTitle", "libraries", 22, {860, 30}, {0, 132});
    // Names and licences are the same in each language, so they are plain text without a key. The
    // box spans 112 down to -48, between the heading above, which ends at 117, and the fonts
    // heading, which starts at -47.
    UiFactory::CreateText(page, "Libraries", libraries, 18, {860, 160}, {0, 32}, Align::UpperCenter, Color(1, 1, 1, 0.85f));
    Localized(page, "FontsTitle", "fonts", 22, {860, 30}, {0, -62});
    UiFactory::CreateText(page, "Fonts", fonts, 18, {860, 64}, {0, -112}, Align::UpperCenter, Color(1, 1, 1, 0.85f));
}

// Fills the manager's menu group, panels and info texts, and the four switches in `out` that
// BuildPauseMenu and BuildMenuUi use afterwards. A null statisticsPanel leaves the statistics tab
// empty but present, so the tab numbers do not shift.
void BuildMenu(SceneObject& canvas, MenuManager& menu, engine::SceneObject* statisticsPanel, MenuUi& out) {
    SceneObject& root = StretchedGroup(canvas, "Menu", menu.menuCanvas);
    engine::Image* dim = UiFactory::CreateImage(root, "Dim", {10, 10}, Color(0, 0, 0, 0.35f));
    // Stretching replaces the small size given above. Unlike the pause menu's dim, this one keeps
    // taking touches, so a press beside the panel does not reach what lies under it.
    dim->Rect()->Stretch();
    engine::Image* panel = UiFactory::CreatePanel(root, "Panel", {960, 600}, PanelColor, {0, 0}, 24.0f);
    panel->outlineWidth = 2.0f;
    panel->outlineColor = Color(1, 1, 1, 0.18f);
    SceneObject& p = panel->Object();

    const std::array<const char*, 3> tabKeys = {"settings", "statistics", "credits"};
    std::array<engine::Button*, 3> tabButtons{};
    std::array<engine::Text*, 3> titles{};
    for (int i = 0; i < 3; ++i) {
        // Centres at -300, -40 and 220. At 250 wide the tabs stand 10 apart and end at 345, which
        // leaves room for the close button starting at 412.
        const float x = -300.0f + 260.0f * static_cast<float>(i);
        engine::Image* tab = UiFactory::CreateImage(p, std::string("Tab_") + tabKeys[static_cast<std::size_t>(i)], {250, 58},
                                                    Color(1, 1, 1, 0.05f), {x, 250});
        tab->cornerRadius = 14.0f;
        auto* button = tab->Object().AddComponent<engine::Button>();
        button->targetGraphic = tab;
        engine::Text* title = Localized(tab->Object(), "Title", tabKeys[static_cast<std::size_t>(i)], 28, {240, 58}, {0, 0});
        // Each title starts in its closed look, including the first, whose tab is chosen later
        // through the InitialButtonSpiker.
        title->color = Color(1, 1, 1, MenuItemPanel::ClosedTitleAlpha);
        // The number is copied and has to match the order of menu.panels set further down.
        button->onClick.AddListener([&menu, i] { menu.ChangePanel(i); });
        tabButtons[static_cast<std::size_t>(i)] = button;
        titles[static_cast<std::size_t>(i)] = title;
    }
    engine::Button* close = UiFactory::CreateButton(p, "Close", "X", {56, 56}, {440, 254}, SceneArt::Accent);
    close->onClick.AddListener([&menu] { menu.Close(); });
    engine::Image* rule = UiFactory::CreateImage(p, "Rule", {900, 2}, Color(1, 1, 1, 0.15f), {0, 214});
    rule->raycastTarget = false;

    // Spans 200 down to -240, between the rule at 214 and the version line, whose box begins at
    // -265. Positions on the pages are measured from the centre of this area.
    engine::RectTransform* content = UiFactory::CreateRect(p, "Content", {920, 440}, {0, -20});
    SceneObject& c = content->Object();

    MenuItemPanel* settings = Page(c, "Settings", 0, titles[0]);
    SceneObject& s = settings->Object();
    out.sound = ToggleRow(s, "Sound", "sound", MenuManager::SoundToggleKey, 170);
    out.music = ToggleRow(s, "Music", "music", MenuManager::MusicToggleKey, 100);
    out.blood = ToggleRow(s, "Blood", "blood", MenuManager::BloodToggleKey, 30);
    out.weather = ToggleRow(s, "Weather", "weather", MenuManager::WeatherToggleKey, -40);
    BuildLanguages(s);

    MenuItemPanel* statistics = Page(c, "Statistics", 1, titles[1]);
    if (statisticsPanel) {
        statisticsPanel->SetParent(&statistics->Object(), false);
        if (auto* rect = statisticsPanel->GetComponent<engine::RectTransform>()) {
            // The panel arrives with the placement of the screen it was made for; centring its
            // anchor and clearing its offset puts it in the middle of the tab.
            rect->SetAnchor({0.5f, 0.5f});
            rect->SetAnchoredPosition({0, 0});
        }
        statisticsPanel->SetLocalScale({0.8f, 0.8f, 1.0f});
        // Its own active flag is left on for good, so whether it shows depends on the page around
        // it.
        statisticsPanel->SetActive(true);
    }

    MenuItemPanel* credits = Page(c, "Credits", 2, titles[2]);
    BuildCredits(credits->Object());

    // ChangePanel's numbers count in this order: 0 settings, 1 statistics, 2 credits. A new tab
    // needs the same place here, in tabKeys and in its Page index.
    menu.panels = {settings, statistics, credits};
    menu.versionText = UiFactory::CreateText(p, "Version", "", 16, {440, 26}, {-230, -278}, Align::MiddleLeft, Color(1, 1, 1, 0.5f));
    menu.deviceIdText = UiFactory::CreateText(p, "DeviceId", "", 16, {440, 26}, {230, -278}, Align::MiddleRight, Color(1, 1, 1, 0.5f));

    // The first tab starts chosen, as if pressed.
    root.AddComponent<InitialButtonSpiker>()->button = tabButtons[0];
    root.SetActive(false);
}

// `settings` must already hold the switches made by BuildMenu; with null ones the rows here would
// have nothing to mirror.
void BuildPauseMenu(SceneObject& canvas, MenuManager& menu, const MenuUi& settings) {
    SceneObject& root = StretchedGroup(canvas, "PauseMenu", menu.pauseMenuCanvasGroup);
    // The dim lets touches through: the mission skip buttons under it stay usable.
    engine::Image* dim = UiFactory::CreateImage(root, "Dim", {10, 10}, Color(0, 0, 0, 0.45f));
    dim->Rect()->Stretch();
    dim->raycastTarget = false;
    // Below the mission rows, which show while the game is paused.
    Localized(root, "Title", "paused", 60, {800, 80}, {0, 30});
    engine::Button* resume = UiFactory::CreateButton(root, "Continue", "", {380, 84}, {0, -60}, SceneArt::Accent);
    LocalizeButton(resume, "continue");
    resume->onClick.AddListener([&menu] { menu.Unpause(); });
    menu.continueButton = &resume->Object();
    engine::Button* open = UiFactory::CreateButton(root, "Settings", "", {300, 60}, {0, -156}, ButtonColor);
    LocalizeButton(open, "settings");
    open->onClick.AddListener([&menu] { menu.Open(); });
    // Sound and music at hand, mirroring the settings tab's switches.
    MenuToggle* sound = ToggleRow(root, "Sound", "sound", MenuManager::SoundToggleKey, -250, 340, -180);
    // Rows 340 wide centred at -180 and 180 leave a gap of 20 in the middle.
    MenuToggle* music = ToggleRow(root, "Music", "music", MenuManager::MusicToggleKey, -250, 340, 180);
    // These copies share the storage key of the settings switch they point to. The manager is
    // given the settings ones, so the copies have to go through their parent.
    sound->parentToggle = settings.sound;
    music->parentToggle = settings.music;
    root.SetActive(false);
}

void BuildReviveOffer(SceneObject& canvas, MenuManager& menu) {
    engine::CanvasGroup* group = nullptr;
    SceneObject& root = StretchedGroup(canvas, "ReviveOffer", group);
    // Undoes the transparent start of StretchedGroup: the offer is visible as soon as its object
    // is made active, with no fade needed.
    group->alpha = 1.0f;
    menu.watchAdToResPopup = group;
    engine::Image* dim = UiFactory::CreateImage(root, "Dim", {10, 10}, Color(0, 0, 0, 0.5f));
    dim->Rect()->Stretch();
    engine::Image* panel = UiFactory::CreatePanel(root, "Panel", {600, 420}, PanelColor, {0, 0}, 24.0f);
    SceneObject& p = panel->Object();
    Localized(p, "Title", "reviveTitle", 40, {560, 60}, {0, 160}, Align::MiddleCenter, Gold);
    // The figure is a starting text; the manager gets the label so that it can count down in it.
    menu.resCooldown = UiFactory::CreateText(p, "Countdown", "6", 96, {200, 150}, {0, 60}, Align::MiddleCenter, SceneArt::Paper);
    menu.resCooldown->verticalOverflow = engine::Text::VerticalOverflow::Overflow;
    menu.resCooldown->font = engine::FontLibrary::Shared().Bold();
    engine::Button* watch = UiFactory::CreateButton(p, "Watch", "", {440, 96}, {0, -60}, SceneArt::Accent);
    LocalizeButton(watch, "watchAdToRevive");
    watch->onClick.AddListener([&menu] { menu.WatchAdToResurrectPressed(); });
    engine::Button* decline = UiFactory::CreateButton(p, "NoThanks", "", {260, 52}, {0, -164}, ButtonColor);
    LocalizeButton(decline, "noThanks");
    decline->onClick.AddListener([&menu] { menu.CloseWatchAdToResurrectPopup(); });
    root.SetActive(false);
}

// Hangs the bar on the fight's canvas, not the menu's, so it is blurred with the fight while the
// menu is up. The group goes out through MenuUi for fading; the texts and the bar go to the
// manager.
void BuildBossInfo(SceneObject& mainCanvas, MenuManager& menu, MenuUi& out) {
    engine::RectTransform* rect = UiFactory::CreateRect(mainCanvas, "BossInfo", {500, 120});
    rect->SetAnchor({0.5f, 1.0f});
    // Anchor and pivot both at the top centre keep the block 28 units below the screen's upper
    // edge at any screen height.
    rect->pivot = {0.5f, 1.0f};
    rect->SetAnchoredPosition({0, -28});
    SceneObject& root = rect->Object();
    out.bossInfo = root.AddComponent<engine::CanvasGroup>();
    out.bossInfo->alpha = 0.0f;
    // The block lies over the fight and must not swallow the taps that strike.
    out.bossInfo->blocksRaycasts = false;
    menu.bossNameText = UiFactory::CreateText(root, "Name", "", 34, {500, 46}, {0, 30}, Align::MiddleCenter, SceneArt::Paper);
    menu.bossNameText->font = engine::FontLibrary::Shared().Bold();
    // Eight wider than the full bar, for a margin of 4 on each side. In height, 17 less the bar's
    // drawn 9 also leaves 4 above and below.
    engine::Image* track = UiFactory::CreateImage(root, "Track", {MenuManager::BossBarWidth + 8, 17}, Color(0, 0, 0, 0.55f), {0, -6});
    track->cornerRadius = 6.0f;
    track->raycastTarget = false;
    engine::Image* bar = UiFactory::CreateImage(track->Object(), "Bar", {0, MenuManager::BossBarHeight}, SceneArt::Accent);
    bar->raycastTarget = false;
    // Anchor and pivot on the left edge make a change of width move the right end alone; with a
    // centred pivot the bar would shrink from both sides. It starts at width 0.
    bar->Rect()->SetAnchor({0.0f, 0.5f});
    bar->Rect()->pivot = {0.0f, 0.5f};
    bar->Rect()->SetAnchoredPosition({4, 0});
    // The bar is 3 units high; drawn three times as thick so it reads at a glance.
    bar->Object().SetLocalScale({1.0f, 3.0f, 1.0f});
    menu.bossHpBar = bar;
    // Right-aligned to end at -8, while the label beside it is left-aligned from 2, so the gap
    // stays at 10 however many digits the number has.
    menu.bossRemainingHealthText = UiFactory::CreateText(root, "Hits", "", 30, {100, 40}, {-58, -40}, Align::MiddleRight, Gold);
    menu.bossRemainingHealthText->font = engine::FontLibrary::Shared().Bold();
    Localized(root, "HitsLabel", "hitsLeft", 20, {200, 40}, {102, -40}, Align::MiddleLeft, Color(1, 1, 1, 0.8f), false);
    root.SetActive(false);
}

// Placed under the start and game-over menus' object, so it shows and hides with them. Without
// that object no button is made.
void BuildMenuButton(const GameUi& ui, MenuManager& menu) {
    if (!ui.menus) return;
    engine::Image* face = UiFactory::CreateImage(*ui.menus, "MenuButton", {68, 68}, Color(0, 0, 0, 0.35f));
    face->cornerRadius = 34.0f;
    face->Rect()->SetAnchor({1, 1});
    face->Rect()->pivot = {1, 1};
    face->Rect()->SetAnchoredPosition({-26, -26});
    auto* button = face->Object().AddComponent<engine::Button>();
    button->targetGraphic = face;
    button->onClick.AddListener([&menu] { menu.Open(); });
    // Three bars 6 high and 11 apart, leaving 5 between them. They take no touches, so a press on
    // one still reaches the round button behind.
    for (float y : {-11.0f, 0.0f, 11.0f}) {
        engine::Image* bar = UiFactory::CreateImage(face->Object(), "Bar", {32, 6}, SceneArt::Paper, {0, y});
        bar->cornerRadius = 3.0f;
        bar->raycastTarget = false;
    }
}

} // namespace

// Without a MenuManager in the scene nothing is built and the result holds null pointers, so
// callers have to check before using them.
MenuUi BuildMenuUi(engine::Scene& scene, const GameUi& ui, engine::SceneObject* statisticsPanel) {
    MenuUi out;
    auto* menu = scene.FindComponent<MenuManager>();
    if (!menu) return out;
    engine::Canvas* canvas = UiFactory::CreateCanvas(scene, "MenuCanvas", {1280, 720}, 0.5f);
    canvas->sortingOrder = MenuCanvasOrder;
    out.canvas = &canvas->Object();
    // Everything drawn before this canvas is blurred while the menu is up.
    menu->blur = canvas->Object().AddComponent<engine::BlurEffect>();
    // Off at first, or the fight would be blurred from the start.
    menu->blur->SetEnabled(false);

    BuildMenu(canvas->Object(), *menu, statisticsPanel, out);
    BuildPauseMenu(canvas->Object(), *menu, out);
    // The menu opened from the pause menu lies over it.
    if (menu->menuCanvas)
        if (auto* rect = menu->menuCanvas->Object().GetComponent<engine::RectTransform>()) rect->SetAsLastSibling();
    // Created after both menus, so it is drawn over them.
    menu->pauseCountdownText =
        UiFactory::CreateText(canvas->Object(), "Countdown", "3", 180, {400, 220}, {0, -40}, Align::MiddleCenter, SceneArt::Paper);
    menu->pauseCountdownText->font = engine::FontLibrary::Shared().Bold();
    menu->pauseCountdownText->Object().SetActive(false);
    BuildReviveOffer(canvas->Object(), *menu);
    // Without the fight's canvas there is no boss bar: bossInfo stays null, and the manager's boss
    // fields are not set here.
    if (ui.canvas) BuildBossInfo(*ui.canvas, *menu, out);
    BuildMenuButton(ui, *menu);

    // The manager gets the settings tab's switches, not the pause menu's copies, so each setting
    // has one switch that counts.
    menu->soundToggle = out.sound;
    menu->musicToggle = out.music;
    menu->bloodToggle = out.blood;
    menu->weatherToggle = out.weather;
    return out;
}

} // namespace Korvan
