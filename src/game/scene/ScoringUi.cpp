/*
 * Builds the coin, combo counter, mission rows, item panel and statistics panel, and connects them
 * to the managers that drive them. BuildScoringUi looks up those managers in the scene, so they
 * must exist before it runs, and a part is left out when its manager or its parent in GameUi is
 * absent. The builders write object and component pointers into the managers' fields. The small
 * components then watch text, colour and active flags in LateUpdate, so they pick up changes
 * without being called.
 */
#include "engine/ui/UiText.h"
#include "game/scene/ScoringUi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorPicture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/CharacterManager.h"
#include "game/items/StatContainer.h"
#include "game/items/StatManager.h"
#include "game/localization/TextLanguageSetter.h"
#include "game/missions/MissionManager.h"
#include "game/scene/GameUi.h"
#include "game/scene/SceneArt.h"
#include "game/services/MonetizationManager.h"

namespace Korvan {
namespace {

// The gold sparks of a collected coin.
const engine::ParticlePreset& CoinSparkle() {
    // Built once, on the first call, and shared afterwards. One burst of 22 sparks starts at time
    // zero; gravity pulls them down, and the end colour has zero alpha, so they fade out while
    // shrinking to 0.3 of their size.
    static const engine::ParticlePreset preset{
        .duration = 0.3f,
        .startLifetimeMin = 0.3f, .startLifetimeMax = 0.6f,
        .startSpeedMin = 2.0f, .startSpeedMax = 4.5f,
        .startSizeMin = 0.05f, .startSizeMax = 0.12f,
        .startColor = engine::Color::FromBytes(255, 190, 50),
        .startColorAlt = engine::Color::FromBytes(255, 226, 110),
        .spreadDegrees = 180.0f,
        .gravity = {0.0f, -5.0f, 0.0f},
        .bursts = {{0.0f, 22}},
        .endColor = engine::Color::FromBytes(255, 150, 30, 0),
        .endSizeFactor = 0.3f,
        .sortingOrder = 8,
        .additive = true,
        .randomSeed = 31,
        .sprite = SceneArt::DropSprite(),
    };
    return preset;
}

using engine::Color;
using engine::SceneObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vector2;
using Align = engine::Text::Alignment;

using SceneArt::DeepGold;
using SceneArt::Gold;
const Color PaperPill = Color::FromBytes(246, 238, 222, 232);
const Color NightPill = Color(0.0f, 0.0f, 0.0f, 0.55f);

// Coin on the roof: at chest height, the picture sized for the coin's full scale.
constexpr float CoinHeight = 0.95f;
// World width of the coin's face once the coin has reached its full scale; the glow is 2.4 times
// as wide.
constexpr float CoinWorldSize = 0.6f;
constexpr float CoinSpinSpeed = 220.0f; // degrees per second about the upright axis
constexpr float CoinBob = 0.06f;        // world units up and down

constexpr float RowWidth = 600.0f;
// Only the mission rows use this minimum; the header shrinks to its own text.
constexpr float RowMinWidth = 380.0f;
constexpr float RowHeight = 40.0f;
constexpr float RowGap = 8.0f;
constexpr float HeaderHeight = 46.0f;
constexpr float StatRowWidth = 520.0f;
constexpr float StatRowHeight = 46.0f;

// --- small behaviours of these objects --------------------------------------------------------

// Spins and bobs the coin's picture; its parent is the coin that grows and shrinks.
class CoinSpin : public engine::Component {
public:
    engine::SceneObject* face = nullptr;
    // Local units of the coin object that make one world unit at full scale; it converts the bob
    // distance.
    float unitsPerWorld = 1.0f;

protected:
    void LateUpdate() override {
        if (!face) return;
        // The wrap keeps the angle below 360, so it loses no float precision in a long run. At 220
        // degrees per second a full turn takes about 1.6 seconds.
        angle = std::fmod(angle + CoinSpinSpeed * engine::Time::DeltaTime(), 360.0f);
        face->SetLocalEulerAngles({0.0f, angle, 0.0f});
        const float t = engine::Time::CurrentTime();
        // The parent's scale multiplies this offset, so unitsPerWorld cancels it out: at full
        // scale the bob is 0.06 world units either way, and while the coin grows it is
        // proportionally smaller. One bob lasts 2π / 4, about 1.57 seconds.
        face->SetLocalPosition({0.0f, std::sin(t * 4.0f) * CoinBob * unitsPerWorld, 0.0f});
    }

private:
    float angle = 0.0f;
};

// A mission row's look: the pill fits its text, and reads well whichever colour the text is
// given (paper under dark text, night under light text).
class RowLook : public engine::Component {
public:
    engine::Text* text = nullptr;
    engine::Image* backing = nullptr;
    // Added once to the text width, so it covers both sides together: 36 leaves 18 at each end of
    // centred text.
    float padding = 36.0f;
    float minWidth = 0.0f;

protected:
    // The colour is checked every frame, ahead of the early return, because it can change while
    // the text stays the same. The width is measured again only when the text differs from the
    // last one fitted.
    void LateUpdate() override {
        if (!text || !backing) return;
        const Color c = text->color;
        // Weighted brightness of the text from 0 to 1. Black gives 0 and gets the paper pill,
        // white gives 1 and gets the night pill; pure red at 0.299 still counts as dark, pure
        // green at 0.587 as light.
        const float luminance = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        backing->color = luminance < 0.5f ? PaperPill : NightPill;
        if (text->text == fitted) return;
        fitted = text->text;
        // With a minimum of 380 and padding of 36, text 300 wide gives 380, and text 500 wide
        // gives 536. The height is left alone.
        if (engine::RectTransform* rect = text->Rect())
            rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                            std::max(minWidth, text->PreferredWidth() + padding));
    }

private:
    // Starts empty, so a row without text keeps the width it was built with until its first text
    // arrives.
    std::string fitted;
};

// The combo counter: a drop shadow that follows the label, and a punch whenever the count
// changes.
class ComboPunch : public engine::Component {
public:
    engine::Text* label = nullptr;
    engine::Text* shadow = nullptr;

protected:
    void LateUpdate() override {
        if (!label || !shadow) return;
        // The label is the source for both visibility and text, and the shadow copies it, so other
        // code needs to touch only the label.
        const bool shown = label->Object().ActiveSelf();
        if (shadow->Object().ActiveSelf() != shown) shadow->Object().SetActive(shown);
        if (shadow->text != label->text) shadow->text = label->text;
        if (label->text != lastText) {
            lastText = label->text;
            punch = 1.0f;
        }
        // Falls from 1 to 0 in a quarter of a second of unscaled time, so slowing or stopping game
        // time does not hold the counter enlarged. A new count during the fall restarts it at 1.
        punch = std::max(0.0f, punch - engine::Time::UnscaledDeltaTime() / 0.25f);
        // Squaring makes the swelling drop fast at first and settle gently: a punch of 1 gives
        // scale 1.45, 0.5 gives about 1.11, and 0 gives exactly 1.
        const float s = 1.0f + 0.45f * punch * punch;
        Object().SetLocalScale({s, s, 1.0f});
    }

private:
    std::string lastText;
    float punch = 0.0f;
};

// Stacks the active children top down, one row height apart.
class RowStack : public engine::Component {
public:
    float rowHeight = StatRowHeight;

protected:
    // Positions are rewritten every frame in sibling order, so rows may be added, hidden or
    // reordered freely. Hidden rows leave no gap: with height 46 the visible ones sit at 0, -46,
    // -92. Any x or z offset set on a child is overwritten.
    void LateUpdate() override {
        float y = 0.0f;
        for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
            SceneObject* row = Object().Child(i);
            if (!row->ActiveSelf()) continue;
            row->SetLocalPosition({0.0f, y, 0.0f});
            y -= rowHeight;
        }
    }
};

