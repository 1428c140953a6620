/*
 * Builds the widgets the game-over screen adds to the menus: an advert offer with a tip, a gift
 * panel, a rate button, a belt retry and a loading sign. The builders create nodes under a parent,
 * tie buttons to MonetizationManager methods and store pointers to the parts in that manager, so
 * that it can reach them later. The finished groups start inactive, and nothing of them appears
 * until something switches them on. BuildGameOverUi finds the manager, runs the builders and
 * returns the top-level objects, so the manager must be in the scene before the call.
 */
#include "game/scene/GameOverUi.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/VectorPicture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/localization/TextLanguageSetter.h"
#include "game/scene/GameUi.h"
#include "game/scene/SceneArt.h"
#include "game/services/MonetizationManager.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vector2;
using Align = engine::Text::Alignment;

using SceneArt::DeepGold;
using SceneArt::Gold;
const Color AdvertGreen = Color::FromBytes(70, 200, 110);
// The inner disc of AdvertMark repeats this colour as #1C8046 (28, 128, 70), so the two have to
// change together to go on matching.
const Color DeepGreen = Color::FromBytes(28, 128, 70);
const Color PanelBack = Color(0.0f, 0.0f, 0.0f, 0.5f);

engine::Image* Panel(SceneObject& object, Color color, float radius) {
    engine::Image* image = UiFactory::AddDecoration(object, color, radius);
    image->outlineWidth = 2.0f;
    image->outlineColor = Color(1.0f, 0.8f, 0.3f, 0.5f);
    return image;
}

// A bright rounded button calling `action` on the live MonetizationManager.
engine::Button* OfferButton(SceneObject& object, Color top, Color bottom, void (MonetizationManager::*action)()) {
    auto* face = object.AddComponent<engine::Image>();
    face->color = top;
    face->cornerRadius = 24.0f;
    face->gradient = true;
    face->gradientBottom = bottom;
    face->outlineWidth = 3.0f;
    face->outlineColor = Color(1, 1, 1, 0.85f);
    face->shadowColor = Color(0, 0, 0, 0.45f);
    auto* button = object.AddComponent<engine::Button>();
    // The instance is looked up at each press and not captured, so the button holds no pointer to
    // a manager that may have gone; with no manager the press does nothing.
    button->onClick.AddListener([action] {
        if (MonetizationManager::instance) (MonetizationManager::instance->*action)();
    });
    return button;
}

// The text starts empty: callers keep the returned pointer in the manager so that the words can be
// filled in later.
engine::Text* WrappedLabel(SceneObject& object, float size, Color color, bool bold) {
    return UiFactory::AddLabel(object, "", size, Align::MiddleCenter, color, bold);
}

void Localize(SceneObject& object, const char* key) { object.AddComponent<TextLanguageSetter>()->key = key; }

// The advert mark: a play triangle in a ring, on the coin-advert and belt-retry buttons.
std::shared_ptr<const engine::Sprite> AdvertMark() {
    // Built on the first call and shared by later ones, so both buttons use one sprite. Shapes are
    // listed from back to front: the radius 25 disc over the radius 30 one leaves a white ring 5
    // units wide.
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 64, "height": 64,
        "shapes": [
            {"type": "circle", "center": [32, 32], "radius": 30, "fill": "#FFFFFFFF"},
            {"type": "circle", "center": [32, 32], "radius": 25, "fill": "#1C8046FF"},
            {"type": "polygon", "points": [[25, 18], [25, 46], [47, 32]], "fill": "#FFFFFFFF"}
        ]})",
                                                               "advertMark");
    return sprite;
}

// The other game's badge: the picture the promotion button starts with (a wave under a moon).
std::shared_ptr<const engine::Sprite> PromoBadge() {
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 96, "height": 96,
        "shapes": [
            {"type": "rect", "min": [2, 2], "max": [94, 94], "radius": 20, "fill": "#2A3A78FF"},
            {"type": "circle", "center": [64, 30], "radius": 14, "fill": "#FFF2C8FF"},
            {"type": "polygon", "points": [[2, 70], [24, 56], [48, 70], [72, 56], [94, 70], [94, 94], [2, 94]], "fill": "#4FC3D9FF"}
        ]})",
                                                               "promoBadge");
    return sprite;
}

