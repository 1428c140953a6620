/*
 * Lays out a string for its rect and emits one quad for each visible glyph. The settings built by
 * MakeSettings double as cache keys, and drawing, width and height have separate caches so that
 * measuring does not push out the layout being drawn. With best fit on, FittedSize tries sizes by
 * laying the text out repeatedly and remembers the outcome. ApplyFit writes measured sizes into
 * the rect, so it has to run before the node that Populate draws with is computed.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Font& Text::GetFont() const { return font ? *font : *FontLibrary::Shared().Regular(); }

float Text::CanvasScale() const {
    const RectTransform* rect = Rect();
    const Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

TextLayout::Settings Text::MakeSettings(float size, Vector2 rectSize, float pixelsPerUnit, bool wrap,
                                       bool truncate) const {
    TextLayout::Settings settings;
    settings.fontSize = size;
    settings.pixelsPerUnit = pixelsPerUnit;
    settings.rectSize = rectSize;
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.truncate = truncate;
    settings.lineSpacing = lineSpacing;
    settings.richText = richText;
    // How far the size in use departs from fontSize: 40 fitted down to 30 gives 0.75, which lets
    // sizes written in tags shrink along with the rest.
    settings.tagSizeScale = fontSize > 0.0f ? size / fontSize : 1.0f;
    return settings;
}

// The returned reference points into the cache and its contents change at the next miss on that
// cache. A size of zero or less stands for fontSize.
const TextLayout::Result& Text::LayoutInto(Cache& cache, Vector2 rectSize, float pixelsPerUnit, bool wrap,
                                           bool truncate, float size) {
    Font& used = GetFont();
    const TextLayout::Settings settings = MakeSettings(size > 0.0f ? size : fontSize, rectSize, pixelsPerUnit, wrap, truncate);
    if (cache.valid && cache.text == text && cache.font == &used && cache.settings == settings) return cache.result;
    cache.result = TextLayout::Layout(used, text, settings);
    cache.valid = true;
    cache.text = text;
    cache.font = &used;
    cache.settings = settings;
    return cache.result;
}

bool Text::Within(const TextLayout::Result& layout, Vector2 rectSize, float pixelsPerUnit) {
    // Half a pixel of slack: the layout works in whole pixels.
    const float slack = 0.5f / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
    // A layout that had to break words does not count as fitting, even if its lines stay inside
    // the rect. At 2 pixels per unit the slack is 0.25 units.
    return layout.brokenWords == 0 && layout.fullSize.x <= rectSize.x + slack && layout.fullSize.y <= rectSize.y + slack;
}

float Text::FittedSize(Vector2 rectSize, float pixelsPerUnit) {
    if (!bestFit || text.empty() || fontSize <= 0.0f) return fontSize;
    Font& used = GetFont();
    const bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    // Keeps the floor from exceeding fontSize when minFontSize is the larger of the two.
    const float floor = std::min(minFontSize, fontSize);
    // Keyed on the starting fontSize, not on the fitted result, so the lookup needs no trial
    // layout.
    const TextLayout::Settings key = MakeSettings(fontSize, rectSize, pixelsPerUnit, wrap, false);
    if (fitCache.valid && fitCache.text == text && fitCache.font == &used && fitCache.settings == key &&
        fitCache.floor == floor)
        return fitCache.size;

    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    auto fits = [&](float size) {
        return Within(TextLayout::Layout(used, text, MakeSettings(size, rectSize, ppu, wrap, false)), rectSize, ppu);
    };
    float chosen = fontSize;
    if (!fits(fontSize)) {
        // Largest whole pixel size that fits; the floor when none does.
        const int maxPx = static_cast<int>(std::lround(fontSize * ppu));
        // Binary search over whole pixel sizes, which relies on a smaller size fitting wherever a
        // larger one does. With fontSize 40, a floor of 10 and one pixel per unit it covers
        // 10..39: if 24 fits it moves to 25..39, and if 32 then fails, to 25..31.
        int lo = std::max(1, static_cast<int>(std::lround(floor * ppu)));
        int hi = maxPx - 1;
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(static_cast<float>(mid) / ppu)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // Rounding can put the lowest candidate under the floor: 10.4 becomes 10 pixels, and the
        // max restores 10.4.
        chosen = std::max(floor, static_cast<float>(best) / ppu);
    }
    fitCache.valid = true;
    fitCache.text = text;
    fitCache.font = &used;
    fitCache.settings = key;
    fitCache.floor = floor;
    fitCache.size = chosen;
    return chosen;
}

float Text::ShownFontSize() {
    const RectTransform* rect = Rect();
    return FittedSize(rect ? rect->Size() : Vector2{}, CanvasScale());
}

// Judged at the fitted size and with truncation off, so with best fit on, false means that even
// the shrunken text does not fit.
bool Text::Fits(Vector2* needed) {
    const RectTransform* rect = Rect();
    const Vector2 size = rect ? rect->Size() : Vector2{};
    const float ppu = CanvasScale();
    const TextLayout::Result layout = TextLayout::Layout(
        GetFont(), text, MakeSettings(FittedSize(size, ppu), size, ppu, horizontalOverflow == HorizontalOverflow::Wrap, false));
    if (needed) *needed = layout.fullSize;
    return Within(layout, size, ppu);
}

// Measured without wrapping and with a zero rect, so the result does not depend on the present
// width.
float Text::PreferredWidth() { return LayoutInto(widthCache, {}, CanvasScale(), false, false).fullSize.x; }

float Text::PreferredHeight() {
    const RectTransform* rect = Rect();
    const Vector2 size = rect ? rect->Size() : Vector2{};
    return LayoutInto(heightCache, size, CanvasScale(), horizontalOverflow == HorizontalOverflow::Wrap, false)
        .fullSize.y;
}

const TextLayout::Result& Text::CurrentLayout() {
    const RectTransform* rect = Rect();
    const Vector2 size = rect ? rect->Size() : Vector2{};
    const float ppu = CanvasScale();
    return LayoutInto(drawCache, size, ppu, horizontalOverflow == HorizontalOverflow::Wrap,
                      verticalOverflow == VerticalOverflow::Truncate, FittedSize(size, ppu));
}

int Text::LineCount() { return CurrentLayout().lineCount; }

Vector2 Text::RenderedSize() { return CurrentLayout().size; }

Vector2 Text::CaretTop(float& height) {
    const TextLayout::Result& layout = drawCache.valid ? drawCache.result : CurrentLayout();
    const float ppu = layout.pixelsPerUnit > 0.0f ? layout.pixelsPerUnit : 1.0f;
    height = layout.caretHeight / ppu;
    Vector2 topLeft = lastRectMin;
    if (const RectTransform* rect = Rect()) {
        const engine::Rect local = rect->LocalRect();
        topLeft = {local.x, local.y + local.height};
    }
    // The layout counts pixels downwards from the top left while the rect's y grows upwards: at 2
    // pixels per unit, a caret at (30, 10) lands 15 right of and 5 below the corner.
    return topLeft + Vector2{layout.caret.x / ppu, -layout.caret.y / ppu};
}

void Text::OnEnable() { GetEngine().Ui().AddText(this); }

// Takes back the raw pointer that OnEnable handed to the UI system.
void Text::OnDisable() { GetEngine().Ui().RemoveText(this); }

void Text::ApplyFit(const UiNode& parent, RectTransform& rect) {
    if (!fitWidth && !fitHeight) return;
    const Vector2 span = Vector2::Scale(rect.anchorMax - rect.anchorMin, parent.size);
    if (fitWidth) {
        const float width = LayoutInto(widthCache, {}, parent.pixelsPerUnit, false, false).fullSize.x;
        // sizeDelta is what remains beyond the anchors' span: a text 150 wide, stretched over a
        // parent of 400, gets -250.
        rect.sizeDelta.x = width - span.x;
    }
    if (fitHeight) {
        // Uses the width just written above, because the height of wrapped text depends on it; the
        // two steps cannot be swapped.
        const Vector2 size = span + rect.sizeDelta;
        const float height =
            LayoutInto(heightCache, size, parent.pixelsPerUnit, horizontalOverflow == HorizontalOverflow::Wrap, false)
                .fullSize.y;
        rect.sizeDelta.y = height - span.y;
    }
}

void Text::Populate(UiMesh& mesh, const UiNode& node) {
    const TextLayout::Result& layout = LayoutInto(drawCache, node.size, node.pixelsPerUnit,
                                                  horizontalOverflow == HorizontalOverflow::Wrap,
                                                  verticalOverflow == VerticalOverflow::Truncate,
                                                  FittedSize(node.size, node.pixelsPerUnit));
    const Vector2 lo = node.LocalMin();
    const Vector2 hi = node.LocalMax();
    // Stored before the early return, so an empty text still leaves a corner for CaretTop to fall
    // back on.
    lastRectMin = {lo.x, hi.y};
    if (layout.glyphs.empty()) return;

    const float ppu = layout.pixelsPerUnit;
    const Affine2& m = node.toScreen;
    const Color base = DrawColor(node);
    GlyphAtlas& atlas = GetFont().Atlas();
    // Unscaled and unrotated: whole pixels, so every glyph maps texel to pixel.
    const bool snap = m.IsAxisAligned() && std::fabs(m.a - ppu) < 1e-3f && std::fabs(m.d - ppu) < 1e-3f;
    const Vector2 origin = m.Apply(lastRectMin);
    // Only the common origin is rounded, not each glyph, so the spacing chosen by the layout
    // survives.
    const Vector2 snapped = {std::round(origin.x), std::round(origin.y)};
    auto place = [&](Vector2 px) {
        if (snap) return Vector2{snapped.x + px.x, snapped.y - px.y};
        return m.Apply(lastRectMin + Vector2{px.x / ppu, -px.y / ppu});
    };
    for (const TextLayout::PlacedGlyph& g : layout.glyphs) {
        // A tag's colour replaces the base colour, but its alpha is multiplied by the base's, so a
        // faded text fades its tagged parts too: 0.5 on 0.5 gives 0.25.
        const Color c = g.hasColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * base.a} : base;
        if (c.a <= 0.0f) continue;
        // Counter-clockwise from the lower left. Layout y runs downwards, so max.y is the bottom
        // edge; the uvs below must keep the same order.
        const Vector2 corners[4] = {place({g.min.x, g.max.y}), place({g.max.x, g.max.y}), place({g.max.x, g.min.y}),
                                    place({g.min.x, g.min.y})};
        const Vector2 uvs[4] = {{g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y},
                                {g.uvMin.x, g.uvMin.y}};
        const Color colors[4] = {c, c, c, c};
        mesh.Quad(corners, uvs, colors, atlas.PageTexture(g.page));
    }
}

} // namespace engine
