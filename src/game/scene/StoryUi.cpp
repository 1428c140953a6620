#include "game/scene/StoryUi.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/scenery/RelativeText.h"
#include "game/story/DialogManager.h"
#include "game/story/TipManager.h"

namespace Korvan {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vector2;

const Color BoxColor = Color(0.05f, 0.05f, 0.09f, 0.86f);
const Color BoxOutline = Color(1.0f, 1.0f, 1.0f, 0.22f);
const Color BoxText = Color::FromBytes(244, 240, 230);

// One typed box under holder: the box object (its canvas group) with the background at half
// scale (the box grows by twice the text plus a margin, so it shows the text with a border) and
// the text, which sizes itself. growUp: the box grows upwards from its bottom edge, else down.
void BuildBox(SceneObject& holder, TypedTextBox& box, Vector2 anchor, Vector2 position, bool growUp, float fontSize) {
    const Vector2 pivot{0.5f, growUp ? 0.0f : 1.0f};
    SceneObject& root = UiFactory::CreateNode(holder, "Box", UiPlace::At(anchor, position, {0.0f, 0.0f}, pivot));
    box.canvas = UiFactory::AddGroup(root, 0.0f);

    const float smallest = TypedTextBox::MinContainerSize;
    SceneObject& background = UiFactory::CreateNode(root, "Container", UiPlace::At({0.5f, 0.5f}, {}, {smallest, smallest}, pivot));
    background.SetLocalScale({0.5f, 0.5f, 1.0f});
    engine::Image* image = UiFactory::AddDecoration(background, BoxColor, 36.0f);
    image->outlineWidth = 3.0f;
    image->outlineColor = BoxOutline;
    box.container = image;

    SceneObject& label = UiFactory::CreateNode(root, "Text", UiPlace::At({0.5f, 0.5f}, {0.0f, growUp ? 45.0f : -45.0f}, {10.0f, 10.0f}, pivot));
    engine::Text* text = UiFactory::AddLabel(label, "", fontSize, engine::Text::Alignment::MiddleCenter, BoxText);
    // The box breaks its own lines: the text keeps them and the rect follows it.
    text->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
    text->verticalOverflow = engine::Text::VerticalOverflow::Overflow;
    text->bestFit = false;
    text->fitWidth = true;
    text->fitHeight = true;
    box.textBox = text;
    root.SetActive(false);
}

} // namespace

StoryUi BuildStoryUi(SceneObject& canvas, SceneObject* speakerDefault) {
    StoryUi ui;
    SceneObject& story = UiFactory::CreateNode(canvas, "Story", UiPlace::Fill());

    SceneObject& speech = UiFactory::CreateNode(story, "Speech", UiPlace::Fill());
    ui.dialog = speech.AddComponent<DialogManager>();
    BuildBox(speech, *ui.dialog, {0.5f, 0.5f}, {}, true, 30.0f);
    auto* follow = ui.dialog->canvas->Object().AddComponent<RelativeText>();
    follow->target = speakerDefault;
    follow->offset = {0.0f, 40.0f, 0.0f};
    follow->fullChase = true;
    ui.dialog->relativeText = follow;

    SceneObject& tip = UiFactory::CreateNode(story, "Tip", UiPlace::Fill());
    ui.tip = tip.AddComponent<TipManager>();
    // Low on the screen, under the train: clear of the speakers and their speech.
    BuildBox(tip, *ui.tip, {0.5f, 0.0f}, {0.0f, 40.0f}, true, 30.0f);
    return ui;
}

} // namespace Korvan
