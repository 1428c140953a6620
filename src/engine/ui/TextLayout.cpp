/*
 * Turns a string into placed glyphs, together with line counts, sizes and a caret. Parsed
 * characters become items with a pixel size and a glyph; a first pass cuts the items into lines, a
 * second measures each line, and the lines are then truncated, aligned and emitted. Both passes
 * use the same kerning helper, so the width a line is wrapped at agrees with the width it is drawn
 * at. Only the reported sizes are converted back to canvas units.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool IsCjk(char32_t c) {
    // Hangul syllables (0xAC00 on) lie outside these ranges, so Korean text wraps at its spaces.
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that may not start a line, and brackets that may not end one.
bool NoBreakBefore(char32_t c) {
    // ASCII marks are listed because they can follow a CJK character; after a space a break is
    // allowed whatever comes next.
    switch (c) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
    case 0x300D: case 0x300F: case 0xFF09: case 0x3009: case 0x300B: case 0x3011: case 0x30FC: case 0x30FB:
    case ',': case '.': case '!': case '?': case ')': case ':': case ';': case ']': case '}':
        return true;
    default: return false;
    }
}
bool NoBreakAfter(char32_t c) {
    switch (c) {
    case 0x300C: case 0x300E: case 0xFF08: case 0x3008: case 0x300A: case 0x3010: case '(': case '[': case '{':
        return true;
    default: return false;
    }
}

struct Item {
    char32_t code = 0;
    int px = 0;
    const Glyph* glyph = nullptr;
    bool hasColor = false;
    Color color;
};

// A half-open range of item indices; the newline that ends a line belongs to no line.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Negative free space, from text larger than its rect, gives a negative offset, so centred text
// sticks out evenly on both sides.
int Align(float free, float factor) { return static_cast<int>(std::lround(free * factor)); }

} // namespace

TextLayout::Result TextLayout::Layout(Font& font, std::string_view text, const Settings& s) {
    Result result;
    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 1.0f;
    result.pixelsPerUnit = ppu;
    // Without a usable font the result has no glyphs, zero lines and zero sizes, but its scale is
    // already set.
    if (!font.Available()) return result;

    const int basePx = std::max(1, static_cast<int>(std::lround(s.fontSize * ppu)));
    const std::vector<StyledChar> chars = RichText::Parse(text, s.richText);
    std::vector<Item> items;
    items.reserve(chars.size());
    for (const StyledChar& c : chars) {
        Item item;
        // A carriage return counts as a space, so "\r\n" only leaves a trailing space, which adds
        // nothing to the line's width.
        item.code = c.code == '\r' ? U' ' : c.code;
        // A tag size of 20 with tagSizeScale 0.5 and 2 pixels per unit gives 20 px; the floor of 1
        // keeps tiny text from asking for a zero-size glyph.
        item.px = c.size > 0.0f ? std::max(1, static_cast<int>(std::lround(c.size * s.tagSizeScale * ppu))) : basePx;
        item.hasColor = c.hasColor;
        item.color = c.color;
        // The address is held until the layout ends, so glyphs fetched earlier must stay where
        // they are while later ones are fetched. Newlines keep a null glyph.
        if (item.code != '\n') item.glyph = &font.GetGlyph(item.code, item.px);
        items.push_back(item);
    }

    auto kerning = [&](std::size_t prev, std::size_t i) {
        const Item& a = items[prev];
        const Item& b = items[i];
        // Kerning pairs exist only within one face at one size, so a change of either between
        // neighbours gives none.
        if (!a.glyph || !b.glyph || a.px != b.px || a.glyph->face != b.glyph->face || a.glyph->face < 0) return 0;
        return font.Kerning(a.code, b.code, b.glyph->face, b.px);
    };
    auto advance = [&](std::size_t i, std::size_t lineStart) {
        const int kern = i > lineStart ? kerning(i - 1, i) : 0;
        return kern + (items[i].glyph ? items[i].glyph->advance : 0);
    };
    // Reads the item before i, so callers must pass an i beyond the start of the line.
    auto breakBefore = [&](std::size_t i) {
        const char32_t prev = items[i - 1].code;
        const char32_t code = items[i].code;
        if (IsSpace(prev)) return true;
        if (IsCjk(code) || IsCjk(prev)) return !NoBreakBefore(code) && !NoBreakAfter(prev);
        return false;
    };

    // Pass 1: where the lines are.
    const float maxWidth = s.rectSize.x * ppu + 0.01f;
    std::vector<Line> lines;
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t lineStart = 0;
    std::size_t lastBreak = None;
    int pen = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].code == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastBreak = None;
            pen = 0;
            continue;
        }
        const bool space = IsSpace(items[i].code);
        if (i > lineStart && !space && breakBefore(i)) lastBreak = i;
        int step = advance(i, lineStart);
        // Spaces never trigger a wrap; they hang past the edge. With 20 px characters and a width
        // of 100, "aaa bbb" overflows at the second b (100 + 20): the cut goes back to item 4, the
        // first b, and the new line continues from 20 px.
        if (s.wrap && !space && i > lineStart && static_cast<float>(pen + step) > maxWidth) {
            const std::size_t cut = lastBreak != None && lastBreak > lineStart ? lastBreak : i;
            // A cut at i where no break is allowed splits a word, which happens only when the line
            // offered no earlier break.
            if (cut == i && !breakBefore(i)) ++result.brokenWords;
            lines.push_back({lineStart, cut});
            lineStart = cut;
            lastBreak = None;
            pen = 0;
            // The characters carried down are measured again, because the first one on a line
            // loses its kerning.
            for (std::size_t j = lineStart; j < i; ++j) {
                pen += advance(j, lineStart);
                if (j > lineStart && !IsSpace(items[j].code) && breakBefore(j)) lastBreak = j;
            }
            step = advance(i, lineStart);
        }
        pen += step;
    }
    // Added even when there are no items, so there is at least one line and infos[0] and the last
    // line can be read without a check.
    lines.push_back({lineStart, items.size()});

    // Pass 2: pen positions, line widths and heights.
    struct LineInfo {
        int width = 0;    // without trailing spaces
        int penEnd = 0;   // with them
        FontMetrics metrics;
        float top = 0.0f;
    };
    std::vector<LineInfo> infos(lines.size());
    std::vector<int> penX(items.size(), 0);
    float top = 0.0f;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        LineInfo& info = infos[k];
        int maxPx = 0;
        int x = 0;
        for (std::size_t j = lines[k].begin; j < lines[k].end; ++j) {
            const int kern = j > lines[k].begin ? kerning(j - 1, j) : 0;
            penX[j] = x + kern;
            x = penX[j] + (items[j].glyph ? items[j].glyph->advance : 0);
            if (!IsSpace(items[j].code)) info.width = x;
            maxPx = std::max(maxPx, items[j].px);
        }
        info.penEnd = x;
        // A line with no characters has no size of its own and takes the base size's height.
        info.metrics = font.Metrics(maxPx > 0 ? maxPx : basePx);
        if (maxPx > 0 && maxPx != basePx) {
            // Mixed sizes: the line is as tall as its tallest run.
            for (std::size_t j = lines[k].begin; j < lines[k].end; ++j) {
                const FontMetrics m = font.Metrics(items[j].px);
                info.metrics.ascent = std::max(info.metrics.ascent, m.ascent);
                info.metrics.descent = std::max(info.metrics.descent, m.descent);
                info.metrics.lineHeight = std::max(info.metrics.lineHeight, m.lineHeight);
            }
        }
        info.top = top;
        // Spacing stretches the step to the next line, not the height of the line itself: two 30
        // px lines at 1.5 have tops 0 and 45 and a total height of 75.
        top += static_cast<float>(info.metrics.lineHeight) * s.lineSpacing;
    }

    const bool empty = items.empty();
    const float rectW = s.rectSize.x * ppu;
    const float rectH = s.rectSize.y * ppu;
    std::size_t shown = lines.size();
    // The first line that does not fit hides all lines after it, and even the first line can be
    // dropped. Half a pixel of slack stops rounding from costing a line.
    if (s.truncate)
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (infos[k].top + static_cast<float>(infos[k].metrics.lineHeight) > rectH + 0.5f) {
                shown = k;
                break;
            }
    auto heightOf = [&](std::size_t count) {
        return count == 0 ? 0.0f : infos[count - 1].top + static_cast<float>(infos[count - 1].metrics.lineHeight);
    };
    const float fullHeight = empty ? 0.0f : heightOf(lines.size());
    const float shownHeight = empty ? 0.0f : heightOf(shown);
    int widest = 0, widestShown = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        widest = std::max(widest, infos[k].width);
        if (k < shown) widestShown = std::max(widestShown, infos[k].width);
    }

    float hFactor = 0.0f, vFactor = 0.0f;
    switch (s.alignment) {
    case Alignment::UpperLeft: break;
    case Alignment::UpperCenter: hFactor = 0.5f; break;
    case Alignment::UpperRight: hFactor = 1.0f; break;
    case Alignment::MiddleLeft: vFactor = 0.5f; break;
    case Alignment::MiddleCenter: hFactor = vFactor = 0.5f; break;
    case Alignment::MiddleRight: hFactor = 1.0f; vFactor = 0.5f; break;
    case Alignment::LowerLeft: vFactor = 1.0f; break;
    case Alignment::LowerCenter: hFactor = 0.5f; vFactor = 1.0f; break;
    case Alignment::LowerRight: hFactor = vFactor = 1.0f; break;
    }
    // Empty text is aligned as if it had one line, so its caret sits where the first character
    // would appear.
    const float blockHeight = empty ? static_cast<float>(infos[0].metrics.lineHeight) : shownHeight;
    const int offsetY = Align(rectH - blockHeight, vFactor);

    for (std::size_t k = 0; k < shown; ++k) {
        const LineInfo& info = infos[k];
        const int offsetX = Align(rectW - static_cast<float>(info.width), hFactor);
        const float baseline = static_cast<float>(offsetY) + info.top + static_cast<float>(info.metrics.ascent);
        for (std::size_t j = lines[k].begin; j < lines[k].end; ++j) {
            const Glyph* g = items[j].glyph;
            // Glyphs with nothing to draw are skipped here, but their advance is already in penX.
            if (!g || g->width <= 0 || g->page < 0) continue;
            PlacedGlyph placed;
            // Line spacing can leave a fractional baseline; rounding it keeps the glyphs on whole
            // pixels.
            placed.min = {static_cast<float>(offsetX + penX[j] + g->left), std::round(baseline) + static_cast<float>(g->top)};
            placed.max = placed.min + Vector2{static_cast<float>(g->width), static_cast<float>(g->height)};
            placed.uvMin = g->uvMin;
            placed.uvMax = g->uvMax;
            placed.page = g->page;
            placed.hasColor = items[j].hasColor;
            placed.color = items[j].color;
            result.glyphs.push_back(placed);
        }
    }

    // The caret follows the last line of the whole text, even if truncation hid it, and penEnd
    // makes it move past trailing spaces that alignment ignores.
    const std::size_t last = lines.size() - 1;
    const LineInfo& lastInfo = infos[last];
    result.caret = {static_cast<float>(Align(rectW - static_cast<float>(lastInfo.width), hFactor) + lastInfo.penEnd),
                    static_cast<float>(offsetY) + lastInfo.top};
    result.caretHeight = static_cast<float>(lastInfo.metrics.lineHeight);
    result.totalLineCount = empty ? 0 : static_cast<int>(lines.size());
    result.lineCount = empty ? 0 : static_cast<int>(shown);
    result.size = {static_cast<float>(widestShown) / ppu, shownHeight / ppu};
    result.fullSize = {static_cast<float>(widest) / ppu, fullHeight / ppu};
    return result;
}

} // namespace engine
