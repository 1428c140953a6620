/*
 * Reads and sets the text, visibility and colour of interface elements; given null, setters do
 * nothing and getters return empty or false.
 */
#include "engine/ui/UiText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void SetTextIfDifferent(Text* text, std::string_view value) {
    if (text && text->text != value) text->text = std::string(value);
}

std::string TextOf(const Text* text) { return text ? text->text : std::string(); }

// Switches the whole object, children included. Shown means its own active flag, so TextShown can
// be true under an inactive parent.
void ShowText(Text* text, bool shown) {
    if (text && text->Object().ActiveSelf() != shown) text->Object().SetActive(shown);
}

bool TextShown(const Text* text) { return text && text->Object().ActiveSelf(); }

void ShowImage(Image* image, bool shown) {
    if (image && image->Object().ActiveSelf() != shown) image->Object().SetActive(shown);
}

bool ImageShown(const Image* image) { return image && image->Object().ActiveSelf(); }

void SetImageColor(Image* image, Color color) {
    if (image) image->color = color;
}

} // namespace engine
