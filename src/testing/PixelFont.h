#pragma once
// A tiny 3x5 block font for labelling the tools' contact sheets: no font files needed, and the
// labels stay readable at any scale. Capitals, digits, '.' and '-'; other characters leave a gap.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class DrawList;
}

namespace rrtest {

// Screen-space text with its top-left corner at topLeft; each font pixel is `pixel` wide.
void DrawPixelText(engine::DrawList& list, engine::Vector2 topLeft, std::string_view text, float pixel,
                   engine::Color color);
// Width of that text in screen pixels.
float PixelTextWidth(std::string_view text, float pixel);

} // namespace rrtest