std::shared_ptr<const engine::Sprite> GiftBox() {
    // The lid covers y 20 to 34 and the body starts at 30, so they overlap by 4 units and leave no
    // gap. The ribbon, x 35 to 45, is centred on the 80 wide picture, with a bow circle centred 10
    // units to each side of the middle.
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 80, "height": 80,
        "shapes": [
            {"type": "rect", "min": [8, 30], "max": [72, 76], "radius": 6, "fill": "#E6403AFF"},
            {"type": "rect", "min": [4, 20], "max": [76, 34], "radius": 4, "fill": "#FF6A5EFF"},
            {"type": "rect", "min": [35, 20], "max": [45, 76], "fill": "#FFC840FF"},
            {"type": "circle", "center": [30, 14], "radius": 9, "fill": "#FFC840FF"},
            {"type": "circle", "center": [50, 14], "radius": 9, "fill": "#FFC840FF"}
        ]})",
                                                               "giftBox");
    return sprite;
}

// Turns slowly while shown: the loading indicator's ring.
class Spinner : public engine::Component {
protected:
    void LateUpdate() override {
        // One full turn per second. Unscaled time keeps it turning while game time is slowed or
        // stopped.
        angle -= 360.0f * engine::Time::UnscaledDeltaTime();
        Object().SetLocalEulerAngles({0.0f, 0.0f, angle});
    }

private:
    float angle = 0.0f;
};

// The retry button's label beside its advert mark, or across the whole button without it (the
// coin price is the longer text, and in some languages it needs all the room).
class BesideMark : public engine::Component {
public:
    SceneObject* mark = nullptr;
    float withMarkWidth = 0.0f;
    float fullWidth = 0.0f;

protected:
    void LateUpdate() override {
        auto* rect = Object().GetComponent<engine::RectTransform>();
        if (!rect || !mark) return;
        // The state is held as 0 or 1 so that placedBeside can start at -1, which matches neither
        // and makes the first pass set the width. Later passes change the rectangle only when the
        // mark has been switched.
        const int beside = mark->ActiveSelf() ? 1 : 0;
        if (beside == placedBeside) return;
        placedBeside = beside;
        // Right-anchored: the label keeps the right margin and grows to the left.
        rect->sizeDelta.x = beside ? withMarkWidth : fullWidth;
    }

private:
    int placedBeside = -1;
};

