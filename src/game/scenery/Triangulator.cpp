/*
 * Cuts a polygon into triangles by repeatedly removing a corner whose triangle holds no other
 * corner. Triangulate first uses the sign of Area to order the indices counter-clockwise, since
 * Snip and InsideTriangle rely on that winding. It then works on the index list V alone, leaving
 * the points untouched, so the results refer to the caller's order.
 */
#include "game/scenery/Triangulator.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace Korvan {

using engine::Vector2;

float Triangulator::Area() const {
    const int n = static_cast<int>(m_points.size());
    float a = 0.0f;
    // p trails q by one and starts at the last point, which closes the outline. The unit square
    // (0,0), (1,0), (1,1), (0,1) gives +1.
    for (int p = n - 1, q = 0; q < n; p = q++) a += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
    return a * 0.5f;
}

std::vector<int> Triangulator::Triangulate() const {
    stoppedEarly = false;
    std::vector<int> indices;
    const int n = static_cast<int>(m_points.size());
    if (n < 3) return indices;

    // A point repeated right after itself is one corner; it would block every ear beside it.
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    if (Area() > 0.0f)
        for (int v = 0; v < n; ++v) order.push_back(v);
    else
        for (int v = 0; v < n; ++v) order.push_back((n - 1) - v);
    std::vector<int> V;
    V.reserve(order.size());
    for (int index : order)
        if (V.empty() || !Same(m_points[V.back()], m_points[index])) V.push_back(index);
    while (V.size() > 1 && Same(m_points[V.back()], m_points[V.front()])) V.pop_back();

    int nv = static_cast<int>(V.size());
    // Every corner may be tried twice before one is clipped; failing that, the polygon is not
    // simple and the loop ends instead of spinning.
    int count = 2 * nv;
    // Starting at the last corner makes the first candidate the triple nv-1, 0, 1.
    for (int v = nv - 1; nv > 2;) {
        if ((count--) <= 0) {
            stoppedEarly = true;
            engine::Log::Warning("[Triangulator] the outline of " + std::to_string(n) +
                                 " points is not simple; kept " + std::to_string(indices.size() / 3) + " triangles");
            return indices;
        }
        // After a clip the following corner has slid into slot v, so it becomes the new u; the
        // wraps cover a list that has just become shorter.
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(u, v, w, nv, V)) {
            indices.push_back(V[u]);
            indices.push_back(V[v]);
            indices.push_back(V[w]);
            V.erase(V.begin() + v);
            --nv;
            // A fresh allowance for the smaller polygon, so the limit counts failed tries since
            // the last clip.
            count = 2 * nv;
        }
    }
    // Reversing the whole list also flips each triangle to clockwise. The unit square gives 3,0,1,
    // 1,2,3, which becomes 3,2,1, 1,0,3.
    std::reverse(indices.begin(), indices.end());
    return indices;
}

bool Triangulator::Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
    const Vector2 A = m_points[V[u]];
    const Vector2 B = m_points[V[v]];
    const Vector2 C = m_points[V[w]];
    // Reflex or degenerate corners are no ears (the smallest positive float, denormals included).
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < std::numeric_limits<float>::denorm_min()) return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, m_points[V[p]])) return false;
    }
    return true;
}

bool Triangulator::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    const float aCROSSbp = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
    const float cCROSSap = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
    const float bCROSScp = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
    // Points on an edge count as inside, so a corner that merely touches the candidate triangle
    // blocks it.
    return aCROSSbp >= 0.0f && bCROSScp >= 0.0f && cCROSSap >= 0.0f;
}

} // namespace Korvan
