/*
 * Generates the vertex-coloured meshes of sky, ground and track, and holds the settings of the
 * weather effects. The mesh functions build a new mesh on every call, while each effect is built
 * once, on first use, and shared by reference. The sky's colours are sampled from the day cycle
 * when the disc is built, so later changes to the cycle need a new disc. The flat bands all go
 * through Quad, which appends to the mesh it is given.
 */
#include "game/scene/SceneryArt.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticlePreset.h"
#include "game/scene/SceneArt.h"
#include "game/scenery/DayCycle.h"

namespace Korvan::SceneryArt {
namespace {

using engine::Color;
using engine::Vector3;

// Scales the brightness only; alpha stays as it was, so a shaded edge is no more transparent than
// the rest.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void Quad(engine::Mesh& m, float x0, float y0, float x1, float y1, Color top, Color bottom) {
    // Taken before the insert, so it is the index of the first new corner. With 4 vertices already
    // there, the triangles are 4, 5, 6 and 4, 6, 7, counter-clockwise from the lower left.
    const auto b = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {Vector3{x0, y0, 0}, Vector3{x1, y0, 0}, Vector3{x1, y1, 0}, Vector3{x0, y1, 0}});
    m.colors.insert(m.colors.end(), {bottom, bottom, top, top});
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

} // namespace

std::shared_ptr<const engine::Mesh> SkyDisc(const DayCycle& cycle) {
    // Rings from the middle (below the horizon) out past the view's corners; the share of the
    // zenith colour at each.
    struct Ring {
        float radius, zenith;
    };
    // With the disc's middle at SkyCentreY = -100, its top at radius 102 lies 2 above the rig's
    // centre and is a quarter zenith colour; at radius 158 it lies 58 above and is all zenith. The
    // sun's path at 122 falls between the rings at 102 and 128, at about 60 percent zenith.
    static constexpr Ring rings[] = {{0.0f, 0.0f}, {80.0f, 0.0f}, {102.0f, 0.25f}, {128.0f, 0.7f}, {158.0f, 1.0f}, {230.0f, 1.0f}};
    constexpr int sectors = 72;
    auto mesh = std::make_shared<engine::Mesh>();
    const int ringCount = static_cast<int>(std::size(rings));
    // Runs to sectors inclusive: the last column lies on the first but has t = 1 instead of 0.
    // Without it the closing sector would have to blend from t = 71/72 back to 0, running through
    // the day's colours in reverse.
    for (int s = 0; s <= sectors; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(sectors);
        const float a = t * 2.0f * engine::Mathf::Pi;
        const Color zenith = cycle.skyZenith.Evaluate(t);
        const Color horizon = cycle.skyHorizon.Evaluate(t);
        for (const Ring& r : rings) {
            // Counter-clockwise from the top.
            mesh->vertices.push_back({-std::sin(a) * r.radius, std::cos(a) * r.radius, 0.0f});
            mesh->colors.push_back(Color::Lerp(horizon, zenith, r.zenith));
        }
    }
    for (int s = 0; s < sectors; ++s)
        for (int r = 0; r + 1 < ringCount; ++r) {
            // Vertices are stored column by column, ringCount to a column. For s = 1 and r = 2
            // with 6 rings, i0 is 8 and i1 is 14, giving the triangles 8, 9, 15 and 8, 15, 14. In
            // the innermost ring i0 and i1 are both at the centre, so the second triangle has no
            // area.
            const auto i0 = static_cast<std::uint32_t>(s * ringCount + r);
            const auto i1 = static_cast<std::uint32_t>((s + 1) * ringCount + r);
            mesh->indices.insert(mesh->indices.end(), {i0, i0 + 1, i1 + 1, i0, i1 + 1, i1});
        }
    return mesh;
}

std::shared_ptr<const engine::Mesh> GroundBand(float halfWidth, float top, float depth, Color color) {
    auto mesh = std::make_shared<engine::Mesh>();
    // The lower edge has 55 percent of the colour's brightness and the vertices blend between. For
    // top = 0 and depth = 30 the band reaches down to y = -30.
    Quad(*mesh, -halfWidth, top - depth, halfWidth, top, color, Shade(color, 0.55f));
    return mesh;
}

std::shared_ptr<const engine::Mesh> TrackBed(float halfWidth) {
    auto mesh = std::make_shared<engine::Mesh>();
    const Color gravel = Color::FromBytes(122, 112, 104);
    // The strips overlap at the same z: gravel up to -1.56, sleepers from -1.62, rail from -1.53.
    // That leaves no gaps, and their order puts the rail last, so keep it.
    Quad(*mesh, -halfWidth, -7.0f, halfWidth, -1.56f, Shade(gravel, 0.9f), Shade(gravel, 0.45f));
    // Sleepers' edge, the rail's shadow and the rail.
    Quad(*mesh, -halfWidth, -1.62f, halfWidth, -1.5f, Color::FromBytes(84, 62, 48), Color::FromBytes(70, 52, 40));
    Quad(*mesh, -halfWidth, -1.53f, halfWidth, -1.47f, Color::FromBytes(176, 178, 188), Color::FromBytes(110, 112, 124));
    return mesh;
}

