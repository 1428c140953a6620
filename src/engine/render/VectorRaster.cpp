/*
 * Fills closed contours on a pixel canvas with anti-aliasing and builds the contours for circles,
 * rounded rects and strokes. Fill sweeps sorted edges down sub-rows, turns crossings into spans by
 * the non-zero winding rule, lets AddSpan record them as coverage differences, then sums each row
 * and blends it. The canvas holds premultiplied pixels until ToRgba converts them to straight
 * alpha. The edge, crossing, coverage and run lists are members reused between calls, so one
 * canvas can't run two fills at once. The contour builders all wind in the positive direction,
 * which lets overlapping pieces merge and a reversed contour cut a hole.
 */
#include "engine/render/VectorRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr int SubRows = 4;
constexpr float Tolerance = 0.1f;   // pixels a flattened arc may stray from the true one
constexpr float MiterLimit = 4.0f;  // miter length over half width before a join is bevelled

// Each byte of a packed 0xRRGGBBAA pixel times factor / 256 (factor 0..256), two channels per
// multiplication.
std::uint32_t Scale(std::uint32_t pixel, std::uint32_t factor) {
    // This pair is shifted down before multiplying so that each product has 16 bits to itself: 255
    // * 256 = 0xFF00 cannot spill into the next channel. The high byte of each product is the
    // result, already in place here and shifted down for the other pair.
    const std::uint32_t redBlue = ((pixel & 0xFF00FF00u) >> 8) * factor;
    const std::uint32_t greenAlpha = (pixel & 0x00FF00FFu) * factor;
    return (redBlue & 0xFF00FF00u) | ((greenAlpha >> 8) & 0x00FF00FFu);
}

// 255 / alpha in 16.16 fixed point: unpremultiplying without a division per channel.
const std::uint32_t* Reciprocals() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        // Starts at 1 to avoid dividing by zero. Entry 0 stays 0 and is not looked up, since
        // ToRgba copies pixels of alpha 0 directly.
        for (std::uint32_t a = 1; a < 256; ++a) t[a] = (255u << 16) / a;
        return t;
    }();
    return table.data();
}

int ArcSegments(float radius, float angle) {
    // For tiny radii the formula below fails, as 1 - Tolerance / radius drops under -1 and acos
    // has no answer, so steps of an eighth of a turn are used.
    if (radius <= Tolerance) return std::max(2, static_cast<int>(std::ceil(angle / (Mathf::Pi / 4))));
    // A chord spanning angle s strays radius * (1 - cos(s / 2)) from its arc; this solves for the
    // s where that equals Tolerance. Radius 10 gives a step of about 0.283, so a full circle takes
    // 23 segments.
    const float step = 2.0f * std::acos(1.0f - Tolerance / radius);
    return std::max(2, static_cast<int>(std::ceil(angle / step)));
}

// Appends an arc from angle a0 to a1 (radians, in the canvas's own y-down sense).
void AppendArc(Contour& out, Vector2 c, float r, float a0, float a1) {
    const int n = ArcSegments(r, std::fabs(a1 - a0));
    // Both ends are included, giving n + 1 points, so a full circle repeats its first point.
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

} // namespace

// Sizes below 1 become 1. The later initialisers read the width and height members, which must
// therefore be declared before them in the class. Run{width, -1} is an empty extent: loops over it
// do nothing, and min and max widen it at the first paint.
VectorCanvas::VectorCanvas(int canvasWidth, int canvasHeight)
    : width(std::max(canvasWidth, 1)),
      height(std::max(canvasHeight, 1)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u),
      rowExtents(static_cast<std::size_t>(height), Run{width, -1}) {}

