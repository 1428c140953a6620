/*
 * Rebuilds one world batch per call from a shared mesh, leaving the mesh untouched: vertices are
 * moved to world space here, so the batch carries no transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

void MeshRenderer::Submit(DrawList& list, const Camera& /*camera*/) {
    if (!mesh || mesh->vertices.empty() || mesh->indices.empty() || color.a <= 0.0f) return;
    const Matrix4 toWorld = Object().LocalToWorld();
    const std::size_t count = mesh->vertices.size();
    // A colour or uv array counts only with exactly one entry per vertex; otherwise it is ignored
    // whole, so the loop cannot read past its end.
    const bool hasColors = mesh->colors.size() == count;
    const bool hasUvs = mesh->uvs.size() == count;

    DrawBatch batch;
    batch.vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vertex& v = batch.vertices[i];
        v.position = toWorld.MultiplyPoint(mesh->vertices[i]);
        v.color = hasColors ? mesh->colors[i] * color : color;
        if (hasUvs) v.uv = mesh->uvs[i];
    }
    batch.indices = mesh->indices;
    batch.texture = texture;
    batch.depth = toWorld.Translation().z;
    batch.sortingOrder = sortingOrder;
    batch.lit = lit;
    batch.sky = sky;
    batch.additive = additive;
    list.AddWorld(std::move(batch));
}

} // namespace engine
