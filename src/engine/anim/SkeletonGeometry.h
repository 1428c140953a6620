#pragma once
// Turns a posed skeleton into triangle batches: the figure's rounded limbs and head as plain
// coloured triangles, sprite attachments as textured quads. Used by SkeletonAnimation for the world
// and by anything that draws a figure elsewhere (a user-interface panel, a contact sheet).
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4.h"
#include "engine/render/DrawList.h"

namespace engine {

class Skeleton;

struct SkeletonDrawSettings {
    Matrix4 toTarget;          // skeleton space to world units (or pixels)
    Color tint = Color::White(); // multiplies every slot's colour
    float depth = 0.0f;
    int sortingOrder = 0;
};

// Appends batches in the skeleton's draw order. Consecutive shape slots share one batch.
void BuildSkeletonBatches(const Skeleton& skeleton, const SkeletonDrawSettings& settings, std::vector<DrawBatch>& out);

} // namespace engine
