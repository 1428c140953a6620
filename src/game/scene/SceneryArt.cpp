#include "game/scene/SceneryArt.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "game/scene/SceneArt.h"
#include "game/scenery/DayCycle.h"

namespace Korvan::SceneryArt {
namespace {

using engine::Color;
using engine::Vector3;

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void Quad(engine::Mesh& m, float x0, float y0, float x1, float y1, Color top, Color bottom) {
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
    static constexpr Ring rings[] = {{0.0f, 0.0f}, {80.0f, 0.0f}, {102.0f, 0.25f}, {128.0f, 0.7f}, {158.0f, 1.0f}, {230.0f, 1.0f}};
    constexpr int sectors = 72;
    auto mesh = std::make_shared<engine::Mesh>();
    const int ringCount = static_cast<int>(std::size(rings));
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
            const auto i0 = static_cast<std::uint32_t>(s * ringCount + r);
            const auto i1 = static_cast<std::uint32_t>((s + 1) * ringCount + r);
            mesh->indices.insert(mesh->indices.end(), {i0, i0 + 1, i1 + 1, i0, i1 + 1, i1});
        }
    return mesh;
}

std::shared_ptr<const engine::Mesh> GroundBand(float halfWidth, float top, float depth, Color color) {
    auto mesh = std::make_shared<engine::Mesh>();
    Quad(*mesh, -halfWidth, top - depth, halfWidth, top, color, Shade(color, 0.55f));
    return mesh;
}

std::shared_ptr<const engine::Mesh> TrackBed(float halfWidth) {
    auto mesh = std::make_shared<engine::Mesh>();
    const Color gravel = Color::FromBytes(122, 112, 104);
    Quad(*mesh, -halfWidth, -7.0f, halfWidth, -1.56f, Shade(gravel, 0.9f), Shade(gravel, 0.45f));
    // Sleepers' edge, the rail's shadow and the rail.
    Quad(*mesh, -halfWidth, -1.62f, halfWidth, -1.5f, Color::FromBytes(84, 62, 48), Color::FromBytes(70, 52, 40));
    Quad(*mesh, -halfWidth, -1.53f, halfWidth, -1.47f, Color::FromBytes(176, 178, 188), Color::FromBytes(110, 112, 124));
    return mesh;
}

void Rain(engine::ParticleSystem& s) {
    s.looping = true;
    s.duration = 5.0f;
    s.emissionRate = 320.0f;
    s.emitBox = {44.0f, 0.0f, 10.0f};
    s.direction = {-0.22f, -1.0f, 0.0f};
    s.spreadDegrees = 2.0f;
    s.startSpeedMin = 17.0f;
    s.startSpeedMax = 21.0f;
    s.gravity = {0.0f, 0.0f, 0.0f};
    s.startLifetimeMin = 0.75f;
    s.startLifetimeMax = 0.95f;
    s.startSizeMin = 0.018f;
    s.startSizeMax = 0.03f;
    s.velocityStretch = 0.035f;
    s.startColor = Color(0.78f, 0.84f, 0.95f, 0.42f);
    s.startColorAlt = Color(0.7f, 0.76f, 0.9f, 0.3f);
    s.endColor = Color(0.78f, 0.84f, 0.95f, 0.3f);
    s.maxParticles = 420;
    s.sortingOrder = 40;
    s.simulateWhenDrawn = true;
}

void RoofDrops(engine::ParticleSystem& s) {
    s.looping = true;
    s.duration = 5.0f;
    s.emissionRate = 110.0f;
    s.emitBox = {26.0f, 0.0f, 0.6f};
    s.direction = {0.0f, 1.0f, 0.0f};
    s.spreadDegrees = 55.0f;
    s.startSpeedMin = 0.8f;
    s.startSpeedMax = 2.0f;
    s.gravity = {0.0f, -9.0f, 0.0f};
    s.startLifetimeMin = 0.18f;
    s.startLifetimeMax = 0.35f;
    s.startSizeMin = 0.025f;
    s.startSizeMax = 0.05f;
    s.startColor = Color(0.85f, 0.9f, 1.0f, 0.7f);
    s.startColorAlt = s.startColor;
    s.endColor = Color(0.85f, 0.9f, 1.0f, 0.0f);
    s.maxParticles = 80;
    s.sortingOrder = 41;
    s.sprite = SceneArt::DropSprite();
    s.simulateWhenDrawn = true;
}

void Embers(engine::ParticleSystem& s) {
    s.looping = true;
    s.duration = 5.0f;
    s.emissionRate = 26.0f;
    s.emitBox = {34.0f, 0.0f, 8.0f};
    s.direction = {-0.35f, 1.0f, 0.0f};
    s.spreadDegrees = 25.0f;
    s.startSpeedMin = 0.8f;
    s.startSpeedMax = 2.2f;
    s.gravity = {-0.15f, 0.25f, 0.0f};
    s.startLifetimeMin = 4.0f;
    s.startLifetimeMax = 7.0f;
    s.startSizeMin = 0.04f;
    s.startSizeMax = 0.09f;
    s.endSizeFactor = 0.4f;
    s.startColor = Color(1.0f, 0.55f, 0.15f, 1.0f);
    s.startColorAlt = Color(1.0f, 0.82f, 0.35f, 1.0f);
    s.endColor = Color(1.0f, 0.3f, 0.05f, 0.0f);
    s.additive = true;
    s.maxParticles = 220;
    s.sortingOrder = 40;
    s.sprite = SceneArt::DropSprite();
    s.simulateWhenDrawn = true;
}

void Snow(engine::ParticleSystem& s) {
    s.looping = true;
    s.duration = 5.0f;
    s.emissionRate = 75.0f;
    s.emitBox = {40.0f, 0.0f, 12.0f};
    s.direction = {-0.3f, -1.0f, 0.0f};
    s.spreadDegrees = 25.0f;
    s.startSpeedMin = 0.7f;
    s.startSpeedMax = 1.5f;
    s.gravity = {0.0f, -0.1f, 0.0f};
    s.startLifetimeMin = 8.0f;
    s.startLifetimeMax = 11.0f;
    s.startSizeMin = 0.05f;
    s.startSizeMax = 0.12f;
    s.startColor = Color(1.0f, 1.0f, 1.0f, 0.9f);
    s.startColorAlt = Color(0.9f, 0.93f, 1.0f, 0.7f);
    s.endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
    s.maxParticles = 900;
    s.sortingOrder = 40;
    s.sprite = SceneArt::DropSprite();
    s.simulateWhenDrawn = true;
}

} // namespace Korvan::SceneryArt
