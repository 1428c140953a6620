#pragma once
// Small helpers over user-interface texts and images that tolerate a missing element.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {

class Image;
class SceneObject;

// Writes the text only when it differs (a text is laid out again whenever it changes).
void SetTextIfDifferent(Text* text, std::string_view value);
// The shown text, or empty for a missing element.
std::string TextOf(const Text* text);
void ShowText(Text* text, bool shown);
bool TextShown(const Text* text);
void ShowImage(Image* image, bool shown);
bool ImageShown(const Image* image);
void SetImageColor(Image* image, Color color);

} // namespace engine
