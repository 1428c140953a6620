#include "game/scene/SceneArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VectorPicture.h"

namespace Korvan::SceneArt {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

class MeshBuilder {
public:
    void Quad(Vector2 min, Vector2 max, Color top, Color bottom, float z = 0.0f) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {Vector3{min.x, min.y, z}, Vector3{max.x, min.y, z},
                                                     Vector3{max.x, max.y, z}, Vector3{min.x, max.y, z}});
        mesh->colors.insert(mesh->colors.end(), {bottom, bottom, top, top});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Quad(Vector2 min, Vector2 max, Color color, float z = 0.0f) { Quad(min, max, color, color, z); }
    // A column from (x0, base) to (x1, base) up to heights h0 and h1.
    void Column(float x0, float x1, float base, float h0, float h1, Color top, Color bottom) {
        const auto b = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(),
                              {Vector3{x0, base, 0}, Vector3{x1, base, 0}, Vector3{x1, base + h1, 0}, Vector3{x0, base + h0, 0}});
        mesh->colors.insert(mesh->colors.end(), {bottom, bottom, top, top});
        mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {Vector3{a.x, a.y, 0}, Vector3{b.x, b.y, 0}, Vector3{c.x, c.y, 0}});
        mesh->colors.insert(mesh->colors.end(), {color, color, color});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    }
    void Disc(Vector2 centre, float radius, Color color, int segments = 12) {
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({centre.x, centre.y, 0});
        mesh->colors.push_back(color);
        for (int i = 0; i < segments; ++i) {
            const float a = engine::Mathf::Pi * 2.0f * static_cast<float>(i) / static_cast<float>(segments);
            mesh->vertices.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius, 0});
            mesh->colors.push_back(color);
        }
        for (int i = 0; i < segments; ++i)
            mesh->indices.insert(mesh->indices.end(),
                                 {base, base + 1 + static_cast<std::uint32_t>(i),
                                  base + 1 + static_cast<std::uint32_t>((i + 1) % segments)});
    }
    std::shared_ptr<const Mesh> Done() { return std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

} // namespace

std::shared_ptr<const Mesh> GradientQuad(Vector2 min, Vector2 max, Color top, Color bottom) {
    MeshBuilder b;
    b.Quad(min, max, top, bottom);
    return b.Done();
}

std::shared_ptr<const Mesh> Ridge(float period, int copies, float baseY, float minHeight, float maxHeight, float step,
                                  Color top, Color bottom, unsigned seed) {
    engine::RandomStream random(seed);
    const int points = std::max(2, static_cast<int>(period / step));
    std::vector<float> heights(static_cast<std::size_t>(points));
    // Smoothed noise with a few sharper peaks, so the ridge reads as mountains.
    float h = random.Range(minHeight, maxHeight);
    for (int i = 0; i < points; ++i) {
        h += random.Range(-1.0f, 1.0f) * (maxHeight - minHeight) * 0.35f;
        h = engine::Mathf::Clamp(h, minHeight, maxHeight);
        heights[static_cast<std::size_t>(i)] = h;
    }
    // The last point meets the first, so copies join without a seam.
    MeshBuilder b;
    const float start = -period * static_cast<float>(copies) * 0.5f;
    const float dx = period / static_cast<float>(points);
    for (int c = 0; c < copies; ++c)
        for (int i = 0; i < points; ++i) {
            const float x0 = start + period * static_cast<float>(c) + dx * static_cast<float>(i);
            const float h0 = heights[static_cast<std::size_t>(i)];
            const float h1 = heights[static_cast<std::size_t>((i + 1) % points)];
            b.Column(x0, x0 + dx, baseY, h0, h1, top, bottom);
        }
    return b.Done();
}

