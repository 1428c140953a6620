/*
 * Collects a frame's batches in two lists, world and screen, and works out a drawing order for the
 * world list on request. Screen batches are kept as added, and a blur takes its place among them
 * as a batch without vertices, so the order of the calls decides what it covers.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawBatch& DrawList::AddWorld(DrawBatch batch) { return world.emplace_back(std::move(batch)); }

DrawBatch& DrawList::AddScreen(DrawBatch batch) { return screen.emplace_back(std::move(batch)); }

void DrawList::AddScreenBlur(float size) {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(size > 0.0f)) return;
    DrawBatch effect;
    effect.blurSize = size;
    screen.push_back(std::move(effect));
}

void DrawList::AddScreenRect(Vector2 min, Vector2 max, Color color, std::shared_ptr<Texture> texture, Vector2 uvMin,
                             Vector2 uvMax) {
    DrawBatch batch;
    // Screen y grows upwards while v grows downwards, so the top edge takes uvMin.y.
    batch.vertices = {
        {{min.x, min.y, 0}, color, {uvMin.x, uvMax.y}},
        {{max.x, min.y, 0}, color, {uvMax.x, uvMax.y}},
        {{max.x, max.y, 0}, color, {uvMax.x, uvMin.y}},
        {{min.x, max.y, 0}, color, {uvMin.x, uvMin.y}},
    };
    batch.indices = {0, 1, 2, 0, 2, 3};
    batch.texture = std::move(texture);
    screen.push_back(std::move(batch));
}

// The pointers lead into the world list, so adding a world batch or calling Clear can leave them
// dangling.
std::vector<const DrawBatch*> DrawList::SortedWorld() const {
    std::vector<const DrawBatch*> sorted;
    sorted.reserve(world.size());
    for (const DrawBatch& b : world) sorted.push_back(&b);
    // Stable: equal depth and order keep their submission order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const DrawBatch* a, const DrawBatch* b) {
        if (a->depth != b->depth) return a->depth > b->depth;
        return a->sortingOrder < b->sortingOrder;
    });
    return sorted;
}

void DrawList::Clear() {
    world.clear();
    screen.clear();
}

} // namespace engine
