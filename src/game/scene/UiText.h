#pragma once
// Small helpers over user-interface texts and images that tolerate a missing element.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
class SceneObject;
} // namespace engine

namespace Korvan {

// Writes the text only when it differs (a text is laid out again whenever it changes).
void SetTextIfDifferent(engine::Text* text, std::string_view value);
// The shown text, or empty for a missing element.
std::string TextOf(const engine::Text* text);
void ShowText(engine::Text* text, bool shown);
bool TextShown(const engine::Text* text);
void ShowImage(engine::Image* image, bool shown);
bool ImageShown(const engine::Image* image);
void SetImageColor(engine::Image* image, engine::Color color);

// A label of the game's screens on the object: no raycasts, free to overflow its rect, and the
// bold font when asked.
engine::Text* AddLabel(engine::SceneObject& object, const std::string& text, float size,
                       engine::Text::Alignment align, engine::Color color, bool bold);

} // namespace Korvan