// --- building ---------------------------------------------------------------------------------

// The label is filled from the language table when it first shows.
void Localize(SceneObject& object, const char* key) { object.AddComponent<TextLanguageSetter>()->key = key; }

// Four faint concentric circles overlap, so the glow grows denser towards the middle. The sprite
// is parsed once and shared.
std::shared_ptr<const engine::Sprite> CoinGlowSprite() {
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 96, "height": 96,
        "shapes": [
            {"type": "circle", "center": [48, 48], "radius": 46, "fill": "#FFC84014"},
            {"type": "circle", "center": [48, 48], "radius": 38, "fill": "#FFC8401C"},
            {"type": "circle", "center": [48, 48], "radius": 30, "fill": "#FFD86028"},
            {"type": "circle", "center": [48, 48], "radius": 23, "fill": "#FFE07C34"}
        ]})",
                                                               "coinGlow");
    return sprite;
}

std::shared_ptr<const engine::Sprite> CoinSprite() { return engine::VectorPicture::Load("Pictures/coin"); }

// Leaves the coin inactive at zero scale and hands it, with its spark burst, to the manager.
void BuildCoin(engine::Scene& scene, MonetizationManager& coins) {
    SceneObject& coin = scene.CreateObject("Coin");
    coin.SetPosition({0.0f, CharacterManager::StandingY + CoinHeight, CharacterManager::StandingZ - 0.05f});
    // Scale 1 is far larger than the full coin: the children are sized for its full scale.
    const float unitsPerWorld = 1.0f / MonetizationManager::CoinFullScale;

    SceneObject& glow = scene.CreateObject("Glow", &coin);
    auto* glowSprite = glow.AddComponent<engine::SpriteRenderer>();
    glowSprite->sprite = CoinGlowSprite();
    glowSprite->sortingOrder = 2;
    // The wanted world width divided by the sprite's own width, then converted to the coin's local
    // units. At full scale the glow is 0.6 * 2.4 = 1.44 world units wide, whatever the picture's
    // size. Without a sprite the divisor is 1.
    const float glowScale = CoinWorldSize * 2.4f * unitsPerWorld / (glowSprite->sprite ? glowSprite->sprite->size.x : 1.0f);
    glow.SetLocalScale({glowScale, glowScale, 1.0f});

    SceneObject& face = scene.CreateObject("Face", &coin);
    auto* faceSprite = face.AddComponent<engine::SpriteRenderer>();
    faceSprite->sprite = CoinSprite();
    // Sorted above the glow at 2 and below the sparks at 8.
    faceSprite->sortingOrder = 3;
    const float faceScale = CoinWorldSize * unitsPerWorld / (faceSprite->sprite ? faceSprite->sprite->size.x : 1.0f);
    face.SetLocalScale({faceScale, faceScale, 1.0f});

    auto* spin = coin.AddComponent<CoinSpin>();
    // Only the face turns; the glow is a sibling, so it does not thin out edge-on with the
    // spinning coin.
    spin->face = &face;
    spin->unitsPerWorld = unitsPerWorld;
    coin.SetLocalScale({0.0f, 0.0f, 0.0f});
    coin.SetActive(false);

    // Created outside the coin, so the sparks neither take on its changing scale nor go inactive
    // with it when it is collected.
    SceneObject& sparkle = scene.CreateObject("CoinSparkle");
    auto* burst = sparkle.AddComponent<engine::ParticleSystem>();
    burst->Apply(CoinSparkle());

    coins.coinObject = &coin;
    coins.coinEffect = burst;
}

