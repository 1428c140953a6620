/*
 * Builds the dialog as a modal canvas holding a dimmed screen, a card and one button per choice,
 * with the component on the canvas's own object. Buttons and callers both go through Choose, which
 * runs the action and then destroys that object. OnDestroy uses the chosen flag to tell an
 * answered dialog from one that was closed some other way.
 */
#include "engine/platform/PlatformDialog.h"

#include <algorithm>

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

PlatformDialog* PlatformDialog::Build(Scene& scene, std::string name, std::string title, std::string body,
                                      std::vector<Choice> choiceList) {
    Canvas* canvas = UiFactory::CreateCanvas(scene, std::move(name), {1280, 720}, 0.5f);
    canvas->sortingOrder = SortingOrder;
    canvas->modal = true;
    SceneObject& root = canvas->Object();
    // A dimmed screen that takes the touches meant for the game underneath.
    Image* dim = UiFactory::CreateImage(root, "Dim", {0, 0}, Color(0, 0, 0, 0.55f));
    dim->Rect()->Stretch();

    const float count = static_cast<float>(choiceList.size());
    // Six choices get 100-wide buttons: the span is 6 * 100 + 5 * 16 = 680 and the card 740 wide.
    // Two choices get 180-wide ones: the span is 376 and the card stays at its minimum of 620.
    const float width = count > 3.0f ? 100.0f : 180.0f;
    const float gap = 16.0f;
    const float span = count * width + (count - 1.0f) * gap;
    const float cardWidth = std::max(620.0f, span + 60.0f);
    const float height = body.empty() ? 210.0f : 260.0f;
    Image* card = UiFactory::CreatePanel(dim->Object(), "Card", {cardWidth, height}, Color::FromBytes(250, 250, 252), {0, 0}, 20.0f);
    Text* heading = UiFactory::CreateText(card->Object(), "Title", std::move(title), 34.0f, {cardWidth - 50.0f, 50}, {0, height * 0.5f - 48.0f},
                                          Text::Alignment::MiddleCenter, Color::FromBytes(30, 30, 40));
    heading->font = FontLibrary::Shared().Bold();
    heading->horizontalOverflow = Text::HorizontalOverflow::Wrap;
    if (!body.empty()) {
        Text* line = UiFactory::CreateText(card->Object(), "Body", std::move(body), 22.0f, {cardWidth - 50.0f, 60}, {0, 6},
                                           Text::Alignment::MiddleCenter, Color::FromBytes(70, 70, 84));
        line->horizontalOverflow = Text::HorizontalOverflow::Wrap;
    }

    auto* dialog = root.AddComponent<PlatformDialog>();
    // Moved in before the buttons are made, because the loop reads the labels from here and each
    // listener keeps only the dialog and an index.
    dialog->choices = std::move(choiceList);
    for (std::size_t i = 0; i < dialog->choices.size(); ++i) {
        // Centres the row on the card: with six choices x runs from -290 to 290 in steps of 116,
        // with two it is -98 and 98.
        const float x = -span * 0.5f + width * 0.5f + static_cast<float>(i) * (width + gap);
        // The last choice is drawn grey and the others blue, so callers put the declining answer
        // last.
        const Color color = i + 1 == dialog->choices.size() ? Color::FromBytes(130, 130, 146) : Color::FromBytes(38, 132, 255);
        Button* button = UiFactory::CreateButton(card->Object(), "Choice" + std::to_string(i), dialog->choices[i].label,
                                                 {width, 58}, {x, -height * 0.5f + 52.0f}, color);
        button->onClick.AddListener([dialog, i] { dialog->Choose(i); });
    }
    return dialog;
}

void PlatformDialog::Choose(std::size_t i) {
    // An index out of range leaves the dialog open and still answerable.
    if (chosen || i >= choices.size()) return;
    // Set before the action runs, so an action that calls Choose again does nothing, and OnDestroy
    // does not report a dismissal.
    chosen = true;
    if (choices[i].action) choices[i].action();
    GetScene().Destroy(Object());
}

void PlatformDialog::OnDestroy() {
    // An answered dialog skips onDismissed, so an owner that keeps a pointer to the dialog must
    // clear it in its actions as well as here.
    if (!chosen && onDismissed) onDismissed();
}

} // namespace engine
