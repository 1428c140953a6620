/*
 * Assembles interface objects out of a rect transform, a widget component and, where needed, child
 * labels. The Create functions build in layers: CreateRect makes and sizes a child, CreateImage
 * puts an image on it, and panels, buttons, scroll views, input fields and dropdowns start from
 * that image and add their own parts. CreateNode and the Add functions split the work instead: the
 * caller places an object first, then attaches parts to it. Nothing is remembered between calls,
 * so later changes go through the returned component.
 */
#include "engine/ui/UiFactory.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// Scales the colour channels and keeps alpha, so a translucent button stays equally translucent at
// its lower edge. With factor 0.78, (1, 0.5, 0, 1) becomes (0.78, 0.39, 0, 1). Nothing is clamped,
// so a factor above 1 could push channels past 1.
Color Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Adds a child label that follows its parent's size, for the captions inside buttons, input fields
// and dropdowns. The font size is fixed here; a caller that wants shrinking turns on bestFit on
// the returned label.
Text* AddStretchedLabel(SceneObject& parent, std::string name, std::string text, float fontSize, float inset,
                        Text::Alignment alignment, Color color) {
    RectTransform* rect = UiFactory::CreateRect(parent, std::move(name));
    rect->Stretch();
    // With stretched anchors sizeDelta is added to the parent's size rather than being the size
    // itself. An inset of 10 gives -20, so a 260 wide button leaves 240 for its label, 10 free on
    // each side; the height stays the parent's.
    rect->sizeDelta = {-2.0f * inset, 0.0f};
    Text* label = rect->Object().AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    // The label covers nearly all of its widget, so it must not take the touches meant for the
    // graphic beneath it.
    label->raycastTarget = false;
    label->horizontalOverflow = Text::HorizontalOverflow::Overflow;
    label->verticalOverflow = Text::VerticalOverflow::Overflow;
    return label;
}

} // namespace

// Applies a UiPlace to a new child. The position is the offset from the anchor to the pivot:
// anchor and pivot {0, 1} with position {44, -34} put the object's top-left corner 44 right of and
// 34 below the parent's. UiPlace::Fill has size zero because its anchors already span the parent.
SceneObject& UiFactory::CreateNode(SceneObject& parent, std::string name, const UiPlace& place) {
    SceneObject& object = parent.CreateChild(std::move(name));
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->pivot = place.pivot;
    rect->sizeDelta = place.size;
    rect->SetAnchoredPosition(place.position);
    return object;
}

Text* UiFactory::AddLabel(SceneObject& object, std::string text, float fontSize, Text::Alignment alignment, Color color,
                          bool bold) {
    auto* label = object.AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    // Translations run longer than the English the boxes were drawn for: wrap where the box is
    // tall enough, else shrink (to no less than MinFitFraction of the size).
    label->horizontalOverflow = Text::HorizontalOverflow::Wrap;
    label->verticalOverflow = Text::VerticalOverflow::Overflow;
    label->bestFit = true;
    // The floor follows the requested size: a 58 unit label may shrink to 26.1.
    label->minFontSize = fontSize * MinFitFraction;
    // Without bold the font is left as the Text component set it up.
    if (bold) label->font = FontLibrary::Shared().Bold();
    return label;
}

// Only the shadow's colour is set, so its offset and softness stay at the Image's own defaults,
// unlike in CreatePanel. The default shadow colour is clear.
Image* UiFactory::AddDecoration(SceneObject& object, Color color, float cornerRadius, Color shadow) {
    auto* image = object.AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    image->shadowColor = shadow;
    image->raycastTarget = false;
    return image;
}

CanvasGroup* UiFactory::AddGroup(SceneObject& object, float alpha, bool blocksRaycasts) {
    auto* group = object.AddComponent<CanvasGroup>();
    group->alpha = alpha;
    group->blocksRaycasts = blocksRaycasts;
    return group;
}

