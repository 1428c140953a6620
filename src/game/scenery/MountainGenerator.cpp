/*
 * Builds a random mountain outline and its mesh once, then eases the layer's height as the camera
 * moves. GenerateOutline lays hills end to end and calls AddBumps for the spikes on both slopes;
 * Start triangulates the result, colours it and lowers the layer by a peak's height. LateUpdate
 * looks up the camera's position in heightList, which GenerateOutline filled.
 */
#include "game/scenery/MountainGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/SceneryRandom.h"
#include "game/scenery/Triangulator.h"

namespace Korvan {
namespace {

using Random = SceneryRandom;
using engine::Vector2;

int Trunc(float x) { return static_cast<int>(x); }

// Indices 1 .. segments - 2, less all but Trunc(keep) of them removed at random; ascending.
std::vector<int> BumpIndices(int segments) {
    // With 9 segments and a keep of 4.2, three of the candidates 1 to 7 go and four stay. Fewer
    // than three segments give no candidates.
    const float keep = Random::Range(0.0f, static_cast<float>(segments) / 1.5f);
    std::vector<int> candidates;
    for (int k = 1; k <= segments - 2; ++k) candidates.push_back(k);
    int remove = segments - 2 - Trunc(keep);
    while (remove-- > 0 && !candidates.empty())
        candidates.erase(candidates.begin() + Random::Range(0, static_cast<int>(candidates.size())));
    return candidates;
}

} // namespace

// Appends three points per spike, left to right, so the caller must have added the slope's start
// already and adds its end afterwards.
void MountainGenerator::AddBumps(Vector2 from, Vector2 step, int segments) {
    const std::vector<int> bumps = BumpIndices(segments);
    const float half = 0.5f * scale;
    for (std::size_t i = 0; i < bumps.size(); ++i) {
        const int k = bumps[i];
        const float q = Random::Range(0.3f * scale, half);
        const float h = Random::Range(1.5f * scale, 3.0f * scale);
        // A spike's feet reach up to a whole step either way, so two spikes on neighbouring
        // steps would cross and the outline would stop being simple (leaving holes in the
        // mesh). Beside a neighbour the feet are kept to under half of the gap.
        float spread = q / half;
        // The first and last spikes measure to the slope's ends instead. Spikes at 3 and 4 get at
        // most 0.45 each, 0.9 of the single step between them.
        const int gapLeft = i > 0 ? k - bumps[i - 1] : k;
        const int gapRight = i + 1 < bumps.size() ? bumps[i + 1] - k : segments - k;
        spread = std::min({spread, 0.45f * static_cast<float>(gapLeft), 0.45f * static_cast<float>(gapRight)});
        const Vector2 base{from.x + step.x * static_cast<float>(k), from.y + step.y * static_cast<float>(k)};
        const Vector2 d{step.x * spread, step.y * spread};
        vertices2D.push_back({base.x - d.x, base.y - d.y});
        vertices2D.push_back({base.x, base.y + h});
        vertices2D.push_back({base.x + d.x, base.y + d.y});
    }
}

void MountainGenerator::GenerateOutline() {
    vertices2D.clear();
    heightList.clear();
    lastYTarget = 0.0f;
    vertices2D.push_back({0.0f, -200.0f});
    vertices2D.push_back({0.0f, 0.0f});
    heightList[0] = 0.0f;
    for (int hill = 0; hill < numberOfHills; ++hill) {
        const Vector2 last = vertices2D.back();
        const float a = last.x, b = last.y;
        const float rise = Random::Range(3.0f, 10.0f) * scale;
        const float run = Random::Range(6.0f, 12.0f);
        // At scale 1 this keeps the hill's end at least 0.1 under its peak, so the downhill side
        // has a width.
        const float dy = Random::Range(rise - 0.1f, 0.1f - rise);
        const float peakX = a + run * scale;
        const float peakY = b + rise;
        // Both sides are equally steep: with scale 1, rise 5, run 8 and dy 1, the fall of 4 takes
        // 6.4 units.
        const float endX = peakX + (run * scale / rise) * (rise - dy);
        const float endY = b + dy;

        const int n = Trunc(run);
        AddBumps({a, b}, {(peakX - a) / static_cast<float>(n), rise / static_cast<float>(n)}, n);
        vertices2D.push_back({peakX, peakY});
        // A very short fall truncates to 0 steps, and the test avoids dividing by it; n is at
        // least 6.
        const int m = Trunc((endX - peakX) / scale);
        if (m > 0)
            AddBumps({peakX, peakY}, {(endX - peakX) / static_cast<float>(m), (endY - peakY) / static_cast<float>(m)}, m);
        vertices2D.push_back({endX, endY});

        const int key = Trunc(peakX);
        if (!heightList.count(key)) heightList[key] = peakY;
        // Zero also means not found yet, so the first peak at x 30 or beyond is taken; a shorter
        // range leaves it at 0.
        if (key >= 30 && lastYTarget == 0.0f) lastYTarget = peakY;
    }
    vertices2D.push_back({vertices2D.back().x, -200.0f});
}

void MountainGenerator::Start() {
    yOffset = Object().LocalPosition().y;
    // Checked before generating, since the outline divides by scale.
    if (scale <= 0.0f || !std::isfinite(scale)) {
        engine::Log::Warning("[Mountains] scale " + std::to_string(scale) + " is not positive; using 1");
        scale = 1.0f;
    }
    GenerateOutline();

    const std::vector<int> triangles = Triangulator(vertices2D).Triangulate();
    auto built = std::make_shared<engine::Mesh>();
    built->vertices.reserve(vertices2D.size());
    built->colors.reserve(vertices2D.size());
    // Triangle indices point into vertices2D, so the mesh keeps its order.
    for (const Vector2& p : vertices2D) {
        built->vertices.push_back({p.x, p.y, 0.0f});
        // At a depth of 30, y -15 is shaded halfway and anything at or above 0 not at all.
        const float shade = engine::Mathf::Clamp01(-p.y / std::max(material.shadeDepth, 1e-3f));
        built->colors.push_back(engine::Color::Lerp(material.color, material.baseColor, shade));
    }
    built->indices.assign(triangles.begin(), triangles.end());
    mesh = built;

    meshRenderer = Object().GetComponent<engine::MeshRenderer>();
    if (!meshRenderer) meshRenderer = Object().AddComponent<engine::MeshRenderer>();
    meshRenderer->mesh = mesh;
    meshRenderer->sortingOrder = material.sortingOrder;
    meshRenderer->lit = material.lit;

    engine::Vector3 p = Object().LocalPosition();
    p.y = yOffset - lastYTarget;
    Object().SetLocalPosition(p);
    // While generating, lastYTarget holds a peak's height; from here on it is the y the layer
    // eases to. Left as a height, the layer would glide off to that height until the camera
    // first passes a peak.
    lastYTarget = p.y;
}

void MountainGenerator::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main;
    if (!camera) return;
    const int key = Trunc(camera->Object().Position().x - Object().Position().x);
    // Between peaks the lookup misses and the last target stands.
    if (auto it = heightList.find(key); it != heightList.end()) lastYTarget = yOffset - it->second;
    engine::Vector3 p = Object().LocalPosition();
    // A 0.02 second frame closes a thousandth of the gap.
    p.y += (lastYTarget - p.y) * engine::Mathf::Clamp01(engine::Time::DeltaTime() / 20.0f);
    Object().SetLocalPosition(p);
}

} // namespace Korvan
