/*
 * Builds a modal canvas with the age question and reports the outcome through callbacks. Build
 * lays out the dimmed screen, the card and its two buttons, then attaches the dialog component to
 * the canvas object and wires both buttons to Answer. Answer passes on the first reply and
 * destroys the canvas object; OnDestroy reports a dismissal only if no reply came before.
 */
#include "engine/platform/AdvertAgeDialog.h"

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

constexpr Vector2 CardSize{640, 330};
constexpr float TitleBarHeight = 74.0f;

Button* AnswerButton(SceneObject& card, const char* name, const char* label, float x, const AdvertPrivacy::AgeDialog& colours) {
    // Offsets count from the card's centre: y is -165 + 58 = -107. At x -150 and 150, buttons 270
    // wide leave a gap of 30 between them.
    Button* button = UiFactory::CreateButton(card, name, label, {270, 66}, {x, -CardSize.y * 0.5f + 58.0f}, colours.buttonBackground);
    if (SceneObject* caption = button->Object().Find("Text"))
        if (Text* text = caption->GetComponent<Text>()) text->color = colours.buttonText;
    return button;
}

} // namespace

AdvertAgeDialog* AdvertAgeDialog::Build(Scene& scene, const AdvertPrivacy::AgeDialog& colours,
                                        std::function<void(bool)> answered) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, "AdvertAgeDialog", {1280, 720}, 0.5f);
    canvas->sortingOrder = SortingOrder;
    canvas->modal = true;
    SceneObject& root = canvas->Object();
    // The dimmed screen takes every touch meant for the game underneath.
    Image* dim = UiFactory::CreateImage(root, "Dim", {0, 0}, Color(0, 0, 0, 0.6f));
    dim->Rect()->Stretch();

    Image* card = UiFactory::CreatePanel(dim->Object(), "Card", CardSize, colours.contentBackground, {0, 0}, 16.0f);
    card->raycastTarget = false;
    Image* bar = UiFactory::CreateImage(card->Object(), "TitleBar", {CardSize.x, TitleBarHeight}, colours.titleBackground,
                                        {0, CardSize.y * 0.5f - TitleBarHeight * 0.5f});
    bar->cornerRadius = 16.0f;
    bar->raycastTarget = false;
    // Sits on the title bar's lower edge, at 165 - 74 = 91, in the title colour at 15% opacity.
    Image* rule = UiFactory::CreateImage(card->Object(), "Rule", {CardSize.x - 40.0f, 2.0f},
                                         Color(colours.titleText.r, colours.titleText.g, colours.titleText.b, 0.15f),
                                         {0, CardSize.y * 0.5f - TitleBarHeight});
    rule->raycastTarget = false;
    Text* title = UiFactory::CreateText(bar->Object(), "Title", "Before the adverts", 32.0f, {CardSize.x - 60.0f, 50}, {0, 0},
                                        Text::Alignment::MiddleCenter, colours.titleText);
    title->font = FontLibrary::Shared().Bold();
    UiFactory::CreateText(card->Object(), "Question",
                          "Adverts in this game are chosen to suit your age. How old are you?", 26.0f,
                          {CardSize.x - 80.0f, 110}, {0, 18}, Text::Alignment::MiddleCenter, colours.contentText);

    // The component lives on the canvas root, so destroying its object takes the whole dialog
    // along.
    auto* dialog = root.AddComponent<AdvertAgeDialog>();
    dialog->answered = std::move(answered);
    dialog->youngerButton = AnswerButton(card->Object(), "Under16", "Under 16", -150.0f, colours);
    dialog->olderButton = AnswerButton(card->Object(), "Over16", "16 or older", 150.0f, colours);
    // The raw pointer is fine to capture because the buttons sit below the dialog's own object.
    // True means under 16.
    dialog->youngerButton->onClick.AddListener([dialog] { dialog->Answer(true); });
    dialog->olderButton->onClick.AddListener([dialog] { dialog->Answer(false); });
    return dialog;
}

void AdvertAgeDialog::Answer(bool underAge) {
    if (done) return;
    // Set before the callback runs, so a second press or a nested call does nothing and OnDestroy
    // does not also report a dismissal.
    done = true;
    if (answered) answered(underAge);
    GetScene().Destroy(Object());
}

void AdvertAgeDialog::OnDestroy() {
    // Build leaves onDismissed empty; a caller that wants it assigns it on the returned dialog.
    if (!done && onDismissed) onDismissed();
}

} // namespace engine
