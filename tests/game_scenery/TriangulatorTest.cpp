// Ear clipping: convex, concave and degenerate outlines, and the generated mountain outline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "game/scenery/MountainGenerator.h"
#include "game/scenery/SceneryRandom.h"
#include "game/scenery/Triangulator.h"

namespace {

using engine::Vector2;
using Korvan::Triangulator;

float TriangleArea(const std::vector<Vector2>& p, const std::vector<int>& idx) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector2 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

std::vector<Vector2> Reversed(std::vector<Vector2> p) { return {p.rbegin(), p.rend()}; }

struct Outline {
    const char* name;
    std::vector<Vector2> points;
    std::size_t triangles; // expected count
    float area;            // covered by the triangles
    bool stopsEarly;
};

TEST(TriangulatorTest, OutlinesOfEveryKindEndWithTheirAreaCovered) {
    engine::Log::SetConsoleEnabled(false);
    const std::vector<Outline> outlines = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, 1.0f, false},
        {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4, 3.0f, false},
        {"arrow", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, 2, 6.0f, false},
        {"repeated points", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 2, 4.0f, false},
        // Corners on a straight edge are no ears, but their neighbours' are.
        {"collinear run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}, 4, 3.0f, false},
        {"three in a line", {{0, 0}, {1, 1}, {2, 2}}, 0, 0.0f, true},
        {"two points", {{0, 0}, {1, 1}}, 0, 0.0f, false},
        // Self-touching: two squares meeting at a corner; it ends, whatever it made.
        {"bow tie", {{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 99, -1.0f, true},
    };
    for (const Outline& o : outlines) {
        for (bool reverse : {false, true}) {
            const std::vector<Vector2> points = reverse ? Reversed(o.points) : o.points;
            Triangulator triangulator(points);
            const std::vector<int> indices = triangulator.Triangulate();
            ASSERT_EQ(indices.size() % 3, 0u) << o.name;
            for (int i : indices) ASSERT_LT(static_cast<std::size_t>(i), points.size()) << o.name;
            if (o.triangles != 99) {
                EXPECT_EQ(indices.size() / 3, o.triangles) << o.name << (reverse ? " reversed" : "");
            }
            if (o.area >= 0.0f) {
                EXPECT_NEAR(TriangleArea(points, indices), o.area, 1e-4f) << o.name;
            }
            EXPECT_EQ(triangulator.StoppedEarly(), o.stopsEarly) << o.name;
        }
    }
    engine::Log::SetConsoleEnabled(true);
}

TEST(TriangulatorTest, ASquareGivesTheSameTrianglesInEitherWinding) {
    const std::vector<Vector2> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<int> a = Triangulator(ccw).Triangulate();
    // Clockwise: the same points in the other order give the same triangles, named by the
    // reversed input's indices.
    const std::vector<Vector2> cw = Reversed(ccw);
    const std::vector<int> b = Triangulator(cw).Triangulate();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(ccw[a[i]], cw[b[i]]);
}

TEST(TriangulatorTest, GeneratedMountainsAreOneSimpleOutlineFullyCovered) {
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        Korvan::SceneryRandom::Seed(seed);
        Korvan::MountainGenerator generator;
        generator.numberOfHills = 12;
        generator.scale = 2.0f;
        generator.GenerateOutline();
        const std::vector<Vector2>& outline = generator.vertices2D;
        Triangulator triangulator(outline);
        const std::vector<int> indices = triangulator.Triangulate();
        EXPECT_FALSE(triangulator.StoppedEarly()) << seed;
        EXPECT_NEAR(TriangleArea(outline, indices), std::fabs(triangulator.Area()), std::fabs(triangulator.Area()) * 1e-4f)
            << seed;
        // Each peak's height is kept under its truncated x; the first hill of a shared x wins.
        EXPECT_EQ(generator.heightList.at(0), 0.0f);
        EXPECT_GE(generator.heightList.size(), 2u);
        EXPECT_EQ(outline.front(), Vector2(0.0f, -200.0f));
        EXPECT_EQ(outline.back().y, -200.0f);
    }
}

} // namespace
