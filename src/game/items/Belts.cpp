/*
 * Turns belt levels into name keys and colour indices, and paints the renderers of a worn belt.
 * Levels and colour indices are one apart: level 1 is index 0, so the colour table must keep the
 * order of the key table without its first entry.
 */
#include "game/items/Belts.h"

#include "engine/render/SpriteRenderer.h"

namespace Korvan {
namespace Belts {

const char* Key(int level) {
    static constexpr std::array<const char*, 17> keys = {
        "no",     "white",       "yellow", "yellowBlack", "green", "greenBlack", "purple",   "purpleBlack", "orange",
        "orangeBlack", "blue", "blueBlack",   "brown", "brownBlack", "red", "redBlack", "black"};
    // Both -1 and 17 fall outside the table and give "eclipse".
    if (level < 0 || level >= static_cast<int>(keys.size())) return "eclipse";
    return keys[static_cast<std::size_t>(level)];
}

// Levels 0 and 1 both give index 0; levels 16 and 17 both give 15.
int WornColorIndex(int level) {
    if (level - 1 > TopColorIndex) return TopColorIndex;
    return level - 1 < 0 ? 0 : level - 1;
}

// Index 2 (level 3, "yellowBlack") is striped; index 15 (black) is odd and is not.
bool Striped(int colorIndex) { return colorIndex != 0 && colorIndex % 2 == 0; }

const std::array<engine::Color, ColorCount>& DefaultColors() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::array<engine::Color, ColorCount> colors = [] {
        const engine::Color white = engine::Color::FromBytes(246, 244, 236);
        const engine::Color yellow = engine::Color::FromBytes(250, 204, 36);
        const engine::Color green = engine::Color::FromBytes(52, 168, 83);
        const engine::Color purple = engine::Color::FromBytes(136, 72, 196);
        const engine::Color orange = engine::Color::FromBytes(246, 128, 28);
        const engine::Color blue = engine::Color::FromBytes(40, 104, 224);
        const engine::Color brown = engine::Color::FromBytes(122, 76, 40);
        const engine::Color red = engine::Color::FromBytes(214, 36, 36);
        const engine::Color black = engine::Color::FromBytes(26, 26, 30);
        return std::array<engine::Color, ColorCount>{white,  yellow, yellow, green, green, purple, purple, orange,
                                                     orange, blue,   blue,   brown, brown, red,    red,    black};
    }();
    return colors;
}

} // namespace Belts

void KungfuBelt::SetMainColor(engine::Color color) {
    for (engine::SpriteRenderer* renderer : mainSrs)
        if (renderer) renderer->color = color;
}

void KungfuBelt::SetAltColor(engine::Color color) {
    for (engine::SpriteRenderer* renderer : altSrs)
        if (renderer) renderer->color = color;
}

} // namespace Korvan
