/*
 * Checks the order in which DrawList hands out batches and the corner layout of its screen
 * rectangles. World batches are sorted on request, farthest first so that nearer ones paint over
 * them, while screen batches stay in the order they were added.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"

namespace engine {
namespace {

// The tag travels in the x of the only vertex, so a batch can be recognised after sorting.
DrawBatch Batch(float depth, int sortingOrder, float tag) {
    DrawBatch b;
    b.depth = depth;
    b.sortingOrder = sortingOrder;
    b.vertices.push_back({{tag, 0, 0}});
    return b;
}

TEST(DrawListTest, WorldBatchesSortByDepthThenOrderThenSubmission) {
    DrawList list;
    // tag: the position each batch must come out at
    list.AddWorld(Batch(0.0f, 0, 3));
    list.AddWorld(Batch(5.0f, 9, 1));
    list.AddWorld(Batch(0.0f, -2, 2));
    list.AddWorld(Batch(0.0f, 0, 4));
    // Depth outranks sorting order: being nearest puts this batch last in spite of its -100.
    list.AddWorld(Batch(-1.0f, -100, 6));
    list.AddWorld(Batch(0.0f, 1, 5));
    list.AddWorld(Batch(5.0f, 0, 0));
    const auto sorted = list.SortedWorld();
    ASSERT_EQ(sorted.size(), 7u);
    for (std::size_t i = 0; i < sorted.size(); ++i)
        EXPECT_EQ(sorted[i]->vertices[0].position.x, static_cast<float>(i)) << "position " << i;
}

TEST(DrawListTest, ScreenRectsKeepTheirOrderAndMapUvTopDown) {
    DrawList list;
    list.AddScreenRect({0, 0}, {10, 20}, Color::Red());
    // The last two arguments are the top-left and bottom-right texture corners, with v growing
    // downwards.
    list.AddScreenRect({5, 5}, {6, 6}, Color::Blue(), nullptr, {0.25f, 0.5f}, {0.75f, 1.0f});
    ASSERT_EQ(list.Screen().size(), 2u);
    EXPECT_EQ(list.Screen()[0].vertices[0].color, Color::Red());
    const auto& second = list.Screen()[1];
    // The bottom-left corner takes the bottom of the texture (largest v).
    EXPECT_EQ(second.vertices[0].position.XY(), Vector2(5, 5));
    EXPECT_EQ(second.vertices[0].uv, Vector2(0.25f, 1.0f));
    // Vertex 2 is the corner opposite vertex 0, so it takes the right edge and the top of the
    // texture.
    EXPECT_EQ(second.vertices[2].uv, Vector2(0.75f, 0.5f));
    EXPECT_EQ(second.indices.size(), 6u);
    list.Clear();
    EXPECT_TRUE(list.Screen().empty());
    EXPECT_TRUE(list.World().empty());
}

} // namespace
} // namespace engine