// Takes the scene rather than a parent, because a canvas is the root that the other builders hang
// their objects under.
Canvas* UiFactory::CreateCanvas(Scene& scene, std::string name, Vector2 referenceResolution, float matchWidthOrHeight) {
    SceneObject& object = scene.CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas* canvas = object.AddComponent<Canvas>();
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = matchWidthOrHeight;
    return canvas;
}

// Anchors and pivot are left at the RectTransform's defaults, so size and position are relative to
// those. Callers that stretch or re-anchor the rect do so on the returned pointer.
RectTransform* UiFactory::CreateRect(SceneObject& parent, std::string name, Vector2 size, Vector2 position) {
    SceneObject& object = parent.CreateChild(std::move(name));
    RectTransform* rect = object.AddComponent<RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
}

// Leaves raycastTarget untouched, unlike AddDecoration, since buttons, input fields and dropdowns
// use this image as their target graphic.
Image* UiFactory::CreateImage(SceneObject& parent, std::string name, Vector2 size, Color color, Vector2 position) {
    RectTransform* rect = CreateRect(parent, std::move(name), size, position);
    Image* image = rect->Object().AddComponent<Image>();
    image->color = color;
    return image;
}

Image* UiFactory::CreatePanel(SceneObject& parent, std::string name, Vector2 size, Color color, Vector2 position,
                              float cornerRadius) {
    Image* panel = CreateImage(parent, std::move(name), size, color, position);
    panel->cornerRadius = cornerRadius;
    panel->shadowColor = Color{0, 0, 0, 0.35f};
    // Y points up, so a negative offset drops the shadow below the panel.
    panel->shadowOffset = {0, -6};
    panel->shadowSoftness = 14.0f;
    return panel;
}

// Makes its own object, where AddLabel needs an existing one, and leaves both overflow modes at
// the Text defaults. The smallest size is again a fraction of the request: 44 may go down to 19.8.
Text* UiFactory::CreateText(SceneObject& parent, std::string name, std::string text, float fontSize, Vector2 size,
                            Vector2 position, Text::Alignment alignment, Color color) {
    RectTransform* rect = CreateRect(parent, std::move(name), size, position);
    Text* label = rect->Object().AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    // A fixed box: a longer text (a translation) wraps where the box allows, else shrinks.
    label->bestFit = true;
    label->minFontSize = fontSize * MinFitFraction;
    return label;
}

Button* UiFactory::CreateButton(SceneObject& parent, std::string name, std::string label, Vector2 size, Vector2 position,
                                Color color) {
    Image* image = CreateImage(parent, std::move(name), size, color, position);
    // Corners follow the height until the cap: a 40 high button gets radius 12, a 70 high one
    // would get 21 and is held at 16.
    image->cornerRadius = std::min(16.0f, size.y * 0.3f);
    image->gradient = true;
    image->gradientBottom = Darker(color, 0.78f);
    image->shadowColor = Color{0, 0, 0, 0.3f};
    image->shadowOffset = {0, -4};
    image->shadowSoftness = 8.0f;
    Button* button = image->Object().AddComponent<Button>();
    button->targetGraphic = image;
    // The label size also follows the height: 70 gives 29.4, and from about 72 upwards it stays at
    // 30.
    Text* text = AddStretchedLabel(image->Object(), "Text", std::move(label), std::min(size.y * 0.42f, 30.0f), 10.0f,
                                   Text::Alignment::MiddleCenter, Color::White());
    text->font = FontLibrary::Shared().Bold();
    // A label longer than the button (a translation) shrinks to fit it.
    text->bestFit = true;
    // Taken from the size just computed, so a 29.4 label shrinks no further than 14.7. This floor
    // is separate from MinFitFraction.
    text->minFontSize = text->fontSize * 0.5f;
    return button;
}

