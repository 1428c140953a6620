#pragma once
// A label: UTF-8 text in a font, size and colour, aligned in its rect, wrapped at the rect's
// width (or let run past it), cut to the rect's height (or let run past it), with the
// rich-text tags of RichText.h. Any script the fonts cover draws, mixed freely.
//
// Sizes are canvas units; the glyphs are rasterised at the size they have on screen, and the
// text is placed on whole pixels so it stays crisp. Layout is cached and redone only when the
// text, its settings, its rect size or the canvas scale change.
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;
class RectTransform;

class Text : public Graphic {
public:
    using Alignment = TextLayout::Alignment;
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text() : Graphic(KindText) {}

    std::string text;
    std::shared_ptr<Font> font; // nullptr: the shared library's regular font
    float fontSize = 28.0f;
    Alignment alignment = Alignment::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.0f;
    bool richText = true;
    // The rect follows the text: its width the unwrapped width, its height the wrapped height
    // at its width. Applied when the canvas is laid out (each frame).
    bool fitWidth = false;
    bool fitHeight = false;
    // Best fit: the text is drawn at the largest size from fontSize down to minFontSize at which
    // it fits its rect: every line within the rect's width and height, and no word cut by a wrap.
    // With Wrap a box tall enough for more lines wraps before it shrinks. <size> tags shrink in
    // proportion. At the floor a text that still does not fit is drawn at the floor (Fits() says
    // so). Works in whole pixels at the size the text is drawn, like the layout.
    bool bestFit = false;
    float minFontSize = 14.0f;

    Font& GetFont() const;
    // Canvas units. Width: the widest line without wrapping; height: all lines wrapped at the
    // rect's current width.
    float PreferredWidth();
    float PreferredHeight();
    Vector2 PreferredSize() { return {PreferredWidth(), PreferredHeight()}; }
    // The size the text is drawn at: fontSize, or the best fit at the rect's current size.
    float ShownFontSize();
    // Whether the text, at its shown size, fits the rect's current size: within its width and
    // height, nothing truncated, no word cut. `needed` gets the size it takes (canvas units).
    bool Fits(Vector2* needed = nullptr);
    // At the rect's current size: what is shown.
    int LineCount();
    Vector2 RenderedSize();
    const TextLayout::Result& CurrentLayout();
    // Where a caret after the last character goes, in the rect's local space: its top point
    // and its height (canvas units).
    Vector2 CaretTop(float& height);

    void Populate(UiMesh& mesh, const UiNode& node) override;
    // Layout step: resizes the rect when fitWidth or fitHeight is set.
    void ApplyFit(const UiNode& parent, RectTransform& rect);
    bool Fitted() const { return fitWidth || fitHeight; }

protected:
    // Enabled texts are known to the UiSystem, which keeps fitted ones fitted in frames
    // without a whole layout walk.
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Cache {
        bool valid = false;
        std::string text;
        const Font* font = nullptr;
        TextLayout::Settings settings;
        TextLayout::Result result;
    };
    struct FitCache {
        bool valid = false;
        std::string text;
        const Font* font = nullptr;
        TextLayout::Settings settings; // at fontSize
        float floor = 0.0f;
        float size = 0.0f;
    };
    const TextLayout::Result& LayoutInto(Cache& cache, Vector2 rectSize, float pixelsPerUnit, bool wrap, bool truncate,
                                         float size = 0.0f);
    TextLayout::Settings MakeSettings(float size, Vector2 rectSize, float pixelsPerUnit, bool wrap, bool truncate) const;
    // The best-fit size for a rect (fontSize when best fit is off).
    float FittedSize(Vector2 rectSize, float pixelsPerUnit);
    static bool Within(const TextLayout::Result& layout, Vector2 rectSize, float pixelsPerUnit);
    float CanvasScale() const;

    Cache drawCache;
    Cache widthCache;
    Cache heightCache;
    FitCache fitCache;
    Vector2 lastRectMin; // local top-left of the rect when last laid out for drawing
};

} // namespace engine