// Adds one sub-row's span, clipped to the columns being filled. From 2.25 to 5.5, head is 192 and
// tail 128, so columns 2, 3, 5 and 6 receive +192, +64, -128 and -128, and the running sum reads
// 192, 256, 256, 128, 0. The four writes sum to zero, and they also work when both ends lie in one
// pixel.
void VectorCanvas::AddSpan(float xa, float xb, int firstColumn, int lastColumn) {
    xa = std::clamp(xa, static_cast<float>(firstColumn), static_cast<float>(lastColumn + 1));
    xb = std::clamp(xb, static_cast<float>(firstColumn), static_cast<float>(lastColumn + 1));
    if (xb <= xa) return;
    // As differences in 1/256 of a pixel, summed along the row once all sub-rows are in: the
    // fractions at either end and the full pixels between cost four writes whatever the length.
    const int ia = static_cast<int>(xa);
    const int ib = static_cast<int>(xb);
    // Shifted so that d can be indexed by canvas column. The largest index, ib + 1, reaches
    // lastColumn + 2, which is why Fill sizes coverage with 3 extra entries.
    std::int32_t* d = coverage.data() - firstColumn;
    const auto head = static_cast<std::int32_t>((static_cast<float>(ia + 1) - xa) * 256.0f + 0.5f);
    const auto tail = static_cast<std::int32_t>((xb - static_cast<float>(ib)) * 256.0f + 0.5f);
    d[ia] += head;
    d[ia + 1] += 256 - head;
    d[ib] += tail - 256;
    d[ib + 1] -= tail;
    // The run includes the column of the closing difference, so that Fill also clears that entry.
    runs.push_back({ia, ib + 1});
}