// Without gravity the drops keep their speed, so even the slowest, at 17 for 0.75 seconds, travels
// 12.75 units. At most about 304 live at once (320 a second for 0.95 seconds), under the cap of
// 420.
const engine::ParticlePreset& Rain() {
    static const engine::ParticlePreset preset{
        .duration = 5.0f,
        .looping = true,
        .startLifetimeMin = 0.75f, .startLifetimeMax = 0.95f,
        .startSpeedMin = 17.0f, .startSpeedMax = 21.0f,
        .startSizeMin = 0.018f, .startSizeMax = 0.03f,
        .startColor = Color(0.78f, 0.84f, 0.95f, 0.42f),
        .startColorAlt = Color(0.7f, 0.76f, 0.9f, 0.3f),
        .direction = {-0.22f, -1.0f, 0.0f},
        .spreadDegrees = 2.0f,
        .gravity = {0.0f, 0.0f, 0.0f},
        .emissionRate = 320.0f,
        .endColor = Color(0.78f, 0.84f, 0.95f, 0.3f),
        .maxParticles = 420,
        .sortingOrder = 40,
        .emitBox = {44.0f, 0.0f, 10.0f},
        .velocityStretch = 0.035f,
        .simulateWhenDrawn = true,
    };
    return preset;
}

// Short hops: gravity pulls the drops back within 0.35 seconds. They sort one step above the rain.
const engine::ParticlePreset& RoofDrops() {
    static const engine::ParticlePreset preset{
        .duration = 5.0f,
        .looping = true,
        .startLifetimeMin = 0.18f, .startLifetimeMax = 0.35f,
        .startSpeedMin = 0.8f, .startSpeedMax = 2.0f,
        .startSizeMin = 0.025f, .startSizeMax = 0.05f,
        .startColor = Color(0.85f, 0.9f, 1.0f, 0.7f),
        .startColorAlt = Color(0.85f, 0.9f, 1.0f, 0.7f),
        .spreadDegrees = 55.0f,
        .gravity = {0.0f, -9.0f, 0.0f},
        .emissionRate = 110.0f,
        .endColor = Color(0.85f, 0.9f, 1.0f, 0.0f),
        .maxParticles = 80,
        .sortingOrder = 41,
        .emitBox = {26.0f, 0.0f, 0.6f},
        .simulateWhenDrawn = true,
        .sprite = SceneArt::DropSprite(),
    };
    return preset;
}

// The slight upward gravity keeps embers rising as they drift left. At 26 a second for up to 7
// seconds, some 182 live at once, within the cap of 220.
const engine::ParticlePreset& Embers() {
    static const engine::ParticlePreset preset{
        .duration = 5.0f,
        .looping = true,
        .startLifetimeMin = 4.0f, .startLifetimeMax = 7.0f,
        .startSpeedMin = 0.8f, .startSpeedMax = 2.2f,
        .startSizeMin = 0.04f, .startSizeMax = 0.09f,
        .startColor = Color(1.0f, 0.55f, 0.15f, 1.0f),
        .startColorAlt = Color(1.0f, 0.82f, 0.35f, 1.0f),
        .direction = {-0.35f, 1.0f, 0.0f},
        .spreadDegrees = 25.0f,
        .gravity = {-0.15f, 0.25f, 0.0f},
        .emissionRate = 26.0f,
        .endColor = Color(1.0f, 0.3f, 0.05f, 0.0f),
        .endSizeFactor = 0.4f,
        .maxParticles = 220,
        .sortingOrder = 40,
        .additive = true,
        .emitBox = {34.0f, 0.0f, 8.0f},
        .simulateWhenDrawn = true,
        .sprite = SceneArt::DropSprite(),
    };
    return preset;
}

// Flakes live up to 11 seconds, so 75 a second can build up to 825, close to the cap of 900. A
// higher rate or a longer lifetime needs a higher cap too.
const engine::ParticlePreset& Snow() {
    static const engine::ParticlePreset preset{
        .duration = 5.0f,
        .looping = true,
        .startLifetimeMin = 8.0f, .startLifetimeMax = 11.0f,
        .startSpeedMin = 0.7f, .startSpeedMax = 1.5f,
        .startSizeMin = 0.05f, .startSizeMax = 0.12f,
        .startColor = Color(1.0f, 1.0f, 1.0f, 0.9f),
        .startColorAlt = Color(0.9f, 0.93f, 1.0f, 0.7f),
        .direction = {-0.3f, -1.0f, 0.0f},
        .spreadDegrees = 25.0f,
        .gravity = {0.0f, -0.1f, 0.0f},
        .emissionRate = 75.0f,
        .endColor = Color(1.0f, 1.0f, 1.0f, 0.0f),
        .maxParticles = 900,
        .sortingOrder = 40,
        .emitBox = {40.0f, 0.0f, 12.0f},
        .simulateWhenDrawn = true,
        .sprite = SceneArt::DropSprite(),
    };
    return preset;
}

} // namespace Korvan::SceneryArt
