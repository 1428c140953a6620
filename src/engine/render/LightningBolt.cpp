#include "engine/render/LightningBolt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {
// Branches fork only in the first halvings, so a bolt has a handful of forks, not a tree.
constexpr int ForkingGenerations = 3;
constexpr int MaxGenerations = 10;
} // namespace

void LightningBolt::Awake() { random.Seed(randomSeed); }

void LightningBolt::Trigger() {
    from = source ? source->Position() : Vector3{};
    to = destination ? destination->Position() : from;
    length = (to - from).Length();
    struckAt = Time::CurrentTimeExact();
    // One number per strike from the bolt's own stream; the shape follows from it when drawn.
    boltSeed = random.NextUInt();
    built = false;
    ++triggers;
}

float LightningBolt::Intensity() const {
    if (struckAt < 0.0 || duration <= 0.0f) return 0.0f;
    const float age = static_cast<float>(Time::CurrentTimeExact() - struckAt);
    if (age < 0.0f || age >= duration) return 0.0f;
    const float fade = 1.0f - age / duration;
    // Two quick flickers on the way out, as a real stroke restrikes its channel.
    const float flicker = 0.75f + 0.25f * std::cos(age * 70.0f);
    return fade * fade * flicker;
}

const std::vector<LightningBolt::Segment>& LightningBolt::Segments() {
    if (!built) Build();
    return segments;
}

void LightningBolt::Build() {
    built = true;
    segments.clear();
    if (length <= 1e-4f) return;
    RandomStream shape(boltSeed);
    std::swap(shape, random); // Subdivide draws from `random`; the bolt's own stream is kept aside
    Subdivide(from, to, 0, 1.0f);
    std::swap(shape, random);
}

void LightningBolt::Subdivide(Vector3 a, Vector3 b, int generation, float widthScale) {
    const int gens = std::clamp(generations, 0, MaxGenerations);
    if (generation >= gens) {
        segments.push_back({a, b, widthScale});
        return;
    }
    const Vector3 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Sideways in the picture plane.
    const Vector3 normal = len > 1e-6f ? Vector3{-d.y / len, d.x / len, 0.0f} : Vector3{1, 0, 0};
    const Vector3 mid = (a + b) * 0.5f + normal * (random.Range(-1.0f, 1.0f) * chaosFactor * len);
    Subdivide(a, mid, generation + 1, widthScale);
    Subdivide(mid, b, generation + 1, widthScale);
    if (generation < ForkingGenerations && random.Value() < branchChance) {
        // A fork leaves the midpoint roughly along the channel, turned aside.
        const float angle = random.Range(18.0f, 40.0f) * (random.Value() < 0.5f ? -1.0f : 1.0f) * Mathf::Deg2Rad;
        const Vector3 along = b - mid;
        const float c = std::cos(angle), s = std::sin(angle);
        const float reach = random.Range(0.45f, 0.8f);
        const Vector3 end = mid + Vector3{along.x * c - along.y * s, along.x * s + along.y * c, along.z} * reach;
        Subdivide(mid, end, generation + 2, widthScale * 0.5f);
    }
}

void LightningBolt::Submit(DrawList& list, const Camera& /*camera*/) {
    const float intensity = Intensity();
    if (intensity <= 0.0f || length <= 1e-4f) return;
    const std::vector<Segment>& parts = Segments();
    if (parts.empty()) return;

    DrawBatch glow;
    DrawBatch core;
    glow.vertices.reserve(parts.size() * 4);
    core.vertices.reserve(parts.size() * 4);
    auto strip = [](DrawBatch& batch, const Segment& s, float halfWidth, Color color) {
        const Vector3 d = s.b - s.a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= 1e-6f) return;
        // Each strip overshoots its ends by half its width, so the joints stay closed.
        const Vector3 along{d.x / len * halfWidth, d.y / len * halfWidth, 0.0f};
        const Vector3 side{-along.y, along.x, 0.0f};
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        const Color edge = color.WithAlpha(0.0f);
        batch.vertices.push_back({s.a - along - side, edge, {0, 1}});
        batch.vertices.push_back({s.a - along, color, {0, 1}});
        batch.vertices.push_back({s.a - along + side, edge, {0, 1}});
        batch.vertices.push_back({s.b + along - side, edge, {0, 1}});
        batch.vertices.push_back({s.b + along, color, {0, 1}});
        batch.vertices.push_back({s.b + along + side, edge, {0, 1}});
        // Two quads that are bright along the middle and fade to nothing at the sides.
        for (std::uint32_t k : {0u, 3u, 4u, 0u, 4u, 1u, 1u, 4u, 5u, 1u, 5u, 2u}) batch.indices.push_back(base + k);
    };
    const Color glowTint = glowColor.WithAlpha(glowColor.a * intensity);
    const Color coreTint = coreColor.WithAlpha(coreColor.a * std::min(1.0f, intensity * 1.6f));
    for (const Segment& s : parts) {
        strip(glow, s, width * glowWidth * 0.5f * s.widthScale, glowTint);
        strip(core, s, width * 0.5f * s.widthScale, coreTint);
    }
    const float depth = std::max(from.z, to.z);
    for (DrawBatch* b : {&glow, &core}) {
        b->depth = depth;
        b->sortingOrder = sortingOrder;
        b->additive = true;
    }
    core.sortingOrder = sortingOrder + 1;
    list.AddWorld(std::move(glow));
    list.AddWorld(std::move(core));

    if (flashColor.a > 0.0f) {
        // The flash is short: strongest at the strike, gone by half the bolt's life.
        const float flash = std::max(0.0f, intensity * 2.0f - 1.0f);
        if (flash > 0.0f) {
            DrawBatch f;
            const Color c = flashColor.WithAlpha(flashColor.a * flash);
            const Vector2 size = list.view.screenSize;
            f.vertices = {{{0, 0, 0}, c, {0, 0}}, {{size.x, 0, 0}, c, {0, 0}}, {{size.x, size.y, 0}, c, {0, 0}},
                          {{0, size.y, 0}, c, {0, 0}}};
            f.indices = {0, 1, 2, 0, 2, 3};
            f.additive = true;
            list.AddScreen(std::move(f));
        }
    }
}

} // namespace engine
