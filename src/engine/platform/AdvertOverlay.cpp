/*
 * Draws the advert on screen and turns button presses into requests to the service, which alone
 * decides whether the advert ends. Build lays out the art and controls, then Update polls the
 * service for the time left and switches the text and buttons to match. The link to the service is
 * a plain pointer that either side may cut first. If the service lets go, it clears the pointer;
 * if the scene destroys the overlay, OnDestroy reports the loss together with the show's id.
 */
#include "engine/platform/AdvertOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

const Color Backdrop = Color::FromBytes(8, 10, 24);
const Color CardTop = Color::FromBytes(255, 196, 64);
const Color CardBottom = Color::FromBytes(232, 92, 48);
const Color Ink = Color::FromBytes(28, 18, 40);

Text* Label(SceneObject& parent, const char* name, std::string text, float size, Vector2 box, Vector2 at, Color color,
            bool bold) {
    Text* label = UiFactory::CreateText(parent, name, std::move(text), size, box, at, Text::Alignment::MiddleCenter, color);
    label->horizontalOverflow = Text::HorizontalOverflow::Wrap;
    label->verticalOverflow = Text::VerticalOverflow::Overflow;
    if (bold) label->font = FontLibrary::Shared().Bold();
    return label;
}

} // namespace

AdvertOverlay* AdvertOverlay::Build(Scene& scene, AdvertService& service, AdvertFormat format, std::uint64_t showId) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, "AdvertOverlay", {1280, 720}, 0.5f);
    canvas->sortingOrder = SortingOrder;
    canvas->modal = true;
    SceneObject& root = canvas->Object();

    // The backdrop takes every touch: nothing of the game underneath can be pressed.
    Image* backdrop = UiFactory::CreateImage(root, "Backdrop", {0, 0}, Backdrop);
    backdrop->Rect()->Stretch();
    backdrop->gradient = true;
    backdrop->gradientBottom = Color::FromBytes(34, 20, 60);

    // The card: a sunset, a moon and a rooftop line, the house style of our own adverts.
    Image* card = UiFactory::CreatePanel(backdrop->Object(), "Card", {820, 460}, CardTop, {0, 10}, 28.0f);
    card->gradient = true;
    card->gradientBottom = CardBottom;
    card->outlineWidth = 4.0f;
    card->outlineColor = Color(1, 1, 1, 0.9f);
    card->raycastTarget = false;
    Image* moon = UiFactory::CreateImage(card->Object(), "Moon", {150, 150}, Color::FromBytes(255, 244, 214), {250, 110});
    // Half of the 150 unit side, which rounds the square into a circle.
    moon->cornerRadius = 75.0f;
    moon->raycastTarget = false;
    for (int i = 0; i < 5; ++i) {
        const float x = -330.0f + static_cast<float>(i) * 165.0f;
        // The five roofs stand 165 apart from x = -330 to 330, leaving gaps of 15. The remainder
        // of i by 3 varies their heights: 44, 58, 72, 44, 58.
        Image* roof = UiFactory::CreateImage(card->Object(), "Roof", {150, 44 + 14.0f * static_cast<float>(i % 3)}, Ink,
                                             {x, -196.0f});
        roof->cornerRadius = 6.0f;
        roof->raycastTarget = false;
    }
    Label(card->Object(), "Headline", "Your advert here", 64.0f, {760, 90}, {-20, 30}, Ink, true);
    Label(card->Object(), "Kind",
          std::string(format == AdvertFormat::rewarded ? "Rewarded advert" : "Advert") + " \xC2\xB7 " +
              service.NetworkName(),
          26.0f, {760, 40}, {-20, -40}, Ink, false);

    auto* overlay = root.AddComponent<AdvertOverlay>();
    // These fields must be set before the Update call below, which returns at once without a
    // service and picks its wording by format.
    overlay->service = &service;
    overlay->showId = showId;
    overlay->format = format;
    overlay->countdown = Label(backdrop->Object(), "Countdown", "", 30.0f, {600, 44}, {0, -290}, Color::White(), true);

    overlay->closeButton = UiFactory::CreateButton(backdrop->Object(), "Close", "\xE2\x9C\x95  Close", {190, 64}, {520, 300},
                                                   Color::FromBytes(60, 60, 80));
    overlay->closeButton->onClick.AddListener([overlay] {
        // Close only ends the show in the service; the overlay itself is destroyed by a later
        // Tick, not during this click.
        if (overlay->service) overlay->service->Close();
    });
    overlay->closeButton->Object().SetActive(false);
    if (format == AdvertFormat::rewarded) {
        // Skip and Close share the right edge at x = 615 (490 + 125 and 520 + 95). They can
        // overlap because Update shows one or the other, depending on whether the countdown is
        // over.
        overlay->skipButton = UiFactory::CreateButton(backdrop->Object(), "Skip", "Skip (no reward)", {250, 54},
                                                      {490, 300}, Color::FromBytes(90, 90, 110));
        overlay->skipButton->onClick.AddListener([overlay] {
            if (overlay->service) overlay->service->Close();
        });
    }
    // Fills in the countdown and button states now, so the overlay does not appear with an empty
    // label.
    overlay->Update();
    return overlay;
}

void AdvertOverlay::Update() {
    if (!service) return;
    const double left = service->SecondsLeft();
    const bool closable = left <= 0.0;
    // Rounding up keeps the number at 1 or more until the advert can be closed: 4.2 seconds left
    // reads as 5, and 0.3 as 1.
    const int whole = static_cast<int>(std::ceil(left));
    std::string text;
    if (closable) text = "Thanks for watching!";
    else if (format == AdvertFormat::rewarded) text = "Reward in " + std::to_string(whole);
    else text = "Close in " + std::to_string(whole);
    if (countdown && countdown->text != text) countdown->text = text;
    if (closeButton && closeButton->Object().ActiveSelf() != closable) closeButton->Object().SetActive(closable);
    // Stays null for an interstitial, which has no early way out.
    if (skipButton && skipButton->Object().ActiveSelf() == closable) skipButton->Object().SetActive(!closable);
}

void AdvertOverlay::OnDestroy() {
    if (service) {
        AdvertService* keeper = service;
        // Cleared before the call so that nothing reached from it can use the service through this
        // overlay again.
        service = nullptr;
        keeper->OverlayGone(showId);
    }
}

} // namespace engine