// Puts two boxes on the same centre: the watch button (560 by 110) and the larger tip (600 by
// 120). The button starts off and the tip on; since they overlap, only one of them should be shown
// at a time.
void BuildAdArea(SceneObject& menus, MonetizationManager& m, GameOverUi& parts) {
    SceneObject& area = UiFactory::CreateNode(menus, "AdvertArea", UiPlace::At({0.5f, 0.5f}, {0.0f, 10.0f}, {600.0f, 120.0f}));
    m.adObject = &area;

    SceneObject& watch = UiFactory::CreateNode(area, "Watch", UiPlace::At({0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 110.0f}));
    OfferButton(watch, AdvertGreen, DeepGreen, &MonetizationManager::OnWatchPressed);
    SceneObject& mark = UiFactory::CreateNode(watch, "Mark", UiPlace::At({0.0f, 0.5f}, {18.0f, 0.0f}, {64.0f, 64.0f}, {0.0f, 0.5f}));
    auto* markImage = mark.AddComponent<engine::Image>();
    markImage->sprite = AdvertMark();
    markImage->raycastTarget = false;
    // Measured from the button's centre, the label runs from -184 to 268 and the mark from -262 to
    // -198, which leaves 14 units between them and 12 at the right edge.
    SceneObject& watchLabel = UiFactory::CreateNode(watch, "Label", UiPlace::At({0.5f, 0.5f}, {42.0f, 0.0f}, {452.0f, 100.0f}));
    m.watchToWin = WrappedLabel(watchLabel, 28.0f, SceneArt::Paper, true);
    // The offer comes in two set lines in every language: a long one shrinks rather than
    // breaking a third line off.
    m.watchToWin->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
    m.watchButton = &watch;
    watch.SetActive(false);

    SceneObject& tip = UiFactory::CreateNode(area, "Tip", UiPlace::At({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 120.0f}));
    Panel(tip, PanelBack, 18.0f);
    SceneObject& title = UiFactory::CreateNode(tip, "Title", UiPlace::At({0.5f, 1.0f}, {0.0f, -6.0f}, {560.0f, 30.0f}, {0.5f, 1.0f}));
    UiFactory::AddLabel(title, "", 22.0f, Align::MiddleCenter, Gold, true);
    Localize(title, "tipTitle");
    SceneObject& tipLabel = UiFactory::CreateNode(tip, "Text", UiPlace::At({0.5f, 0.0f}, {0.0f, 8.0f}, {570.0f, 78.0f}, {0.5f, 0.0f}));
    m.tipText = WrappedLabel(tipLabel, 23.0f, SceneArt::Paper, false);
    m.tipObject = &tip;
    area.SetActive(false);
    parts.adArea = &area;
}

// Stacks three alternatives at the foot of the panel: the waiting text, the claim button and the
// promotion. The last two start off, so the panel as built shows the waiting text once it is
// switched on.
void BuildGiftPanel(SceneObject& menus, MonetizationManager& m, GameOverUi& parts) {
    SceneObject& panel = UiFactory::CreateNode(menus, "FreeGift", UiPlace::At({0.0f, 0.5f}, {36.0f, -20.0f}, {300.0f, 170.0f}, {0.0f, 0.5f}));
    Panel(panel, PanelBack, 20.0f);
    SceneObject& title = UiFactory::CreateNode(panel, "Title", UiPlace::At({0.5f, 1.0f}, {30.0f, -10.0f}, {200.0f, 40.0f}, {0.5f, 1.0f}));
    UiFactory::AddLabel(title, "", 26.0f, Align::MiddleCenter, Gold, true);
    Localize(title, "freeGift");
    SceneObject& box = UiFactory::CreateNode(panel, "Box", UiPlace::At({0.0f, 1.0f}, {18.0f, -8.0f}, {52.0f, 52.0f}, {0.0f, 1.0f}));
    auto* boxImage = box.AddComponent<engine::Image>();
    boxImage->sprite = GiftBox();
    boxImage->preserveAspect = true;
    boxImage->raycastTarget = false;

    SceneObject& notReady = UiFactory::CreateNode(panel, "NotReady", UiPlace::At({0.5f, 0.0f}, {0.0f, 22.0f}, {270.0f, 80.0f}, {0.5f, 0.0f}));
    m.giftNotReady = WrappedLabel(notReady, 24.0f, SceneArt::Paper, true);

    SceneObject& claim = UiFactory::CreateNode(panel, "Claim", UiPlace::At({0.5f, 0.0f}, {0.0f, 18.0f}, {250.0f, 78.0f}, {0.5f, 0.0f}));
    OfferButton(claim, Gold, DeepGold, &MonetizationManager::OnClaimPressed);
    SceneObject& claimLabel = UiFactory::CreateNode(claim, "Label", UiPlace::Fill());
    UiFactory::AddLabel(claimLabel, "", 30.0f, Align::MiddleCenter, Color::FromBytes(60, 30, 6), true);
    Localize(claimLabel, "claim");
    claim.SetActive(false);
    m.giftClaim = &claim;

    SceneObject& promo = UiFactory::CreateNode(panel, "Promotion", UiPlace::At({0.5f, 0.0f}, {0.0f, 14.0f}, {270.0f, 90.0f}, {0.5f, 0.0f}));
    OfferButton(promo, Color::FromBytes(90, 110, 220), Color::FromBytes(44, 58, 140), &MonetizationManager::OnAdPressed);
    SceneObject& picture = UiFactory::CreateNode(promo, "Picture", UiPlace::At({0.0f, 0.5f}, {10.0f, 0.0f}, {70.0f, 70.0f}, {0.0f, 0.5f}));
    m.adForGiftImage = picture.AddComponent<engine::Image>();
    m.adForGiftImage->sprite = PromoBadge();
    m.adForGiftImage->preserveAspect = true;
    m.adForGiftImage->raycastTarget = false;
    SceneObject& promoLabel = UiFactory::CreateNode(promo, "Label", UiPlace::At({1.0f, 0.5f}, {-8.0f, 0.0f}, {180.0f, 80.0f}, {1.0f, 0.5f}));
    m.adForGiftText = WrappedLabel(promoLabel, 22.0f, SceneArt::Paper, true);
    promoLabel.AddComponent<TextLanguageSetter>();
    promo.SetActive(false);
    m.adForGiftObject = &promo;

    panel.SetActive(false);
    m.giftObject = &panel;
    parts.giftPanel = &panel;
}