void BuildCombo(SceneObject& canvas, MonetizationManager& coins) {
    // Under the score and coins; it punches out from its left edge.
    SceneObject& combo = UiFactory::CreateNode(canvas, "Combo", UiPlace::At({0.0f, 1.0f}, {46.0f, -178.0f}, {520.0f, 60.0f}, {0.0f, 0.5f}));
    // Created before the label, so as the earlier sibling it draws behind it.
    SceneObject& shadow = UiFactory::CreateNode(combo, "Shadow", UiPlace::Fill());
    shadow.SetLocalPosition({3.0f, -4.0f, 0.0f});
    engine::Text* shadowText = UiFactory::AddLabel(shadow, "", 44.0f, Align::MiddleLeft, Color(0.05f, 0.02f, 0.1f, 0.7f), true);
    SceneObject& label = UiFactory::CreateNode(combo, "Label", UiPlace::Fill());
    engine::Text* labelText = UiFactory::AddLabel(label, "", 44.0f, Align::MiddleLeft, Gold, true);
    label.SetActive(false);
    shadow.SetActive(false);
    auto* punch = combo.AddComponent<ComboPunch>();
    punch->label = labelText;
    punch->shadow = shadowText;
    // The manager receives only the label; ComboPunch brings the shadow along.
    coins.comboText = labelText;
}

