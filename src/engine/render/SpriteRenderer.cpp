/*
 * Builds one four-cornered world batch: corners are placed around the pivot in local space,
 * carried through the object's world transform and added to the draw list.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

void SpriteRenderer::Submit(DrawList& list, const Camera& /*camera*/) {
    if (color.a <= 0.0f) return;
    const Vector2 extent = sprite ? sprite->size : size;
    const Vector2 pivot = sprite ? sprite->pivot : Vector2{0.5f, 0.5f};
    // The pivot lands on local 0: width 2 with pivot 0.25 spans -0.5 to 1.5, or 0.5 to -1.5 when
    // flipped.
    const float x0 = -pivot.x * extent.x, x1 = x0 + extent.x;
    const float y0 = -pivot.y * extent.y, y1 = y0 + extent.y;
    // Flipping mirrors about the pivot, so a flipped figure turns on the spot.
    const float fx = flipX ? -1.0f : 1.0f;
    const float fy = flipY ? -1.0f : 1.0f;
    const Matrix4 toWorld = Object().LocalToWorld();

    DrawBatch batch;
    // The bottom corners take v = 1 because texture rows run from the top.
    batch.vertices = {
        {toWorld.MultiplyPoint({x0 * fx, y0 * fy, 0}), color, {0, 1}},
        {toWorld.MultiplyPoint({x1 * fx, y0 * fy, 0}), color, {1, 1}},
        {toWorld.MultiplyPoint({x1 * fx, y1 * fy, 0}), color, {1, 0}},
        {toWorld.MultiplyPoint({x0 * fx, y1 * fy, 0}), color, {0, 0}},
    };
    batch.indices = {0, 1, 2, 0, 2, 3};
    if (sprite) batch.texture = sprite->texture;
    batch.depth = toWorld.Translation().z;
    batch.sortingOrder = sortingOrder;
    batch.lit = lit;
    batch.sky = sky;
    list.AddWorld(std::move(batch));
}

} // namespace engine