void VectorCanvas::Fill(const std::vector<Contour>& contours, Color color) {
    if (color.a <= 0.0f) return;
    color.a = std::min(color.a, 1.0f);
    edges.clear();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Contour& contour : contours) {
        if (contour.size() < 3) continue;
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Vector2 a = contour[i];
            const Vector2 b = contour[(i + 1) % contour.size()];
            // The bounds must be updated before horizontal edges are skipped, because each vertex
            // is counted only as the start of its own edge.
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // A horizontal edge never crosses a sample line, and its slope would divide by zero.
            if (a.y == b.y) continue;
            const bool down = b.y > a.y;
            const Vector2 top = down ? a : b;
            const Vector2 bottom = down ? b : a;
            edges.push_back({top.x, top.y, bottom.y, (bottom.x - top.x) / (bottom.y - top.y), down ? 1 : -1});
        }
    }
    if (edges.empty()) return;
    const int firstColumn = std::max(0, static_cast<int>(std::floor(minX)));
    // The last column is exclusive of an exact edge: maxX 5.0 ends in column 4, while 5.25 ends in
    // column 5.
    const int lastColumn = std::min(width - 1, static_cast<int>(std::ceil(maxX)) - 1);
    const int firstRow = std::max(0, static_cast<int>(std::floor(minY)));
    const int lastRow = std::min(height - 1, static_cast<int>(std::ceil(maxY)) - 1);
    if (firstColumn > lastColumn || firstRow > lastRow) return;

    // Ordered by top, so that nextEdge only moves forward as the sweep goes down.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    active.clear();
    runs.clear();
    std::size_t nextEdge = 0;
    coverage.assign(static_cast<std::size_t>(lastColumn - firstColumn) + 3, 0);
    auto toByte = [](float v) { return static_cast<std::uint32_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f); };
    // Premultiplied and packed as 0xRRGGBBAA: red at alpha 0.5 becomes 0x80000080.
    const std::uint32_t source = (toByte(color.r * color.a) << 24) | (toByte(color.g * color.a) << 16) |
                                 (toByte(color.b * color.a) << 8) | toByte(color.a);
    const bool opaque = (source & 0xFFu) == 0xFFu;
    constexpr float subRowHeight = 1.0f / SubRows;
    // The paint at each coverage 0..256, and what is left of the pixel under it.
    for (std::uint32_t c = 0; c <= 256; ++c) {
        paintAt[c] = Scale(source, c);
        // Blending is paint + pixel * keep / 256. Paint alpha 128 keeps 128 / 256 of what is
        // below. As long as no colour channel exceeds its alpha, the sum stays within 255 and no
        // byte carries into the next.
        keepAt[c] = 256 - (paintAt[c] & 0xFFu);
    }

    for (int row = firstRow; row <= lastRow; ++row) {
        for (int sub = 0; sub < SubRows; ++sub) {
            // Samples lie in the middle of each sub-row: row 3 is sampled at 3.125, 3.375, 3.625
            // and 3.875.
            const float y = static_cast<float>(row) + (static_cast<float>(sub) + 0.5f) * subRowHeight;
            while (nextEdge < edges.size() && edges[nextEdge].y0 <= y) active.push_back(edges[nextEdge++]);
            crossings.clear();
            std::size_t kept = 0;
            for (std::size_t i = 0; i < active.size(); ++i) {
                const Edge e = active[i];
                // Edges cover y0 <= y < y1, so a vertex shared by two edges of one path is not
                // counted twice. Finished edges are squeezed out in place, which is final because
                // y only grows.
                if (e.y1 <= y) continue;
                active[kept++] = e;
                // Computed from the edge's top each time, so no rounding error builds up and an
                // edge that starts above the canvas needs no special case.
                crossings.push_back({e.x0 + (y - e.y0) * e.slope, e.winding});
            }
            active.resize(kept);
            if (crossings.size() < 2) continue;
            // A handful of crossings: insertion sort beats a general sort here.
            for (std::size_t i = 1; i < crossings.size(); ++i) {
                const Crossing c = crossings[i];
                std::size_t j = i;
                for (; j > 0 && crossings[j - 1].x > c.x; --j) crossings[j] = crossings[j - 1];
                crossings[j] = c;
            }
            // A span opens when the sum leaves 0 and closes when it returns. Overlapping contours
            // summing 0, 1, 2, 1, 0 give one span, so the overlap is covered once.
            int winding = 0;
            float spanStart = 0.0f;
            for (const Crossing& c : crossings) {
                const int before = winding;
                winding += c.winding;
                if (before == 0 && winding != 0)
                    spanStart = c.x;
                else if (before != 0 && winding == 0)
                    AddSpan(spanStart, c.x, firstColumn, lastColumn);
            }
        }
        if (runs.empty()) continue;
        // Only the columns some span wrote to, so a ring costs its own area, not its box.
        for (std::size_t i = 1; i < runs.size(); ++i) {
            const Run r = runs[i];
            std::size_t j = i;
            for (; j > 0 && runs[j - 1].first > r.first; --j) runs[j] = runs[j - 1];
            runs[j] = r;
        }
        std::size_t merged = 0;
        for (std::size_t i = 1; i < runs.size(); ++i) {
            // Overlapping or adjacent runs are joined so that each difference is read once. The
            // sum may restart at 0 for the next run because every span's differences cancel out
            // within its own run.
            if (runs[i].first <= runs[merged].last + 1)
                runs[merged].last = std::max(runs[merged].last, runs[i].last);
            else
                runs[++merged] = runs[i];
        }
        runs.resize(merged + 1);
        std::uint32_t* rowPixels = pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (const Run& run : runs) {
            const int stop = std::min(run.last, lastColumn);
            std::int32_t* delta = coverage.data() + (run.first - firstColumn);
            std::int32_t running = 0;
            for (int x = run.first; x <= stop; ++x, ++delta) {
                // Entries are cleared as they are read, since the next row expects coverage to be
                // all zero.
                running += *delta;
                *delta = 0;
                // Four full sub-rows sum to 1024 and give 256; three give 192. SubRows / 2 rounds
                // to nearest, and the clamp absorbs rounding excess where spans meet in a pixel.
                const auto cover = static_cast<std::uint32_t>(std::clamp(running, 0, 256 * SubRows) + SubRows / 2) / SubRows;
                if (cover == 0) continue;
                std::uint32_t& out = rowPixels[x];
                if (opaque && cover == 256)
                    out = source;
                else
                    out = paintAt[cover] + Scale(out, keepAt[cover]);
            }
            // Closing differences can lie right of the last column; they paint nothing but still
            // have to be cleared.
            for (int x = stop + 1; x <= run.last; ++x) coverage[static_cast<std::size_t>(x - firstColumn)] = 0;
        }
        // Widens the row's painted range, which ToRgba uses to skip untouched pixels.
        auto& extent = rowExtents[static_cast<std::size_t>(row)];
        extent.first = std::min(extent.first, runs.front().first);
        extent.last = std::max(extent.last, std::min(runs.back().last, lastColumn));
        runs.clear();
    }
}