// The header uses the slot at index missionCount, after the missions' own slots, so
// missionCanvases and missionTexts need missionCount + 1 entries.
void BuildMissionRows(SceneObject& canvas, MissionManager& missions) {
    SceneObject& panel = UiFactory::CreateNode(canvas, "Missions", UiPlace::At({0.5f, 1.0f}, {0.0f, -22.0f}, {RowWidth, 240.0f}, {0.5f, 1.0f}));

    SceneObject& header = UiFactory::CreateNode(panel, "Header", UiPlace::At({0.5f, 1.0f}, {0.0f, 0.0f}, {RowWidth * 0.8f, HeaderHeight}, {0.5f, 1.0f}));
    missions.missionCanvases[MissionManager::missionCount] = UiFactory::AddGroup(header, 0.0f);
    engine::Image* headerBack = UiFactory::AddDecoration(header, PaperPill, HeaderHeight * 0.5f);
    headerBack->outlineWidth = 3.0f;
    headerBack->outlineColor = SceneArt::Accent;
    engine::Text* headerText = UiFactory::AddLabel(header, "", 28.0f, Align::MiddleCenter, Color::Black(), true);
    missions.missionTexts[MissionManager::missionCount] = headerText;
    auto* headerLook = header.AddComponent<RowLook>();
    headerLook->text = headerText;
    headerLook->backing = headerBack;
    headerLook->padding = 56.0f;

    for (int i = 0; i < MissionManager::missionCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // Tops of the rows below the panel's top: the header and its gap take 54, then each row
        // takes 48, giving -54, -102, -150.
        const float y = -(HeaderHeight + RowGap) - static_cast<float>(i) * (RowHeight + RowGap);
        SceneObject& row = UiFactory::CreateNode(panel, "Row" + std::to_string(i), UiPlace::At({0.5f, 1.0f}, {0.0f, y}, {RowWidth, RowHeight}, {0.5f, 1.0f}));
        missions.missionCanvases[at] = UiFactory::AddGroup(row, 0.0f);
        engine::Image* back = UiFactory::AddDecoration(row, PaperPill, 12.0f);
        engine::Text* text = UiFactory::AddLabel(row, "", 24.0f, Align::MiddleCenter, Color::Black(), false);
        missions.missionTexts[at] = text;
        auto* look = row.AddComponent<RowLook>();
        look->text = text;
        look->backing = back;
        look->minWidth = RowMinWidth;

        // Fixed at 360 wide, which is less than the 380 minimum of a row, so the line stays inside
        // the pill even for short text.
        SceneObject& line = UiFactory::CreateNode(row, "Line", UiPlace::At({0.5f, 0.5f}, {0.0f, 0.0f}, {RowWidth * 0.6f, 3.0f}));
        missions.missionLines[at] = UiFactory::AddDecoration(line, Color::Black(), 1.5f);
        line.SetActive(false);

        // Anchored to the row's right edge with its pivot on the left, so the button sits 12 units
        // outside the pill and follows when RowLook changes the width.
        SceneObject& skip = UiFactory::CreateNode(row, "Skip", UiPlace::At({1.0f, 0.5f}, {12.0f, 0.0f}, {150.0f, RowHeight - 4.0f}, {0.0f, 0.5f}));
        engine::Image* skipFace = UiFactory::AddDecoration(skip, SceneArt::Accent, (RowHeight - 4.0f) * 0.5f);
        skipFace->raycastTarget = true;
        skipFace->outlineWidth = 2.0f;
        skipFace->outlineColor = Color(1, 1, 1, 0.8f);
        auto* button = skip.AddComponent<engine::Button>();
        // The index is copied because the loop variable is gone by the time of a press. The
        // manager is looked up at the press, so the listener holds no pointer to it.
        button->onClick.AddListener([i] {
            if (MissionManager::instance) MissionManager::instance->BuyMission(i);
        });
        SceneObject& skipLabel = UiFactory::CreateNode(skip, "Label", UiPlace::Fill());
        UiFactory::AddLabel(skipLabel, "", 20.0f, Align::MiddleCenter, SceneArt::Paper, true);
        Localize(skipLabel, "skipMission");
        missions.missionColliders[at] = &skip;
        skip.SetActive(false);
    }

    // The literal 3 is the number of rows above the hint and must agree with missionCount. The
    // result is -54 - 144 - 4 = -202, and with a height of 34 the hint ends at -236, inside the
    // 240 of the panel.
    const float hintY = -(HeaderHeight + RowGap) - 3.0f * (RowHeight + RowGap) - 4.0f;
    SceneObject& hint = UiFactory::CreateNode(panel, "SkipHint", UiPlace::At({0.5f, 1.0f}, {0.0f, hintY}, {RowWidth, 34.0f}, {0.5f, 1.0f}));
    missions.skipCanvas = UiFactory::AddGroup(hint, 0.0f);
    UiFactory::AddDecoration(hint, NightPill, 10.0f);
    SceneObject& hintText = UiFactory::CreateNode(hint, "Text", UiPlace::Fill());
    UiFactory::AddLabel(hintText, "", 20.0f, Align::MiddleCenter, SceneArt::Paper, false);
    Localize(hintText, "skipMissionHint");
}

