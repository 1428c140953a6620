#pragma once
// What widgets draw with: the placement of a rect on screen (UiNode) and a mesh builder that
// batches triangles by texture into the frame's screen batches, clipped to masks.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

namespace engine {

class GlyphAtlas;
class Texture;

// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Identity when singular (a rect scaled to nothing).
    Affine2 Inverse() const;
    bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }
    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotate(float degrees);
    // Translation * rotation (degrees, counter-clockwise) * scale.
    static Affine2 Trs(Vector2 position, float degrees, Vector2 scale);
};

// Where a rect sits on screen during a canvas walk.
struct UiNode {
    Affine2 toScreen;           // the rect's local space (origin at its pivot) to screen pixels
    Vector2 size;               // canvas units
    Vector2 pivot{0.5f, 0.5f};
    float alpha = 1.0f;         // canvas groups above, multiplied
    float pixelsPerUnit = 1.0f; // the canvas's scale factor
    bool clipped = false;       // a mask above: draw and hit only inside clipRect
    Rect clipRect;              // screen pixels

    Vector2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    Vector2 LocalMax() const { return {(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y}; }
    // Axis-aligned bounds on screen.
    Rect ScreenBounds() const;
    bool ContainsScreenPoint(Vector2 screen) const;
};

class UiMesh {
public:
    explicit UiMesh(GlyphAtlas& atlas);

    // Batches go to list (nullptr: nothing is kept, only counted).
    void Begin(DrawList* list);
    void End();

    void SetClip(bool enabled, Rect clip);
    // Ends the batch so far and blurs everything drawn before this point (DrawList::AddScreenBlur).
    void BackgroundBlur(float size);
    // Ends the batch so far and adds a finished batch of its own (a figure's skeleton), so it is
    // drawn in the interface's order; the clip rect does not apply to it.
    void AddBatch(DrawBatch batch);
    GlyphAtlas& Atlas() { return atlas; }

    // Corners in screen pixels, counter-clockwise from the bottom-left; uvs likewise.
    void Quad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color (&colors)[4],
              const std::shared_ptr<Texture>& texture);
    void SolidQuad(const Vector2 (&corners)[4], Color color);
    // How a shape is coloured: one colour, or top to bottom between minY and maxY (local units).
    struct Fill {
        Color top;
        Color bottom;
        bool gradient = false;
        float minY = 0.0f;
        float maxY = 0.0f;
    };
    // A convex polygon given in local space (either winding), placed by toScreen after moving
    // it by offset, with a soft edge `fringe` pixels wide fading to transparent around it
    // (about 1 for anti-aliasing).
    void ConvexFill(const std::vector<Vector2>& local, const Affine2& toScreen, const Fill& fill, float fringe,
                    Vector2 offset = {});
    // The band between two convex outlines with the same number of points (outer first),
    // anti-aliased on the outside.
    void Ring(const std::vector<Vector2>& outerLocal, const std::vector<Vector2>& innerLocal, const Affine2& toScreen,
              Color color);

    int BatchCount() const { return batches; }
    int VertexCount() const { return vertices; }

private:
    void Use(const std::shared_ptr<Texture>& texture);
    void Flush();
    // Appends triangles, clipping those that cross the mask.
    void Emit(const Vertex* verts, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount);

    GlyphAtlas& atlas;
    DrawList* list = nullptr;
    DrawBatch current;
    const Texture* currentTexture = nullptr;
    bool clipEnabled = false;
    Rect clip;
    int batches = 0;
    int vertices = 0;
    std::vector<Vertex> scratchVerts;
    std::vector<std::uint32_t> scratchIndices;
    std::vector<Vector2> scratchPoints;
    std::vector<Vector2> scratchInner;
    std::vector<Vector2> scratchNormals;
    std::vector<Vector2> scratchEdges;
    std::size_t reserveVertices = 0;
    std::size_t reserveIndices = 0;
    std::vector<Vertex> clipPoly;
    std::vector<Vertex> clipWork;
    std::vector<std::uint32_t> clipIndices;
};

// Outline of a rounded rectangle in local coordinates, counter-clockwise; the radius is clamped
// to half the smaller side. segments per corner grow with the radius on screen.
std::vector<Vector2> RoundedRectOutline(Vector2 min, Vector2 max, float radius, int segmentsPerCorner);

} // namespace engine
