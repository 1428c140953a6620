/*
 * Turns UI shapes into screen-space triangles and gathers them into batches, starting a new one
 * when the texture changes. Shapes go through Use, which picks the texture, and then Emit, which
 * clips them on the CPU and appends them to the current batch. Begin must come before any drawing
 * and End after it, since the last batch leaves only in a flush. Scratch vectors are members so
 * that their memory is reused from shape to shape. The transform and node functions map between
 * local and screen space, for drawing and for hit tests.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Font.h"

namespace engine {

// A transform that flattens the plane has no inverse; a determinant near zero gives a default
// Affine2 instead of a division by almost nothing.
Affine2 Affine2::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Needs the inverted a to d from above: a scale of 2 with tx 10 inverts to a scale of 0.5 with
    // tx -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2 Affine2::Rotate(float degrees) {
    if (degrees == 0.0f) return {};
    const float rad = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine2 Affine2::Trs(Vector2 position, float degrees, Vector2 scale) {
    Affine2 m = Rotate(degrees) * Scale(scale);
    // Written after the product, so the position is neither rotated nor scaled.
    m.tx = position.x;
    m.ty = position.y;
    return m;
}

// Takes all four corners because rotation can make any of them the extreme: a 100 by 100 node
// turned by 45 degrees gets bounds about 141 wide. The box may cover points outside the node,
// which ContainsScreenPoint tests exactly.
Rect UiNode::ScreenBounds() const {
    const Vector2 lo = LocalMin();
    const Vector2 hi = LocalMax();
    const Vector2 corners[4] = {toScreen.Apply(lo), toScreen.Apply({hi.x, lo.y}), toScreen.Apply(hi),
                                toScreen.Apply({lo.x, hi.y})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The clip rect is tested in screen space, and the rect itself in local space, where it is
// axis-aligned even when the node is rotated. Points on the edges count as inside.
bool UiNode::ContainsScreenPoint(Vector2 screen) const {
    if (clipped && !clipRect.Contains(screen)) return false;
    const Vector2 local = toScreen.Inverse().Apply(screen);
    const Vector2 lo = LocalMin();
    const Vector2 hi = LocalMax();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

std::vector<Vector2> RoundedRectOutline(Vector2 min, Vector2 max, float radius, int segmentsPerCorner) {
    const float w = max.x - min.x;
    const float h = max.y - min.y;
    // At most half the shorter side, so opposite arcs cannot overlap: a 100 by 40 rect asked for
    // radius 30 gets 20.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (radius <= 0.0f || segmentsPerCorner < 1) return {min, {max.x, min.y}, max, {min.x, max.y}};
    std::vector<Vector2> points;
    // An upper bound, as repeated points are dropped: 8 segments give up to 36 points, or 34 when
    // the two short sides have no straight part.
    points.reserve(static_cast<std::size_t>(segmentsPerCorner + 1) * 4);
    const Vector2 centres[4] = {{max.x - radius, min.y + radius},
                                {max.x - radius, max.y - radius},
                                {min.x + radius, max.y - radius},
                                {min.x + radius, min.y + radius}};
    // Each arc sweeps 90 degrees from its start, in the same order as the centres, so the outline
    // runs one way round without crossing itself.
    const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= segmentsPerCorner; ++s) {
            const float angle = (starts[corner] + 90.0f * static_cast<float>(s) / segmentsPerCorner) * Mathf::Deg2Rad;
            const Vector2 p{centres[corner].x + std::cos(angle) * radius, centres[corner].y + std::sin(angle) * radius};
            // Arcs meet where a side has no straight part; a repeated point would make a
            // degenerate triangle, which some rasterisers draw as a line.
            if (points.empty() || (p - points.back()).SqrLength() > 1e-6f) points.push_back(p);
        }
    // The outline closes implicitly from last point to first, so a last point equal to the first
    // would add a zero-length side.
    if (points.size() > 1 && (points.front() - points.back()).SqrLength() <= 1e-6f) points.pop_back();
    return points;
}

// ---- UiMesh ---------------------------------------------------------------------------------

UiMesh::UiMesh(GlyphAtlas& glyphAtlas) : atlas(glyphAtlas) {}

// The target may be null: batches and vertices are then still counted, but nothing is handed on.
void UiMesh::Begin(DrawList* target) {
    list = target;
    // Batches leave with the draw list; a fresh one starts as big as last frame's were.
    reserveVertices = std::max<std::size_t>(static_cast<std::size_t>(vertices), 64);
    // Matches the ratio of a quad, six indices to four vertices: 64 vertices reserve 96 indices.
    reserveIndices = reserveVertices * 3 / 2;
    current = DrawBatch{};
    current.vertices.reserve(reserveVertices);
    current.indices.reserve(reserveIndices);
    currentTexture = nullptr;
    clipEnabled = false;
    batches = 0;
    // Cleared only now, because the reserve above is taken from the previous count.
    vertices = 0;
}

void UiMesh::End() { Flush(); }

void UiMesh::BackgroundBlur(float size) {
    // What was gathered so far must reach the list first, so that it lies beneath the blur.
    Flush();
    if (list) list->AddScreenBlur(size);
}

void UiMesh::AddBatch(DrawBatch batch) {
    // Flushing first keeps the draw order. The added batch counts as a batch, but its vertices are
    // not added to the vertex count.
    Flush();
    ++batches;
    if (list) list->AddScreen(std::move(batch));
}

// Needs no flush: clipping happens as each shape is emitted, so shapes with different clip rects
// can share a batch.
void UiMesh::SetClip(bool enabled, Rect clipRect) {
    clipEnabled = enabled;
    clip = clipRect;
}

void UiMesh::Flush() {
    if (current.vertices.empty()) return;
    ++batches;
    if (list) {
        // Saved before the batch is moved away and put into the next one. Use skips its work while
        // currentTexture is unchanged, so the fresh batch must already hold that texture.
        std::shared_ptr<Texture> texture = current.texture;
        list->AddScreen(std::move(current));
        current = DrawBatch{};
        current.texture = std::move(texture);
        current.vertices.reserve(reserveVertices);
        current.indices.reserve(reserveIndices);
    } else {
        current.vertices.clear();
        current.indices.clear();
    }
}

void UiMesh::Use(const std::shared_ptr<Texture>& texture) {
    if (texture.get() == currentTexture) return;
    // Must come before the texture is replaced, or the vertices gathered so far would be drawn
    // with the new one.
    Flush();
    current.texture = texture;
    currentTexture = texture.get();
}

namespace {

// Colour and uv are mixed at the same t as the position, so a clipped shape keeps its gradient and
// image in place.
Vertex Mix(const Vertex& p, const Vertex& q, float t) {
    Vertex v;
    v.position = {p.position.x + (q.position.x - p.position.x) * t, p.position.y + (q.position.y - p.position.y) * t, 0};
    v.color = Color::Lerp(p.color, q.color, t);
    v.uv = Vector2::Lerp(p.uv, q.uv, t);
    return v;
}

// Sutherland-Hodgman against one edge of the clip rect; axis 0 is x, 1 is y.
void ClipAgainst(std::vector<Vertex>& poly, std::vector<Vertex>& out, int axis, float bound, bool keepAbove) {
    out.clear();
    const std::size_t n = poly.size();
    auto coord = [axis](const Vertex& v) { return axis == 0 ? v.position.x : v.position.y; };
    auto inside = [&](const Vertex& v) { return keepAbove ? coord(v) >= bound : coord(v) <= bound; };
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % n];
        const bool pin = inside(p);
        const bool qin = inside(q);
        if (pin) out.push_back(p);
        if (pin != qin) {
            // One end is inside and the other outside, so their coordinates differ and the divisor
            // is not zero. From -10 to 30 with the bound at 0, t is 0.25.
            const float t = (bound - coord(p)) / (coord(q) - coord(p));
            out.push_back(Mix(p, q, t));
        }
    }
    // Leaves the result in poly, ready for the next edge, and the old storage in out for reuse.
    poly.swap(out);
}

} // namespace

void UiMesh::Emit(const Vertex* verts, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount) {
    auto appendDirect = [this](const Vertex* vs, std::size_t vc, const std::uint32_t* is, std::size_t ic) {
        // Indices arrive relative to their own shape and are shifted to its place in the batch:
        // with 8 vertices already there, 0, 1, 2 become 8, 9, 10.
        const auto base = static_cast<std::uint32_t>(current.vertices.size());
        current.vertices.insert(current.vertices.end(), vs, vs + vc);
        const std::size_t start = current.indices.size();
        current.indices.resize(start + ic);
        std::uint32_t* out = current.indices.data() + start;
        for (std::size_t i = 0; i < ic; ++i) out[i] = base + is[i];
        vertices += static_cast<int>(vc);
    };
    if (!clipEnabled) {
        appendDirect(verts, vertexCount, indices, indexCount);
        return;
    }
    // Reads the first vertex unchecked, so a clipped call needs at least one.
    float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
    for (std::size_t i = 1; i < vertexCount; ++i) {
        x0 = std::min(x0, verts[i].position.x);
        x1 = std::max(x1, verts[i].position.x);
        y0 = std::min(y0, verts[i].position.y);
        y1 = std::max(y1, verts[i].position.y);
    }
    const float cx0 = clip.x, cx1 = clip.x + clip.width, cy0 = clip.y, cy1 = clip.y + clip.height;
    // Shapes that only touch the clip rect's edge have no visible area and are dropped too.
    if (x1 <= cx0 || x0 >= cx1 || y1 <= cy0 || y0 >= cy1) return;
    // Wholly inside, the common indices are kept, which avoids splitting the shape into separate
    // triangles.
    if (x0 >= cx0 && x1 <= cx1 && y0 >= cy0 && y1 <= cy1) {
        appendDirect(verts, vertexCount, indices, indexCount);
        return;
    }
    std::vector<Vertex>& poly = clipPoly;
    std::vector<Vertex>& work = clipWork;
    for (std::size_t t = 0; t + 2 < indexCount; t += 3) {
        poly = {verts[indices[t]], verts[indices[t + 1]], verts[indices[t + 2]]};
        ClipAgainst(poly, work, 0, cx0, true);
        // Each edge adds at most one corner, so a triangle ends with at most 7; fewer than 3 means
        // nothing is left to draw.
        if (poly.size() >= 3) ClipAgainst(poly, work, 0, cx1, false);
        if (poly.size() >= 3) ClipAgainst(poly, work, 1, cy0, true);
        if (poly.size() >= 3) ClipAgainst(poly, work, 1, cy1, false);
        if (poly.size() < 3) continue;
        clipIndices.clear();
        // A clipped triangle stays convex, so a fan from its first point covers it: 5 points give
        // 3 triangles.
        for (std::uint32_t k = 1; k + 1 < poly.size(); ++k) {
            clipIndices.push_back(0);
            clipIndices.push_back(k);
            clipIndices.push_back(k + 1);
        }
        appendDirect(poly.data(), poly.size(), clipIndices.data(), clipIndices.size());
    }
}

void UiMesh::Quad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color (&colors)[4],
                  const std::shared_ptr<Texture>& texture) {
    Use(texture);
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {corners[i].x, corners[i].y, 0};
        v[i].color = colors[i];
        v[i].uv = uvs[i];
    }
    // The two triangles share the diagonal from corner 0 to corner 2, so the corners must be given
    // in order around the quad.
    static constexpr std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    Emit(v, 4, indices, 6);
}

void UiMesh::SolidQuad(const Vector2 (&corners)[4], Color color) {
    // All corners sample the same white spot, leaving only the vertex colour. Using an atlas page
    // lets solid shapes batch with whatever else is drawn from page 0.
    const Vector2 white = atlas.WhiteUv();
    const Vector2 uvs[4] = {white, white, white, white};
    const Color colors[4] = {color, color, color, color};
    Quad(corners, uvs, colors, atlas.PageTexture(0));
}

namespace {

// Outward offsets at each point, mitred, for a polygon of either winding.
void OutwardNormals(const std::vector<Vector2>& points, std::vector<Vector2>& edges, std::vector<Vector2>& normals) {
    const std::size_t n = points.size();
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2& p = points[i];
        const Vector2& q = points[i + 1 < n ? i + 1 : 0];
        area += p.x * q.y - q.x * p.y;
    }
    // The sign of the area gives the winding. In a positive one a bottom edge runs along (1, 0),
    // and {d.y, -d.x} turns that into (0, -1), pointing out.
    const float sign = area >= 0.0f ? 1.0f : -1.0f;
    edges.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 d = (points[i + 1 < n ? i + 1 : 0] - points[i]).Normalized();
        edges[i] = Vector2{d.y, -d.x} * sign;
    }
    normals.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 m = (edges[i == 0 ? n - 1 : i - 1] + edges[i]) * 0.5f;
        const float len2 = m.SqrLength();
        // Lengthens the averaged normal so both sides move out by a full unit: at a right angle
        // (0.5, -0.5) has squared length 0.5 and becomes (1, -1). The cap of 4 keeps sharp corners
        // from spiking, with no offset longer than 2.
        if (len2 > 1e-6f) m = m * std::min(1.0f / len2, 4.0f);
        normals[i] = m;
    }
}

Color ColourAt(const UiMesh::Fill& fill, float y) {
    // A gradient without height would divide by zero, so it takes the top colour. Otherwise, with
    // minY 0 and maxY 40, y 10 lies a quarter of the way from bottom to top.
    if (!fill.gradient || fill.maxY <= fill.minY) return fill.top;
    return Color::Lerp(fill.bottom, fill.top, std::clamp((y - fill.minY) / (fill.maxY - fill.minY), 0.0f, 1.0f));
}

} // namespace

void UiMesh::ConvexFill(const std::vector<Vector2>& local, const Affine2& toScreen, const Fill& fill, float fringe,
                        Vector2 offset) {
    const std::size_t n = local.size();
    if (n < 3) return;
    Use(atlas.PageTexture(0));
    const Vector2 white = atlas.WhiteUv();
    scratchPoints.resize(n);
    // The offset is applied in local space, while colours below use the point without it, so a
    // gradient moves along with the shape.
    for (std::size_t i = 0; i < n; ++i) scratchPoints[i] = toScreen.Apply(local[i] + offset);
    scratchVerts.clear();
    scratchIndices.clear();
    const auto count = static_cast<std::uint32_t>(n);
    // Fanned from the centre, not from a corner: wedges instead of long slivers, which a
    // software rasteriser (it walks each triangle's bounding box) fills far faster.
    Vector2 centreLocal;
    for (const Vector2& p : local) centreLocal += p;
    centreLocal = centreLocal / static_cast<float>(n);
    const Vector2 centre = toScreen.Apply(centreLocal + offset);
    scratchVerts.push_back({{centre.x, centre.y, 0}, ColourAt(fill, centreLocal.y), white});
    if (fringe <= 0.0f) {
        for (std::size_t i = 0; i < n; ++i)
            scratchVerts.push_back({{scratchPoints[i].x, scratchPoints[i].y, 0}, ColourAt(fill, local[i].y), white});
        // The last wedge wraps to the first point: with 4 points it is 0, 4, 1.
        for (std::uint32_t i = 0; i < count; ++i)
            scratchIndices.insert(scratchIndices.end(), {0, 1 + i, 1 + (i + 1 < count ? i + 1 : 0)});
    } else {
        // Computed from the transformed points, so the fringe keeps its width on screen whatever
        // the node's scale.
        OutwardNormals(scratchPoints, scratchEdges, scratchNormals);
        const float half = fringe * 0.5f;
        for (std::size_t i = 0; i < n; ++i) {
            const Color c = ColourAt(fill, local[i].y);
            // Half the fringe lies inside the true edge and half outside, so the fade to
            // transparent is centred on it.
            const Vector2 inner = scratchPoints[i] - scratchNormals[i] * half;
            const Vector2 outer = scratchPoints[i] + scratchNormals[i] * half;
            scratchVerts.push_back({{inner.x, inner.y, 0}, c, white});
            scratchVerts.push_back({{outer.x, outer.y, 0}, c.WithAlpha(0.0f), white});
        }
        // Vertex 0 is the centre; point i has its inner vertex at 1 + 2i and outer at 2 + 2i.
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t j = i + 1 < count ? i + 1 : 0;
            const std::uint32_t ii = 1 + i * 2, io = 2 + i * 2, ji = 1 + j * 2, jo = 2 + j * 2;
            // One wedge from the centre and two triangles of fringe per side: a square takes 9
            // vertices and 36 indices.
            scratchIndices.insert(scratchIndices.end(), {0, ii, ji, ii, ji, jo, ii, jo, io});
        }
    }
    Emit(scratchVerts.data(), scratchVerts.size(), scratchIndices.data(), scratchIndices.size());
}

void UiMesh::Ring(const std::vector<Vector2>& outerLocal, const std::vector<Vector2>& innerLocal,
                  const Affine2& toScreen, Color color) {
    const std::size_t n = outerLocal.size();
    // Points are paired by index, so outlines of different lengths draw nothing.
    if (n < 3 || innerLocal.size() != n) return;
    Use(atlas.PageTexture(0));
    const Vector2 white = atlas.WhiteUv();
    scratchPoints.resize(n);
    scratchInner.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        scratchPoints[i] = toScreen.Apply(outerLocal[i]);
        scratchInner[i] = toScreen.Apply(innerLocal[i]);
    }
    OutwardNormals(scratchPoints, scratchEdges, scratchNormals);
    scratchVerts.clear();
    scratchIndices.clear();
    for (std::size_t i = 0; i < n; ++i) {
        // The fade is one screen unit wide and only on the outer side; the inner edge stays hard.
        const Vector2 fringe = scratchPoints[i] + scratchNormals[i];
        scratchVerts.push_back({{scratchInner[i].x, scratchInner[i].y, 0}, color, white});
        scratchVerts.push_back({{scratchPoints[i].x, scratchPoints[i].y, 0}, color, white});
        scratchVerts.push_back({{fringe.x, fringe.y, 0}, color.WithAlpha(0.0f), white});
    }
    const auto count = static_cast<std::uint32_t>(n);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t j = i + 1 < count ? i + 1 : 0;
        // Each point has three vertices: inner, outer and fringe. Band 0 fills inner to outer in
        // solid colour and band 1 fades from outer to fringe; for the last of 4 points, band 1
        // joins vertices 10 and 11 to 1 and 2.
        for (std::uint32_t band = 0; band < 2; ++band) {
            const std::uint32_t a = i * 3 + band, b = j * 3 + band;
            scratchIndices.insert(scratchIndices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    Emit(scratchVerts.data(), scratchVerts.size(), scratchIndices.data(), scratchIndices.size());
}

} // namespace engine