std::shared_ptr<const Mesh> TreeLine(float period, int copies, float baseY, Color color, unsigned seed) {
    engine::RandomStream random(seed);
    struct Tree {
        float x, height, width;
        bool pole;
    };
    std::vector<Tree> trees;
    for (float x = 0.0f; x < period - 1.0f;) {
        const bool pole = random.Value() < 0.18f;
        trees.push_back({x, pole ? random.Range(3.2f, 3.8f) : random.Range(1.6f, 3.4f), random.Range(0.7f, 1.3f), pole});
        x += random.Range(0.9f, 2.6f);
    }
    MeshBuilder b;
    const float start = -period * static_cast<float>(copies) * 0.5f;
    b.Quad({start, baseY - 4.0f}, {start + period * static_cast<float>(copies), baseY + 0.25f}, color);
    for (int c = 0; c < copies; ++c)
        for (const Tree& t : trees) {
            const float x = start + period * static_cast<float>(c) + t.x;
            if (t.pole) {
                b.Quad({x - 0.05f, baseY}, {x + 0.05f, baseY + t.height}, color);
                b.Quad({x - 0.4f, baseY + t.height - 0.35f}, {x + 0.4f, baseY + t.height - 0.27f}, color);
                continue;
            }
            // A pine: three stacked triangles on a trunk.
            b.Quad({x - 0.07f, baseY}, {x + 0.07f, baseY + t.height * 0.3f}, color);
            for (int tier = 0; tier < 3; ++tier) {
                const float y0 = baseY + t.height * (0.2f + 0.24f * static_cast<float>(tier));
                const float w = t.width * (1.0f - 0.22f * static_cast<float>(tier));
                b.Triangle({x - w * 0.5f, y0}, {x + w * 0.5f, y0}, {x, y0 + t.height * 0.42f}, color);
            }
        }
    return b.Done();
}

std::shared_ptr<const Mesh> Wagon(float length, unsigned seed) {
    engine::RandomStream random(seed);
    MeshBuilder b;
    const float half = length * 0.5f;
    // Undercarriage and wheels.
    b.Quad({-half + 0.3f, -1.3f}, {half - 0.3f, -1.05f}, Ink);
    for (float wx : {-half + 0.55f, -half + 0.95f, half - 0.95f, half - 0.55f}) {
        b.Disc({wx, -1.3f}, 0.17f, Darker(WagonRoof, 0.45f));
        b.Disc({wx, -1.3f}, 0.06f, Ink, 8);
    }
    // Body with a darker skirt and a light rim under the roof edge.
    b.Quad({-half, -1.08f}, {half, -0.1f}, WagonBody, Darker(WagonBody, 0.7f));
    b.Quad({-half, -1.08f}, {half, -0.96f}, Darker(WagonBody, 0.55f));
    b.Quad({-half - 0.04f, -0.12f}, {half + 0.04f, 0.0f}, WagonRoof, Darker(WagonRoof, 0.8f));
    b.Quad({-half + 0.1f, -0.28f}, {half - 0.1f, -0.24f}, Darker(WagonRoof, 0.9f));
    // Five windows, some dark.
    for (int i = 0; i < 5; ++i) {
        const float cx = -half + length * (static_cast<float>(i) + 0.5f) / 5.0f;
        const bool lit = random.Value() > 0.3f;
        const Color glass = lit ? WindowLight : Darker(WagonBody, 0.45f);
        b.Quad({cx - 0.2f, -0.74f}, {cx + 0.2f, -0.4f}, Darker(WagonBody, 0.5f));
        b.Quad({cx - 0.16f, -0.7f}, {cx + 0.16f, -0.44f}, glass, lit ? Darker(WindowLight, 0.8f) : glass);
    }
    return b.Done();
}

std::shared_ptr<const Mesh> TrackBed(float width) {
    MeshBuilder b;
    b.Quad({-width * 0.5f, -6.0f}, {width * 0.5f, -1.42f}, Darker(NearTrees, 1.2f), Darker(NearTrees, 0.6f));
    b.Quad({-width * 0.5f, -1.5f}, {width * 0.5f, -1.44f}, Color::FromBytes(92, 88, 110));
    return b.Done();
}

std::shared_ptr<const engine::Sprite> MoonSprite() {
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 160, "height": 160, "pixelsPerUnit": 40,
        "shapes": [
            {"type": "circle", "center": [80, 80], "radius": 78, "fill": "#F6E9C81A"},
            {"type": "circle", "center": [80, 80], "radius": 66, "fill": "#F6E9C82A"},
            {"type": "circle", "center": [80, 80], "radius": 52, "fill": "#F4E8CC"},
            {"type": "circle", "center": [62, 66], "radius": 11, "fill": "#E2D3B0"},
            {"type": "circle", "center": [96, 98], "radius": 15, "fill": "#E4D6B4"},
            {"type": "circle", "center": [98, 60], "radius": 6, "fill": "#E2D3B0"}
        ]})",
                                                               "moon");
    return sprite;
}