void BuildRateButton(SceneObject& menus, MonetizationManager& m, GameOverUi& parts) {
    // Sits in the bottom left corner, 36 units from both edges. The gift panel also keeps 36 from
    // the left, so their left sides line up.
    SceneObject& rate = UiFactory::CreateNode(menus, "Rate", UiPlace::At({0.0f, 0.0f}, {36.0f, 36.0f}, {230.0f, 64.0f}, {0.0f, 0.0f}));
    OfferButton(rate, Color::FromBytes(255, 120, 90), Color::FromBytes(190, 60, 50), &MonetizationManager::OnRatePressed);
    SceneObject& label = UiFactory::CreateNode(rate, "Label", UiPlace::Fill());
    UiFactory::AddLabel(label, "", 26.0f, Align::MiddleCenter, SceneArt::Paper, true);
    Localize(label, "rateUs");
    rate.SetActive(false);
    m.rateObject = &rate;
    parts.rateButton = &rate;
}

void BuildBeltRetry(MonetizationManager& m) {
    // This part extends a panel that already exists. If itemObject is not set, the belt and retry
    // pointers are left as they were.
    SceneObject* panel = m.itemObject;
    if (!panel) return;
    // Looked up by name, so the panel's child has to go on being called Coin.
    m.itemIcon = panel->Find("Coin");

    SceneObject& belt = UiFactory::CreateNode(*panel, "Belt", UiPlace::At({0.5f, 1.0f}, {0.0f, -34.0f}, {200.0f, 26.0f}, {0.5f, 0.5f}));
    m.beltImage = belt.AddComponent<engine::Image>();
    m.beltImage->cornerRadius = 5.0f;
    m.beltImage->shadowColor = Color(0, 0, 0, 0.4f);
    m.beltImage->raycastTarget = false;
    // A 9 high stripe centred on the 26 high belt leaves 8.5 of the belt's own colour above and
    // below. As a child of the belt it is hidden along with it.
    SceneObject& stripe = UiFactory::CreateNode(belt, "Stripe", UiPlace::At({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 9.0f}));
    m.beltAltImage = stripe.AddComponent<engine::Image>();
    m.beltAltImage->color = Color::Black();
    m.beltAltImage->cornerRadius = 2.0f;
    m.beltAltImage->raycastTarget = false;
    belt.SetActive(false);

    SceneObject& retry = UiFactory::CreateNode(*panel, "BeltRetry", UiPlace::At({0.5f, 0.0f}, {0.0f, 18.0f}, {270.0f, 90.0f}, {0.5f, 0.0f}));
    OfferButton(retry, SceneArt::Accent, Color::FromBytes(150, 30, 26), &MonetizationManager::OnBeltExamAgainPressed);
    SceneObject& mark = UiFactory::CreateNode(retry, "Mark", UiPlace::At({0.0f, 0.5f}, {12.0f, 0.0f}, {50.0f, 50.0f}, {0.0f, 0.5f}));
    m.tryAgainVideoImage = mark.AddComponent<engine::Image>();
    m.tryAgainVideoImage->sprite = AdvertMark();
    m.tryAgainVideoImage->raycastTarget = false;
    SceneObject& label = UiFactory::CreateNode(retry, "Label", UiPlace::At({1.0f, 0.5f}, {-8.0f, 0.0f}, {196.0f, 84.0f}, {1.0f, 0.5f}));
    m.beltExam = WrappedLabel(label, 24.0f, SceneArt::Paper, true);
    // On the 270 wide button the mark takes 12 to 62 from the left. The label ends at 262, so at
    // 196 wide it starts at 66, just clear of the mark, and at 254 wide it starts at 8, with equal
    // margins on both sides.
    auto* place = label.AddComponent<BesideMark>();
    place->mark = &mark;
    place->withMarkWidth = 196.0f;
    place->fullWidth = 254.0f;
    retry.SetActive(false);
    m.beltExamButton = &retry;
}