// The claim button and the not-ready text share the space at the bottom of the panel, so they are
// meant to be shown one at a time; the button starts hidden. The icon ends 100 units above the
// panel's bottom and the button reaches 96, so they do not touch.
void BuildItemPanel(SceneObject& menus, MonetizationManager& coins) {
    SceneObject& panel = UiFactory::CreateNode(menus, "ItemForCoins", UiPlace::At({1.0f, 0.5f}, {-36.0f, -20.0f}, {300.0f, 170.0f}, {1.0f, 0.5f}));
    engine::Image* back = UiFactory::AddDecoration(panel, Color(0.0f, 0.0f, 0.0f, 0.5f), 20.0f);
    back->outlineWidth = 2.0f;
    back->outlineColor = Color(1.0f, 0.8f, 0.3f, 0.5f);

    SceneObject& icon = UiFactory::CreateNode(panel, "Coin", UiPlace::At({0.5f, 1.0f}, {0.0f, -14.0f}, {56.0f, 56.0f}, {0.5f, 1.0f}));
    auto* iconImage = icon.AddComponent<engine::Image>();
    iconImage->sprite = CoinSprite();
    iconImage->preserveAspect = true;
    iconImage->raycastTarget = false;

    SceneObject& notReady = UiFactory::CreateNode(panel, "NotReady", UiPlace::At({0.5f, 0.0f}, {0.0f, 26.0f}, {270.0f, 70.0f}, {0.5f, 0.0f}));
    engine::Text* notReadyText = UiFactory::AddLabel(notReady, "", 24.0f, Align::MiddleCenter, SceneArt::Paper, true);
    notReadyText->horizontalOverflow = engine::Text::HorizontalOverflow::Wrap;

    SceneObject& claim = UiFactory::CreateNode(panel, "Claim", UiPlace::At({0.5f, 0.0f}, {0.0f, 18.0f}, {250.0f, 78.0f}, {0.5f, 0.0f}));
    auto* face = claim.AddComponent<engine::Image>();
    face->color = Gold;
    // Half of the button's height of 78, which makes the ends fully round.
    face->cornerRadius = 39.0f;
    face->gradient = true;
    face->gradientBottom = DeepGold;
    face->outlineWidth = 3.0f;
    face->outlineColor = Color(1, 1, 1, 0.85f);
    face->shadowColor = Color(0, 0, 0, 0.45f);
    auto* button = claim.AddComponent<engine::Button>();
    button->onClick.AddListener([] {
        if (MonetizationManager::instance) MonetizationManager::instance->OnClaimWithCoinPressed();
    });
    SceneObject& claimLabel = UiFactory::CreateNode(claim, "Label", UiPlace::Fill());
    UiFactory::AddLabel(claimLabel, "", 22.0f, Align::MiddleCenter, Color::FromBytes(60, 30, 6), true);
    Localize(claimLabel, "getRandomItem");
    claim.SetActive(false);

    coins.itemObject = &panel;
    coins.coinClaim = &claim;
    coins.coinNotReady = notReadyText;
    panel.SetActive(false);
}

