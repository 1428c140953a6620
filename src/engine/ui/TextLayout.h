#pragma once
// Lays a text out in lines: rich-text styling, explicit line breaks, word wrap (at spaces, and
// between Chinese or Japanese characters, which have none), a long word broken where it must,
// alignment and vertical truncation. Work is done in whole pixels at the size the text is
// drawn, so what is measured is exactly what is drawn.
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Font;

class TextLayout {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                           LowerCenter, LowerRight };

    struct Settings {
        float fontSize = 28.0f;     // canvas units
        float pixelsPerUnit = 1.0f; // the canvas's scale factor
        Vector2 rectSize;           // canvas units
        Alignment alignment = Alignment::UpperLeft;
        bool wrap = true;           // break lines at the rect's width
        bool truncate = false;      // drop lines that do not fit the rect's height
        float lineSpacing = 1.0f;
        bool richText = true;
        float tagSizeScale = 1.0f;  // scales the sizes of <size> tags (a shrunk text shrinks them too)
        bool operator==(const Settings&) const = default;
    };

    struct PlacedGlyph {
        Vector2 min, max;  // pixels from the rect's top-left corner, y down
        Vector2 uvMin, uvMax;
        int page = 0;
        bool hasColor = false; // a <color> tag's colour, else the text's
        Color color;
    };

    struct Result {
        std::vector<PlacedGlyph> glyphs;
        int lineCount = 0;         // lines shown
        int totalLineCount = 0;    // lines before truncation
        int brokenWords = 0;       // wraps that had to cut a word (no break opportunity on the line)
        Vector2 size;              // canvas units: widest shown line, height of the shown lines
        Vector2 fullSize;          // canvas units: the same for all lines (the preferred size)
        Vector2 caret;             // pixels from the rect's top-left: after the last character,
        float caretHeight = 0.0f;  //   at the top of its line; the line's height in pixels
        float pixelsPerUnit = 1.0f;
    };

    static Result Layout(Font& font, std::string_view text, const Settings& settings);
};

} // namespace engine
