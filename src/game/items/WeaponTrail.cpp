/*
 * Draws a fading ribbon behind a moving object. While emitting, each LateUpdate stores the world
 * positions of two local points; older samples age out, and Submit joins the remaining ones into a
 * strip of quads. StartTrail switches the object on, and it goes inactive again when the fade that
 * StopSmoothly starts has ended.
 */
#include "game/items/WeaponTrail.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace Korvan {

void WeaponTrail::Init() {
    samples.clear();
    opacity = 1.0f;
    fadeRate = 0.0f;
}

void WeaponTrail::StartTrail() {
    Init();
    emitting = true;
    Object().SetActive(true);
}

void WeaponTrail::StopSmoothly(float fadeSeconds) {
    emitting = false;
    if (fadeSeconds <= 0.0f) {
        Init();
        Object().SetActive(false);
        return;
    }
    // The rate is taken from the current opacity: 1.0 over 0.25 seconds gives 4 a second, and
    // another call in mid-fade spreads what is left over the new time.
    fadeRate = opacity / fadeSeconds;
}

void WeaponTrail::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    // Ageing goes before adding, so a new sample is first drawn at age 0, at full brightness.
    for (Sample& sample : samples) sample.age += dt;
    samples.erase(std::remove_if(samples.begin(), samples.end(), [this](const Sample& s) { return s.age >= lifetime; }),
                  samples.end());
    if (emitting) {
        const engine::Matrix4 toWorld = Object().LocalToWorld();
        samples.push_back({toWorld.MultiplyPoint({startPoint.x, startPoint.y, 0.0f}),
                           toWorld.MultiplyPoint({endPoint.x, endPoint.y, 0.0f}), 0.0f});
        if (static_cast<int>(samples.size()) > maxSamples) samples.erase(samples.begin());
    } else if (fadeRate > 0.0f) {
        opacity = std::max(0.0f, opacity - fadeRate * dt);
        if (opacity <= 0.0f) {
            Init();
            Object().SetActive(false);
        }
    }
}

void WeaponTrail::Submit(engine::DrawList& list, const engine::Camera& /*camera*/) {
    if (samples.size() < 2 || opacity <= 0.0f) return;
    engine::DrawBatch batch;
    batch.additive = true;
    batch.sortingOrder = sortingOrder;
    batch.depth = samples.back().start.z;
    batch.vertices.reserve(samples.size() * 2);
    for (const Sample& sample : samples) {
        // Newest samples are brightest; the tip of the ribbon (the start point) more than its base.
        const float freshness = 1.0f - sample.age / lifetime;
        const float a = color.a * opacity * freshness * freshness;
        batch.vertices.push_back({sample.start, color.WithAlpha(a), {}});
        batch.vertices.push_back({sample.end, color.WithAlpha(a * 0.35f), {}});
    }
    for (std::uint32_t i = 0; i + 1 < samples.size(); ++i) {
        // Sample i owns vertices 2i (start) and 2i + 1 (end), so three samples give two quads and
        // 12 indices.
        const std::uint32_t k = i * 2;
        batch.indices.insert(batch.indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
    }
    list.AddWorld(std::move(batch));
}

} // namespace Korvan
