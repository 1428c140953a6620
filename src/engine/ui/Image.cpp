/*
 * Turns an image's rect into triangles for the frame's mesh. Populate takes one of three paths: a
 * textured quad or nine-slice when the sprite has a texture, one solid quad for a plain colour, or
 * layered outlines for a decorated panel. Everything is worked out in the rect's local units and
 * mapped through node.toScreen at the end. The outlines are kept between calls and rebuilt when
 * their shape changes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace engine {
namespace {

// The determinant is the area scale, so its root is the mean scale of both axes whatever the
// rotation: scaling by 2 and 8 gives 4.
float PixelsPerLocalUnit(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

} // namespace

Vector2 Image::NativeSize() const {
    if (!sprite) return {};
    return sprite->size * Canvas::ReferencePixelsPerUnit;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rect = Rect()) rect->SetSize(NativeSize());
}

void Image::Populate(UiMesh& mesh, const UiNode& node) {
    Vector2 lo = node.LocalMin();
    Vector2 hi = node.LocalMax();
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const Color fill = DrawColor(node);
    const Affine2& m = node.toScreen;

    if (sprite && sprite->texture) {
        const Vector2 pixelSize = sprite->size.x > 0 && sprite->size.y > 0
                                      ? sprite->size * sprite->pixelsPerUnit
                                      : Vector2{static_cast<float>(sprite->texture->Width()),
                                                static_cast<float>(sprite->texture->Height())};
        if (preserveAspect && pixelSize.x > 0 && pixelSize.y > 0) {
            const Vector2 size = hi - lo;
            // The tighter axis decides: a 200 by 100 sprite in a 100 by 100 rect gets scale 0.5
            // and covers 100 by 50.
            const float scale = std::min(size.x / pixelSize.x, size.y / pixelSize.y);
            const Vector2 fitted = pixelSize * scale;
            const Vector2 centre = (lo + hi) * 0.5f;
            lo = centre - fitted * 0.5f;
            hi = centre + fitted * 0.5f;
        }
        const Color colors[4] = {fill, fill, fill, fill};
        if (type == Type::Simple || pixelSize.x <= 0 || pixelSize.y <= 0) {
            const Vector2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
            // v runs down the texture while local y runs up, so the bottom corners take v 1.
            const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            mesh.Quad(corners, uvs, colors, sprite->texture);
            return;
        }
        // Sliced: nine quads; borders keep their size in canvas units, shrunk only when the
        // rect is smaller than the two borders together.
        const float unitsPerPixel = Canvas::ReferencePixelsPerUnit / std::max(sprite->pixelsPerUnit, 1e-3f);
        const SpriteBorder& b = sprite->border;
        float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
        float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
        const Vector2 size = hi - lo;
        if (left + right > size.x && left + right > 0) {
            // Both borders shrink by one factor: 20 and 40 in a rect 30 wide become 10 and 20,
            // leaving a middle column of no width that the loop skips.
            const float k = size.x / (left + right);
            left *= k;
            right *= k;
        }
        if (bottom + top > size.y && bottom + top > 0) {
            const float k = size.y / (bottom + top);
            bottom *= k;
            top *= k;
        }
        const float xs[4] = {lo.x, lo.x + left, hi.x - right, hi.x};
        const float ys[4] = {lo.y, lo.y + bottom, hi.y - top, hi.y};
        // The cuts come from the unshrunk border in sprite pixels: a left border of 16 in 64 gives
        // u 0.25.
        const float us[4] = {0.0f, b.left / pixelSize.x, 1.0f - b.right / pixelSize.x, 1.0f};
        const float vs[4] = {1.0f, 1.0f - b.bottom / pixelSize.y, b.top / pixelSize.y, 0.0f};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
                const Vector2 corners[4] = {m.Apply({xs[col], ys[row]}), m.Apply({xs[col + 1], ys[row]}),
                                            m.Apply({xs[col + 1], ys[row + 1]}), m.Apply({xs[col], ys[row + 1]})};
                const Vector2 uvs[4] = {{us[col], vs[row]}, {us[col + 1], vs[row]}, {us[col + 1], vs[row + 1]},
                                        {us[col], vs[row + 1]}};
                mesh.Quad(corners, uvs, colors, sprite->texture);
            }
        return;
    }

    Color bottomColor = gradientBottom * StateTint();
    bottomColor.a *= node.alpha;
    const bool plain = cornerRadius <= 0.0f && outlineWidth <= 0.0f && !gradient && shadowColor.a <= 0.0f;
    if (plain) {
        if (fill.a <= 0.0f) return; // touch-only: nothing to see
        const Vector2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
        mesh.SolidQuad(corners, fill);
        return;
    }
    const float pixelsPerUnit = PixelsPerLocalUnit(m);
    // Beyond half the shorter side, opposite corners would overlap.
    const float radius = std::min(cornerRadius, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    // About one segment per 2.5 screen pixels of radius: 20 pixels gives 8, and 24 is the ceiling.
    const int segments = radius > 0.0f ? std::clamp(static_cast<int>(std::ceil(radius * pixelsPerUnit / 2.5f)), 2, 24) : 0;
    const float border = std::clamp(outlineWidth, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    const float soft = std::max(shadowSoftness, 0.0f);

    Outlines& o = outlines;
    const OutlineShape shape{lo, hi, radius, border, soft, segments};
    // Colours, shadow offset and position on screen are not part of the shape, so changing them
    // reuses the outlines; a new scale matters only through the segment count.
    if (!o.valid || !(o.shape == shape)) {
        o.valid = true;
        o.shape = shape;
        const Vector2 innerLo = lo + Vector2{border, border};
        const Vector2 innerHi = hi - Vector2{border, border};
        o.innerValid = innerHi.x > innerLo.x && innerHi.y > innerLo.y;
        // Taking the border off the radius keeps both curves around one centre: radius 8 with
        // border 3 leaves 5.
        o.inner = RoundedRectOutline(innerLo, innerHi, radius > 0.0f ? std::max(radius - border, 1e-3f) : 0.0f, segments);
        o.outer = border > 0.0f ? RoundedRectOutline(lo, hi, radius, segments) : std::vector<Vector2>{};
        o.shadow = RoundedRectOutline(lo, hi, radius + soft * 0.25f, std::max(segments, 2));
    }

    // Drawn first so that the panel covers it; the state tint is left out.
    if (shadowColor.a > 0.0f) {
        Color shade = shadowColor;
        shade.a *= node.alpha;
        mesh.ConvexFill(o.shadow, m, UiMesh::Fill{shade, shade}, std::max(soft * pixelsPerUnit, 1.0f), shadowOffset);
    }
    Color edge = outlineColor * StateTint();
    edge.a *= node.alpha;
    const bool paired = border > 0.0f && o.outer.size() == o.inner.size();
    // Outlines that do not pair up point for point: the outline as a shape under the fill.
    if (border > 0.0f && !paired) mesh.ConvexFill(o.outer, m, UiMesh::Fill{edge, edge}, 1.0f);
    // A clear top colour does not rule out a visible bottom one. The gradient runs over the full
    // rect, so a wider outline hides its ends rather than squeezing it.
    if (o.innerValid && (fill.a > 0.0f || (gradient && bottomColor.a > 0.0f)))
        mesh.ConvexFill(o.inner, m, UiMesh::Fill{fill, bottomColor, gradient, lo.y, hi.y}, 1.0f);
    if (paired) mesh.Ring(o.outer, o.inner, m, edge);
}

} // namespace engine