// Needs no manager: the sign turns by itself, and the caller gets the pointer to switch it on and
// off.
SceneObject* BuildLoading(SceneObject& canvas) {
    SceneObject& loading = UiFactory::CreateNode(canvas, "Loading", UiPlace::At({0.5f, 1.0f}, {0.0f, -120.0f}, {300.0f, 64.0f}, {0.5f, 1.0f}));
    auto* back = loading.AddComponent<engine::Image>();
    back->color = Color(0, 0, 0, 0.65f);
    back->cornerRadius = 32.0f;
    SceneObject& ring = UiFactory::CreateNode(loading, "Ring", UiPlace::At({0.0f, 0.5f}, {36.0f, 0.0f}, {36.0f, 36.0f}));
    auto* ringImage = ring.AddComponent<engine::Image>();
    // With no fill and a corner radius of half the 36 unit side, only a round outline 5 wide is
    // drawn.
    ringImage->color = Color::Clear();
    ringImage->cornerRadius = 18.0f;
    ringImage->outlineWidth = 5.0f;
    ringImage->outlineColor = Gold;
    ringImage->raycastTarget = false;
    // A plain ring looks the same at each angle; the dot is its child and goes round with it,
    // which makes the turning visible.
    SceneObject& dot = UiFactory::CreateNode(ring, "Dot", UiPlace::At({0.5f, 1.0f}, {0.0f, -3.0f}, {10.0f, 10.0f}));
    auto* dotImage = dot.AddComponent<engine::Image>();
    dotImage->color = SceneArt::Paper;
    dotImage->cornerRadius = 5.0f;
    dotImage->raycastTarget = false;
    ring.AddComponent<Spinner>();
    SceneObject& label = UiFactory::CreateNode(loading, "Label", UiPlace::At({0.5f, 0.5f}, {24.0f, 0.0f}, {220.0f, 50.0f}));
    UiFactory::AddLabel(label, "", 26.0f, Align::MiddleCenter, SceneArt::Paper, true);
    Localize(label, "loading");
    loading.SetActive(false);
    return &loading;
}

} // namespace

GameOverUi BuildGameOverUi(engine::Scene& scene, const GameUi& ui) {
    GameOverUi parts;
    auto* m = scene.FindComponent<MonetizationManager>();
    // Without a manager or a menus node nothing is created and the caller receives the parts as
    // first constructed.
    if (!m || !ui.menus) return parts;
    BuildAdArea(*ui.menus, *m, parts);
    BuildGiftPanel(*ui.menus, *m, parts);
    BuildRateButton(*ui.menus, *m, parts);
    BuildBeltRetry(*m);
    // Above the menus: an advert on its way shows over the game-over screen.
    if (ui.canvas) parts.loading = BuildLoading(*ui.canvas);
    return parts;
}

} // namespace Korvan