// Builds three nested objects: the background carrying the ScrollView, a viewport that fills it
// and masks its children, and the content inside the viewport. Items to be scrolled belong under
// the content; anything parented to the background is outside the mask.
ScrollView* UiFactory::CreateScrollView(SceneObject& parent, std::string name, Vector2 size, Vector2 contentSize,
                                        Vector2 position, bool horizontal, bool vertical) {
    Image* background = CreateImage(parent, std::move(name), size, Color{0, 0, 0, 0.25f}, position);
    background->cornerRadius = 12.0f;
    ScrollView* scroll = background->Object().AddComponent<ScrollView>();
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;

    RectTransform* viewport = CreateRect(background->Object(), "Viewport");
    viewport->Stretch();
    viewport->Object().AddComponent<RectMask>();

    RectTransform* content = CreateRect(viewport->Object(), "Content", contentSize);
    // Anchor and pivot both sit at the top-left, so position zero makes the two corners meet.
    // Content larger than the viewport then extends to the right and downwards, and changing its
    // size later keeps the top-left corner in place.
    content->SetAnchors({0, 1}, {0, 1});
    content->pivot = {0, 1};
    content->SetAnchoredPosition({0, 0});
    scroll->viewport = viewport;
    scroll->content = content;
    return scroll;
}

InputField* UiFactory::CreateInputField(SceneObject& parent, std::string name, std::string placeholder, Vector2 size,
                                        Vector2 position) {
    Image* background = CreateImage(parent, std::move(name), size, Color::FromBytes(14, 16, 30, 230), position);
    background->cornerRadius = 10.0f;
    background->outlineWidth = 2.0f;
    background->outlineColor = Color::FromBytes(255, 255, 255, 70);
    InputField* field = background->Object().AddComponent<InputField>();
    field->targetGraphic = background;
    // The hint and the typed text share this size, the 14 unit inset and the alignment, so both
    // start at the same spot. A 40 high field gives 20; from 56 upwards it stays at 28.
    const float fontSize = std::min(size.y * 0.5f, 28.0f);
    Text* hint = AddStretchedLabel(background->Object(), "Placeholder", std::move(placeholder), fontSize, 14.0f,
                                   Text::Alignment::MiddleLeft, Color::FromBytes(255, 255, 255, 110));
    Text* text = AddStretchedLabel(background->Object(), "Text", "", fontSize, 14.0f, Text::Alignment::MiddleLeft,
                                   Color::White());
    field->placeholder = hint;
    field->textComponent = text;
    return field;
}

Dropdown* UiFactory::CreateDropdown(SceneObject& parent, std::string name, std::vector<std::string> options,
                                    Vector2 size, Vector2 position) {
    Image* background = CreateImage(parent, std::move(name), size, Color::FromBytes(46, 52, 84), position);
    background->cornerRadius = 10.0f;
    background->gradient = true;
    background->gradientBottom = Color::FromBytes(34, 38, 64);
    Dropdown* dropdown = background->Object().AddComponent<Dropdown>();
    dropdown->targetGraphic = background;
    const float fontSize = std::min(size.y * 0.48f, 26.0f);
    dropdown->fontSize = fontSize;
    // The caption starts empty; its text is left to the dropdown, which is why it is handed over
    // here.
    dropdown->captionText = AddStretchedLabel(background->Object(), "Label", "", fontSize, 16.0f,
                                              Text::Alignment::MiddleLeft, Color::White());
    // Shares the caption's rect but is aligned to the opposite side. A 50 high dropdown has a 24
    // unit caption and a 16.8 unit arrow. The pointer is not kept, as nothing here changes the
    // arrow again.
    AddStretchedLabel(background->Object(), "Arrow", "\xE2\x96\xBC", fontSize * 0.7f, 16.0f,
                      Text::Alignment::MiddleRight, Color::FromBytes(255, 190, 70));
    dropdown->options = std::move(options);
    // Called last, once both the caption label and the options are in place.
    dropdown->RefreshShownValue();
    return dropdown;
}

} // namespace engine
