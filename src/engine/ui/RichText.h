#pragma once
// The rich-text tags that texts understand:
//   <color=#RRGGBBAA>...</color>   <color=#RRGGBB>...</color>   (hex digits in either case)
//   <size=N>...</size>             N in canvas units, like Text::fontSize
// Tags nest. A tag that is not one of these, or an opening tag without its closing one (or the
// reverse), is shown as the characters it was written with.
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct StyledChar {
    char32_t code = 0;
    bool hasColor = false; // inside a <color> tag
    Color color;           // the tag's colour when hasColor
    float size = 0.0f;     // inside a <size> tag: that size; 0: the text's own size
};

class RichText {
public:
    // With richText false every character is taken literally.
    static std::vector<StyledChar> Parse(std::string_view utf8, bool richText = true);
};

} // namespace engine
