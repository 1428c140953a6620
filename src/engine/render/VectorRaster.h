#pragma once
// Internal to the engine: anti-aliased filling of polygon outlines, used by VectorPicture.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

using Contour = std::vector<Vector2>; // closed; pixels, y down

// Premultiplied 8-bit RGBA pixels, painted shape by shape with source-over.
class VectorCanvas {
public:
    VectorCanvas(int width, int height);

    // Fills the union of the contours under the non-zero rule: contours turning the same way
    // add up, a contour turning the other way cuts a hole.
    void Fill(const std::vector<Contour>& contours, Color color);
    // Straight alpha 0xRRGGBBAA; transparent pixels take the colour of a painted neighbour.
    std::vector<std::uint32_t> ToRgba() const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    struct Edge {
        float x0, y0, y1; // y0 < y1
        float slope;      // dx per dy
        int winding;      // +1 going down, -1 going up
    };
    struct Crossing {
        float x;
        int winding;
    };
    struct Run {
        int first, last; // columns, inclusive
    };
    void AddSpan(float xa, float xb, int firstColumn, int lastColumn);

    int width;
    int height;
    std::vector<std::uint32_t> pixels; // premultiplied 0xRRGGBBAA
    std::vector<Run> rowExtents; // painted columns of each row; first > last when none
    // Scratch, kept between fills.
    std::vector<Edge> edges;
    std::vector<Edge> active;
    std::vector<Crossing> crossings;
    std::vector<std::int32_t> coverage; // differences along the row being filled
    std::uint32_t paintAt[257] = {};
    std::uint32_t keepAt[257] = {};
    std::vector<Run> runs;
};

// Outline helpers (all return contours of positive signed area unless said otherwise).
float SignedArea(const Contour& contour);
void MakePositive(Contour& contour);
Contour CircleContour(Vector2 center, float radius);
Contour RoundedRectContour(Vector2 min, Vector2 max, float radius);
// The outline of a stroke along points (closed: back to the first), as contours to fill.
void StrokeOutline(const std::vector<Vector2>& points, bool closed, float width, bool round, std::vector<Contour>& out);

} // namespace engine
