#pragma once
// Ear clipping of a simple polygon into triangles. The points may come in either winding; the
// result lists three indices into them per triangle. A point repeated right after itself counts
// once. An outline that is not simple (repeated
// points, collinear runs, a self-touching edge) ends with the triangles found so far and a
// warning, after at most a bounded number of tries per removed corner.
#include <vector>

#include "engine/math/Vector2.h"

namespace Korvan {

class Triangulator {
public:
    explicit Triangulator(std::vector<engine::Vector2> points) : m_points(std::move(points)) {}

    std::vector<int> Triangulate() const;
    // Signed area: positive for counter-clockwise points.
    float Area() const;
    // Whether the last Triangulate had to stop early because the outline was not simple.
    bool StoppedEarly() const { return stoppedEarly; }

private:
    bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
    static bool Same(engine::Vector2 a, engine::Vector2 b);
    static bool InsideTriangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 p);

    std::vector<engine::Vector2> m_points;
    mutable bool stoppedEarly = false;
};

} // namespace Korvan