std::shared_ptr<const engine::Sprite> StarSprite() {
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 16, "height": 16, "pixelsPerUnit": 30,
        "shapes": [
            {"type": "circle", "center": [8, 8], "radius": 7.5, "fill": "#FFFFFF30"},
            {"type": "circle", "center": [8, 8], "radius": 3.2, "fill": "#FFFFFF"}
        ]})",
                                                               "star");
    return sprite;
}

std::shared_ptr<const engine::Sprite> TapRippleSprite() {
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 128, "height": 128,
        "shapes": [
            {"type": "circle", "center": [64, 64], "radius": 58, "stroke": "#FFFFFF55", "strokeWidth": 6},
            {"type": "circle", "center": [64, 64], "radius": 40, "stroke": "#FFFFFFAA", "strokeWidth": 7},
            {"type": "circle", "center": [64, 64], "radius": 20, "fill": "#FFFFFF"}
        ]})",
                                                               "tapRipple");
    return sprite;
}

std::shared_ptr<const engine::Sprite> DropSprite() {
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 24, "height": 24,
        "shapes": [{"type": "circle", "center": [12, 12], "radius": 11, "fill": "#FFFFFF"}]})",
                                                               "drop");
    return sprite;
}

void BloodSpray(engine::ParticleSystem& s) {
    s.sprite = DropSprite();
    s.duration = 0.35f;
    s.looping = false;
    s.emissionRate = 170.0f;
    s.startSpeedMin = 2.5f;
    s.startSpeedMax = 6.5f;
    s.spreadDegrees = 32.0f;
    s.direction = {0.0f, 1.0f, 0.0f};
    s.gravity = {0.0f, -15.0f, 0.0f};
    s.startLifetimeMin = 0.35f;
    s.startLifetimeMax = 0.8f;
    s.startSizeMin = 0.05f;
    s.startSizeMax = 0.11f;
    s.endSizeFactor = 0.5f;
    s.endColor = Color(0.22f, 0.0f, 0.0f, 0.0f);
    s.maxParticles = 120;
    s.sortingOrder = 20;
}

void BloodBurst(engine::ParticleSystem& s) {
    s.sprite = DropSprite();
    s.duration = 0.2f;
    s.looping = false;
    s.bursts = {{0.0f, 36}};
    s.startSpeedMin = 3.0f;
    s.startSpeedMax = 8.5f;
    s.spreadDegrees = 75.0f;
    s.direction = {0.0f, 1.0f, 0.0f};
    s.gravity = {0.0f, -17.0f, 0.0f};
    s.startLifetimeMin = 0.3f;
    s.startLifetimeMax = 0.7f;
    s.startSizeMin = 0.04f;
    s.startSizeMax = 0.1f;
    s.endSizeFactor = 0.4f;
    s.endColor = Color(0.22f, 0.0f, 0.0f, 0.0f);
    s.maxParticles = 80;
    s.sortingOrder = 21;
}

void FatalityBlood(engine::ParticleSystem& s) {
    s.sprite = DropSprite();
    s.duration = 0.9f;
    s.looping = false;
    s.emissionRate = 90.0f;
    s.bursts = {{0.0f, 24}};
    s.startSpeedMin = 1.5f;
    s.startSpeedMax = 5.0f;
    s.spreadDegrees = 45.0f;
    s.gravity = {0.0f, -12.0f, 0.0f};
    s.startLifetimeMin = 0.4f;
    s.startLifetimeMax = 0.9f;
    s.startSizeMin = 0.04f;
    s.startSizeMax = 0.1f;
    s.endSizeFactor = 0.5f;
    s.endColor = Color(0.22f, 0.0f, 0.0f, 0.0f);
    s.maxParticles = 120;
    s.sortingOrder = 21;
}

} // namespace Korvan::SceneArt
