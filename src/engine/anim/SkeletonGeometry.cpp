/*
 * Walks the slots in draw order and appends triangles for what each one shows. A slot's attachment
 * placement, its bone's world transform and the target matrix are folded into one map, through
 * which the points then go. Shapes gather in a shared batch until a sprite interrupts them,
 * because a sprite needs its own texture and has to keep its place in the order.
 */
#include "engine/anim/SkeletonGeometry.h"

#include "engine/anim/Skeleton.h"
#include "engine/render/Sprite.h"

namespace engine {

void BuildSkeletonBatches(const Skeleton& skeleton, const SkeletonDrawSettings& settings, std::vector<DrawBatch>& out) {
    // Points into out, where adding a batch may move the elements. It stays valid because each new
    // batch either becomes shapes or is followed by a reset to null.
    DrawBatch* shapes = nullptr; // the batch shape slots are currently appended to
    auto newBatch = [&](std::shared_ptr<Texture> texture) -> DrawBatch& {
        DrawBatch& b = out.emplace_back();
        b.texture = std::move(texture);
        b.depth = settings.depth;
        b.sortingOrder = settings.sortingOrder;
        return b;
    };
    // Skeleton space (z = 0) to the target, folded into one 3x2 map per attachment.
    struct Map {
        // Rows are the target's x, y and z; columns are the factors for p.x and p.y, then the
        // offset.
        float m[3][3];
        Vector3 operator()(Vector2 p) const {
            return {m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2],
                    m[2][0] * p.x + m[2][1] * p.y + m[2][2]};
        }
    };
    const auto& t = settings.toTarget.m;
    // Multiplies the 4x4 matrix by the flat transform. Column 2 of t is left out because z is 0,
    // and column 3 adds the target's translation.
    auto fold = [&](const BoneTransform& a) {
        Map map;
        for (int r = 0; r < 3; ++r) {
            map.m[r][0] = t[r][0] * a.a + t[r][1] * a.c;
            map.m[r][1] = t[r][0] * a.b + t[r][1] * a.d;
            map.m[r][2] = t[r][0] * a.tx + t[r][1] * a.ty + t[r][3];
        }
        return map;
    };

    for (const Slot& slot : skeleton.Slots()) {
        if (slot.hidden || slot.attachment < 0) continue;
        const AttachmentData& att = slot.data->attachments[static_cast<std::size_t>(slot.attachment)];
        const Bone& bone = skeleton.Bones()[static_cast<std::size_t>(slot.data->bone)];
        const Color color = slot.color * slot.runtimeColor * settings.tint;
        // A fully transparent slot is passed over without ending the current shape batch.
        if (color.a <= 0.0f) continue;
        // Read from right to left: attachment to bone, then bone to skeleton.
        const Map toTarget = fold(bone.world * BoneTransform::Make(att.x, att.y, att.rotation, att.scaleX, att.scaleY));

        if (att.type == AttachmentData::Type::Sprite) {
            if (!slot.sprite) continue;
            const Sprite& sp = *slot.sprite;
            // Places the pivot at the origin. A sprite of size 2 by 1 with pivot (0.5, 0.5) spans
            // x -1 to 1 and y -0.5 to 0.5.
            const float x0 = -sp.pivot.x * sp.size.x, y0 = -sp.pivot.y * sp.size.y;
            const float x1 = x0 + sp.size.x, y1 = y0 + sp.size.y;
            DrawBatch& b = newBatch(sp.texture);
            // uv v runs down from the top of the texture.
            b.vertices.push_back({toTarget({x0, y0}), color, {0, 1}});
            b.vertices.push_back({toTarget({x1, y0}), color, {1, 1}});
            b.vertices.push_back({toTarget({x1, y1}), color, {1, 0}});
            b.vertices.push_back({toTarget({x0, y1}), color, {0, 0}});
            b.indices = {0, 1, 2, 0, 2, 3};
            // Later shapes must start a new batch, or they would be drawn beneath this sprite.
            shapes = nullptr;
            continue;
        }
        if (att.outline.size() < 3) continue;
        if (!shapes) {
            shapes = &newBatch(nullptr);
            // A capsule takes 19 vertices and 54 indices, so 26 capsules fit before the vertices
            // have to grow.
            shapes->vertices.reserve(512);
            shapes->indices.reserve(1536);
        }
        // Convex outline: a fan around its centre.
        const auto first = static_cast<std::uint32_t>(shapes->vertices.size());
        // The average of the points lies inside a convex outline, so the fan's triangles do not
        // overlap.
        Vector2 centre;
        for (const Vector2& p : att.outline) centre += p;
        centre = centre / static_cast<float>(att.outline.size());
        const auto n = static_cast<std::uint32_t>(att.outline.size());
        // Sized once and written in place: this loop is most of a figure's drawing cost.
        shapes->vertices.resize(first + 1 + n);
        // Taken after the resize, which may move the vertices.
        Vertex* v = shapes->vertices.data() + first;
        v[0].position = toTarget(centre);
        v[0].color = color;
        for (std::uint32_t i = 0; i < n; ++i) {
            v[1 + i].position = toTarget(att.outline[i]);
            v[1 + i].color = color;
        }
        const std::size_t firstIndex = shapes->indices.size();
        shapes->indices.resize(firstIndex + 3 * static_cast<std::size_t>(n));
        std::uint32_t* idx = shapes->indices.data() + firstIndex;
        // One triangle per outline edge. The remainder closes the ring: with n = 18 the last
        // triangle uses first, first + 18 and first + 1.
        for (std::uint32_t i = 0; i < n; ++i) {
            idx[3 * i] = first;
            idx[3 * i + 1] = first + 1 + i;
            idx[3 * i + 2] = first + 1 + (i + 1) % n;
        }
    }
}

} // namespace engine