// Creates the frame and an empty list only. The manager gets the row template and the parent to
// put rows under.
SceneObject& BuildStatisticsPanel(SceneObject& menus, StatManager& stats) {
    SceneObject& panel = UiFactory::CreateNode(menus, "Statistics", UiPlace::At({0.5f, 0.5f}, {0.0f, -10.0f}, {StatRowWidth + 40.0f, 530.0f}));
    engine::Image* back = UiFactory::AddDecoration(panel, Color::FromBytes(24, 20, 44, 235), 22.0f);
    back->outlineWidth = 2.0f;
    back->outlineColor = Color(1, 1, 1, 0.2f);
    back->shadowColor = Color(0, 0, 0, 0.5f);
    SceneObject& title = UiFactory::CreateNode(panel, "Title", UiPlace::At({0.5f, 1.0f}, {0.0f, -18.0f}, {StatRowWidth, 50.0f}, {0.5f, 1.0f}));
    UiFactory::AddLabel(title, "", 36.0f, Align::MiddleCenter, SceneArt::Paper, true);
    Localize(title, "statistics");
    // One row high, since RowStack places rows downwards from its top regardless of that height.
    // From 80 below the panel's top, 450 units remain, enough for nine rows of 46.
    SceneObject& list = UiFactory::CreateNode(panel, "List", UiPlace::At({0.5f, 1.0f}, {0.0f, -80.0f}, {StatRowWidth, StatRowHeight}, {0.5f, 1.0f}));
    list.AddComponent<RowStack>()->rowHeight = StatRowHeight;
    stats.statContainerPrefab = &StatRowTemplate();
    stats.statContainerParent = &list;
    panel.SetActive(false);
    return panel;
}

// Fills in the root of one row made from the template, and stores the background and both texts in
// its StatContainer so they can be set later.
void BuildStatRow(SceneObject& root) {
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetAnchor({0.5f, 1.0f});
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {StatRowWidth, StatRowHeight};
    auto* row = root.AddComponent<StatContainer>();
    row->bg = UiFactory::AddDecoration(root, Color::Clear(), 8.0f);
    SceneObject& label = UiFactory::CreateNode(root, "Label", UiPlace::At({0.0f, 0.5f}, {18.0f, 0.0f}, {StatRowWidth * 0.65f, StatRowHeight}, {0.0f, 0.5f}));
    row->descriptionText = UiFactory::AddLabel(label, "", 24.0f, Align::MiddleLeft, SceneArt::Paper, false);
    // The label spans 18 to 356 and the value 268 to 502, so their boxes overlap in the middle.
    // Opposite alignment keeps them apart unless both texts are long.
    SceneObject& value = UiFactory::CreateNode(root, "Value", UiPlace::At({1.0f, 0.5f}, {-18.0f, 0.0f}, {StatRowWidth * 0.45f, StatRowHeight}, {1.0f, 0.5f}));
    row->valueText = UiFactory::AddLabel(value, "", 24.0f, Align::MiddleRight, Gold, true);
    // RowStack skips inactive children, so a row takes up space only once it is switched on.
    root.SetActive(false);
}

// Places `object` right after `after` among their siblings, so it draws under what follows
// (the pause control, the fader).
void PlaceAfter(SceneObject& object, const SceneObject* after) {
    // Does nothing when `after` is null or has another parent, which leaves the object last among
    // its siblings, where it was created.
    if (after && after->Parent() == object.Parent()) object.SetSiblingIndex(after->SiblingIndex() + 1);
}

} // namespace

// The static template lives until the program ends, so the address stored in StatManager stays
// valid.
const engine::Template& StatRowTemplate() {
    static const engine::Template row{"StatRow", BuildStatRow};
    return row;
}

ScoringUi BuildScoringUi(engine::Scene& scene, const GameUi& ui) {
    ScoringUi parts;
    auto* coins = scene.FindComponent<MonetizationManager>();
    auto* missions = scene.FindComponent<MissionManager>();
    auto* stats = scene.FindComponent<StatManager>();
    // Stays null without a score group, and PlaceAfter then leaves the drawing order as it is.
    const SceneObject* score = ui.scoreGroup ? &ui.scoreGroup->Object() : nullptr;

    if (coins) {
        BuildCoin(scene, *coins);
        parts.coin = coins->coinObject;
        if (ui.canvas) {
            BuildCombo(*ui.canvas, *coins);
            PlaceAfter(*ui.canvas->Find("Combo"), score);
        }
        if (ui.menus) {
            BuildItemPanel(*ui.menus, *coins);
            parts.itemPanel = coins->itemObject;
        }
    }
    if (missions && ui.canvas) {
        BuildMissionRows(*ui.canvas, *missions);
        parts.missions = ui.canvas->Find("Missions");
        // Uses the same neighbour as the combo, so the missions push it back by one: with the
        // score at 2, the missions land at 3 and the combo moves to 4.
        PlaceAfter(*parts.missions, score);
    }
    if (stats && ui.menus) parts.statisticsPanel = &BuildStatisticsPanel(*ui.menus, *stats);
    return parts;
}

} // namespace Korvan
