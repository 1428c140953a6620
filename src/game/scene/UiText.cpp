/*
 * Reads and changes interface texts and images through pointers that may be null: a setter then
 * does nothing and a getter answers empty or false, so callers can leave out optional elements
 * without checking.
 */
#include "game/scene/UiText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvan {

void SetTextIfDifferent(engine::Text* text, std::string_view value) {
    if (text && text->text != value) text->text = std::string(value);
}

std::string TextOf(const engine::Text* text) { return text ? text->text : std::string(); }

// Compares with the object's own active flag first, so calling this every frame with the same
// value touches nothing.
void ShowText(engine::Text* text, bool shown) {
    if (text && text->Object().ActiveSelf() != shown) text->Object().SetActive(shown);
}

bool TextShown(const engine::Text* text) { return text && text->Object().ActiveSelf(); }

void ShowImage(engine::Image* image, bool shown) {
    if (image && image->Object().ActiveSelf() != shown) image->Object().SetActive(shown);
}

bool ImageShown(const engine::Image* image) { return image && image->Object().ActiveSelf(); }

void SetImageColor(engine::Image* image, engine::Color color) {
    if (image) image->color = color;
}

engine::Text* AddLabel(engine::SceneObject& object, const std::string& text, float size,
                       engine::Text::Alignment align, engine::Color color, bool bold) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    label->color = color;
    // The label takes no part in pointer hits, so a control beneath it can still get them.
    label->raycastTarget = false;
    label->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
    label->verticalOverflow = engine::Text::VerticalOverflow::Overflow;
    if (bold) label->font = engine::FontLibrary::Shared().Bold();
    return label;
}

} // namespace Korvan