std::vector<std::uint32_t> VectorCanvas::ToRgba() const {
    const std::uint32_t* reciprocals = Reciprocals();
    const std::size_t stride = static_cast<std::size_t>(width);
    std::vector<std::uint32_t> out(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const Run extent = rowExtents[static_cast<std::size_t>(y)];
        const std::size_t rowStart = static_cast<std::size_t>(y) * stride;
        // Inside a translucent shape neighbouring pixels are equal: convert each value once.
        std::uint32_t lastPremultiplied = 0, lastStraight = 0;
        for (int x = extent.first; x <= extent.last; ++x) {
            const std::uint32_t p = pixels[rowStart + static_cast<std::size_t>(x)];
            const std::uint32_t a = p & 0xFFu;
            if (a == 0xFFu || a == 0) {
                out[rowStart + static_cast<std::size_t>(x)] = p;
                continue;
            }
            // Alpha is not 0 here, so p is never 0 and the first such pixel of a row is always
            // converted.
            if (p != lastPremultiplied) {
                const std::uint32_t inverse = reciprocals[a];
                auto unpremultiply = [inverse](std::uint32_t c) {
                    // Rounds to nearest: 0x80000080 has the inverse 130560, and 128 * 130560 gives
                    // 255, so the result is 0xFF000080. Even c = 255 with alpha 1 fits in 32 bits.
                    const std::uint32_t v = (c * inverse + 0x8000u) >> 16;
                    return v > 255u ? 255u : v;
                };
                lastPremultiplied = p;
                lastStraight = (unpremultiply(p >> 24) << 24) | (unpremultiply((p >> 16) & 0xFFu) << 16) |
                               (unpremultiply((p >> 8) & 0xFFu) << 8) | a;
            }
            out[rowStart + static_cast<std::size_t>(x)] = lastStraight;
        }
    }
    // Linear filtering mixes in the colour of transparent neighbours; give them a painted one.
    // Only pixels next to a painted row range can have a painted neighbour. In place: a pixel
    // given a colour keeps alpha 0, so it never counts as a painted neighbour itself.
    for (int y = 0; y < height; ++y) {
        // The range covers this row and the ones above and below, widened by a column at each
        // side, then clipped to the canvas. This pass has to follow the conversion, because it
        // averages straight colours.
        int first = width, last = -1;
        for (int dy = -1; dy <= 1; ++dy) {
            if (y + dy < 0 || y + dy >= height) continue;
            const Run extent = rowExtents[static_cast<std::size_t>(y + dy)];
            first = std::min(first, extent.first - 1);
            last = std::max(last, extent.last + 1);
        }
        first = std::max(first, 0);
        last = std::min(last, width - 1);
        const std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * stride;
        const std::uint32_t* above = y > 0 ? row - stride : nullptr;
        const std::uint32_t* below = y + 1 < height ? row + stride : nullptr;
        for (int x = first; x <= last; ++x) {
            if (row[x] & 0xFFu) continue;
            std::uint32_t neighbours[4];
            int n = 0;
            if (x > 0 && (row[x - 1] & 0xFFu)) neighbours[n++] = row[x - 1];
            if (x + 1 < width && (row[x + 1] & 0xFFu)) neighbours[n++] = row[x + 1];
            if (above && (above[x] & 0xFFu)) neighbours[n++] = above[x];
            if (below && (below[x] & 0xFFu)) neighbours[n++] = below[x];
            if (n == 0) continue;
            std::uint32_t r = 0, g = 0, b = 0;
            for (int k = 0; k < n; ++k) {
                r += neighbours[k] >> 24;
                g += (neighbours[k] >> 16) & 0xFFu;
                b += (neighbours[k] >> 8) & 0xFFu;
            }
            const auto count = static_cast<std::uint32_t>(n);
            out[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
                ((r / count) << 24) | ((g / count) << 16) | ((b / count) << 8);
        }
    }
    return out;
}

// Shoelace formula. With y down, the order (0,0), (1,0), (1,1), (0,1) gives +1, the direction that
// CircleContour and RoundedRectContour also use.
float SignedArea(const Contour& contour) {
    float area = 0.0f;
    for (std::size_t i = 0; i < contour.size(); ++i) area += Cross(contour[i], contour[(i + 1) % contour.size()]);
    return area * 0.5f;
}

void MakePositive(Contour& contour) {
    if (SignedArea(contour) < 0.0f) std::reverse(contour.begin(), contour.end());
}

Contour CircleContour(Vector2 center, float radius) {
    Contour c;
    AppendArc(c, center, radius, 0.0f, 2.0f * Mathf::Pi);
    c.pop_back(); // the last point repeats the first
    return c;
}

Contour RoundedRectContour(Vector2 min, Vector2 max, float radius) {
    // The radius is limited to half the shorter side: a 100 x 40 rect with radius 30 gets 20.
    // Needs max not less than min, as std::clamp requires ordered bounds.
    radius = std::clamp(radius, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    if (radius <= 0.0f) return {min, {max.x, min.y}, max, {min.x, max.y}};
    constexpr float Half = Mathf::Pi * 0.5f;
    Contour c;
    // Four quarter arcs from the top right corner onwards; the straight sides come from joining
    // the end of one arc to the start of the next.
    AppendArc(c, {max.x - radius, min.y + radius}, radius, -Half, 0.0f);
    AppendArc(c, {max.x - radius, max.y - radius}, radius, 0.0f, Half);
    AppendArc(c, {min.x + radius, max.y - radius}, radius, Half, 2.0f * Half);
    AppendArc(c, {min.x + radius, min.y + radius}, radius, 2.0f * Half, 3.0f * Half);
    return c;
}

// Appends one contour per segment, join and cap to out, without clearing it. The pieces overlap
// freely and are meant for a single non-zero Fill.
void StrokeOutline(const std::vector<Vector2>& input, bool closed, float width, bool round, std::vector<Contour>& out) {
    if (width <= 0.0f || input.empty()) return;
    const float half = width * 0.5f;
    std::vector<Vector2> points;
    // Points closer than about 1e-5 are merged, because a segment without length has no direction
    // to offset from.
    for (const Vector2& p : input)
        if (points.empty() || (p - points.back()).SqrLength() > 1e-10f) points.push_back(p);
    if (closed && points.size() > 1 && (points.front() - points.back()).SqrLength() <= 1e-10f) points.pop_back();
    // A path that shrinks to one point draws a dot when round and nothing otherwise.
    if (points.size() == 1) {
        if (round) out.push_back(CircleContour(points[0], half));
        return;
    }
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    auto add = [&out](Contour c) {
        // Pieces must share one direction, or overlaps would sum to 0 and leave gaps. The quad for
        // (0,0) to (10,0) at width 4 has signed area -40 and is reversed here.
        MakePositive(c);
        out.push_back(std::move(c));
    };
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        const Vector2 d = (b - a).Normalized();
        const Vector2 normal{-d.y * half, d.x * half};
        add({a + normal, b + normal, b - normal, a - normal});
    }
    // Joins where two segments meet, then caps at the ends of an open path.
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const Vector2 v = points[i];
        if (round) {
            out.push_back(CircleContour(v, half));
            continue;
        }
        const Vector2 d1 = (v - points[(i + n - 1) % n]).Normalized();
        const Vector2 d2 = (points[(i + 1) % n] - v).Normalized();
        const float turn = Cross(d1, d2);
        // There is no usable wedge here, and when doubling back n1 + n2 is close to zero, so the
        // bisector would have no direction.
        if (std::fabs(turn) < 1e-6f) continue; // straight on, or doubling back
        // Picks the outer side of the bend, where the two quads leave a wedge open.
        const float side = turn > 0.0f ? -1.0f : 1.0f;
        const Vector2 n1{-d1.y, d1.x};
        const Vector2 n2{-d2.y, d2.x};
        const Vector2 p1 = v + n1 * (half * side);
        const Vector2 p2 = v + n2 * (half * side);
        const Vector2 bisector = (n1 + n2).Normalized();
        const float cosHalf = Vector2::Dot(bisector, n1);
        // The miter tip lies half / cosHalf from v. A right angle has cosHalf 0.707, so with half
        // = 2 the tip is 2.83 away, a ratio of 1.41 and under the limit. Past a ratio of 4 the tip
        // is left out and the triangle bevels the corner.
        if (cosHalf > 1.0f / MiterLimit)
            add({v, p1, v + bisector * (half * side / cosHalf), p2});
        else
            add({v, p1, p2});
    }
    // Flat caps need no contour, since the end quads already stop at the end points.
    if (round && !closed) {
        out.push_back(CircleContour(points.front(), half));
        out.push_back(CircleContour(points.back(), half));
    }
}

} // namespace engine

