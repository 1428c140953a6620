/*
 * Draws text as small filled rectangles, one for each set cell of a 3x5 glyph looked up in a fixed
 * table. Each character takes four font pixels across, three for the glyph and one for the gap,
 * and the width function relies on the same advance.
 */
#include "testing/PixelFont.h"

#include <map>

#include "engine/render/DrawList.h"

namespace rrtest {
namespace {

// Rows top to bottom, three columns each.
const std::map<char, const char*>& Glyphs() {
    // Fifteen cells to a glyph, read row by row: 'L' is 100, 100, 100, 100, 111. A shorter string
    // would be read past its end when drawn.
    static const std::map<char, const char*> glyphs = {
        {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"}, {'D', "110101101101110"},
        {'E', "111100110100111"}, {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
        {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
        {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
        {'Q', "010101101110011"}, {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
        {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
        {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"}, {'1', "010110010010111"},
        {'2', "110001010100111"}, {'3', "110001010001110"}, {'4', "101101111001001"}, {'5', "111100110001110"},
        {'6', "011100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
        {'.', "000000000000010"}, {'-', "000000111000000"}};
    return glyphs;
}

} // namespace

// The gap after the last character counts too: five characters at pixel 2 give 40, though the last
// 2 are blank.
float PixelTextWidth(std::string_view text, float pixel) { return static_cast<float>(text.size()) * pixel * 4.0f; }

void DrawPixelText(engine::DrawList& list, engine::Vector2 topLeft, std::string_view text, float pixel,
                   engine::Color color) {
    float x = topLeft.x;
    for (char raw : text) {
        // Lower case shares the capitals' glyphs: 'a' is 97, and 97 - 32 is 65, 'A'.
        const char c = static_cast<char>(raw >= 'a' && raw <= 'z' ? raw - 32 : raw);
        if (auto it = Glyphs().find(c); it != Glyphs().end())
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (it->second[row * 3 + col] == '1') {
                        const float px = x + static_cast<float>(col) * pixel;
                        // Screen y points up, so rows go down by subtraction; row + 1 gives the
                        // cell's lower edge, which puts the top of row 0 exactly at topLeft.y.
                        const float py = topLeft.y - static_cast<float>(row + 1) * pixel;
                        list.AddScreenRect({px, py}, {px + pixel, py + pixel}, color);
                    }
        // Outside the lookup, so a character with no glyph still moves the pen.
        x += pixel * 4.0f;
    }
}

} // namespace rrtest
