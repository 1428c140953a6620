/*
 * Emits, moves and draws particles on two paths that share pendingTime. When frames are drawn and
 * simulateWhenDrawn is off, LateUpdate simulates straight away; otherwise it only saves up time,
 * which Submit works off before building its quads. A simulation step first ages the living
 * particles, then walks the cycle in pieces, and each piece turns bursts and rate into a count for
 * Emit.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {
constexpr float MinDuration = 0.01f;
// Catching up after a long time unseen: at most this much, in steps no longer than a frame.
constexpr float MaxCatchUp = 3.0f;
constexpr float CatchUpStep = 1.0f / 30.0f;
} // namespace

void ParticleSystem::Awake() {
    // Only this line seeds the stream: an Apply after Awake changes randomSeed but not the numbers
    // being drawn.
    random.Seed(randomSeed);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // While the last particles of a finished cycle are still alive, playing is set but emitting is
    // not, so Play gets past this test and starts a new cycle alongside them.
    if (playing && emitting) return;
    playing = true;
    emitting = true;
    playTime = 0.0f;
    emitAccumulator = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    // Particles left alive still move and age, because Simulate updates them without looking at
    // playing.
    playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Matrix4 toWorld = Object().LocalToWorld();
    const Vector3 origin = toWorld.Translation();
    Vector3 axis = toWorld.MultiplyVector(direction).Normalized();
    if (axis.SqrLength() == 0.0f) axis = {0, 1, 0};
    // maxParticles may have been lowered below the number alive, hence the floor at 0.
    const int room = std::max(0, maxParticles - static_cast<int>(particles.size()));
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        // The heading is the axis turned about z, its z kept: an axis of (0, 1, 0) turned by 30
        // degrees gives about (-0.5, 0.87, 0).
        const float angle = random.Range(-spreadDegrees, spreadDegrees) * Mathf::Deg2Rad;
        const float c = std::cos(angle), s = std::sin(angle);
        const Vector3 heading{axis.x * c - axis.y * s, axis.x * s + axis.y * c, axis.z};
        Particle p;
        p.position = origin;
        // A zero box draws no random numbers, so switching emitBox on or off also changes the
        // speeds, colours and sizes that follow from the same seed.
        if (emitBox.x != 0.0f || emitBox.y != 0.0f || emitBox.z != 0.0f)
            p.position = toWorld.MultiplyPoint({random.Range(-0.5f, 0.5f) * emitBox.x, random.Range(-0.5f, 0.5f) * emitBox.y,
                                                random.Range(-0.5f, 0.5f) * emitBox.z});
        p.velocity = heading * random.Range(startSpeedMin, startSpeedMax);
        p.startColor = Color::Lerp(startColor, startColorAlt, random.Value());
        p.color = p.startColor;
        p.startSize = random.Range(startSizeMin, startSizeMax);
        p.size = p.startSize;
        p.age = 0.0f;
        p.lifetime = std::max(random.Range(startLifetimeMin, startLifetimeMax), 1e-4f);
        particles.push_back(p);
    }
}

void ParticleSystem::EmitBetween(float from, float to, bool closing) {
    int count = 0;
    // The half-open range fires a burst on a step boundary once: with a burst at 0.5, the step
    // ending at 0.5 skips it and the one starting there takes it.
    for (const Burst& burst : bursts)
        if (burst.time >= from && (burst.time < to || (closing && burst.time <= to))) count += burst.count;
    if (emissionRate > 0.0f) {
        // The fraction carries over to the next step: a rate of 10 over 0.25 s gives 2.5, so 2 now
        // and 0.5 kept, then 3 in the next equal step. Particles that Emit has no room for are
        // dropped, not carried.
        emitAccumulator += emissionRate * (to - from);
        const float whole = std::floor(emitAccumulator);
        emitAccumulator -= whole;
        count += static_cast<int>(whole);
    }
    Emit(count);
}

void ParticleSystem::LateUpdate() {
    // Particles feed nothing but the picture (their random stream is their own), so a run that
    // draws nothing need not move them.
    if (!simulateWhenDrawn && !GetEngine().Render().NothingDrawn()) {
        Simulate(Time::DeltaTime());
        return;
    }
    // Only a playing system or one with particles left has anything to catch up on.
    if (playing || !particles.empty()) pendingTime = std::min(pendingTime + Time::DeltaTime(), MaxCatchUp);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    // Survivors are packed towards the front in place; kept never passes i, so no unread particle
    // is overwritten and the order of emission stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle p = particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so the path depends a little on the step length.
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        const float t = p.age / p.lifetime;
        p.color = Color::Lerp(p.startColor, endColor, t);
        p.size = p.startSize * Mathf::LerpUnclamped(1.0f, endSizeFactor, t);
        particles[kept++] = p;
    }
    particles.resize(kept);

    const float cycle = std::max(duration, MinDuration);
    float remaining = deltaTime;
    // One step may cross the end of a cycle. Looping with a cycle of 1 s, playTime 0.9 and a step
    // of 0.25, it emits for 0.9 to 1.0, then for 0 to 0.15. Without looping, the time past the end
    // is dropped.
    while (emitting && remaining > 0.0f) {
        const float left = cycle - playTime;
        const bool endsCycle = remaining >= left;
        const float step = endsCycle ? left : remaining;
        EmitBetween(playTime, playTime + step, endsCycle && !looping);
        remaining -= step;
        playTime += step;
        if (endsCycle) {
            playTime = 0.0f;
            if (!looping) emitting = false;
        }
    }
    // Checked after emission, so particles born in the closing piece keep the system playing until
    // they die.
    if (playing && !emitting && particles.empty()) playing = false;
}

void ParticleSystem::Submit(DrawList& list, const Camera& /*camera*/) {
    if (pendingTime > 0.0f) {
        float left = pendingTime;
        // Cleared before the work, so another Submit before the next LateUpdate does not simulate
        // the same time twice.
        pendingTime = 0.0f;
        while (left > 0.0f) {
            // Short steps matter because new particles start at age 0 at the end of their step;
            // one long step would release them all in a clump. A pending 0.05 s runs as about
            // 0.033 and 0.017.
            const float step = std::min(left, CatchUpStep);
            Simulate(step);
            left -= step;
        }
    }
    if (particles.empty()) return;
    float aspect = 1.0f;
    // The particle's size is its height, and the sprite's proportions set the width.
    if (sprite && sprite->size.y > 0.0f) aspect = sprite->size.x / sprite->size.y;

    DrawBatch batch;
    batch.vertices.reserve(particles.size() * 4);
    batch.indices.reserve(particles.size() * 6);
    for (const Particle& p : particles) {
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        if (velocityStretch > 0.0f) {
            // A streak: the long axis along the velocity, the short one across it.
            const float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
            // A particle with almost no speed in the xy-plane has no usable direction, so it
            // points up instead of dividing by nearly zero.
            const float ax = speed > 1e-5f ? p.velocity.x / speed : 0.0f;
            const float ay = speed > 1e-5f ? p.velocity.y / speed : 1.0f;
            // With size 0.1, speed 10 and velocityStretch 0.05 the streak is 0.6 long. The
            // sprite's top edge (v = 0) leads.
            const float half = (p.size + speed * velocityStretch) * 0.5f;
            const float across = p.size * aspect * 0.5f;
            const Vector3 along{ax * half, ay * half, 0.0f};
            const Vector3 side{-ay * across, ax * across, 0.0f};
            batch.vertices.push_back({p.position - along - side, p.color, {0, 1}});
            batch.vertices.push_back({p.position - along + side, p.color, {1, 1}});
            batch.vertices.push_back({p.position + along + side, p.color, {1, 0}});
            batch.vertices.push_back({p.position + along - side, p.color, {0, 0}});
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + k);
            continue;
        }
        const float hy = p.size * 0.5f;
        const float hx = hy * aspect;
        batch.vertices.push_back({{p.position.x - hx, p.position.y - hy, p.position.z}, p.color, {0, 1}});
        batch.vertices.push_back({{p.position.x + hx, p.position.y - hy, p.position.z}, p.color, {1, 1}});
        batch.vertices.push_back({{p.position.x + hx, p.position.y + hy, p.position.z}, p.color, {1, 0}});
        batch.vertices.push_back({{p.position.x - hx, p.position.y + hy, p.position.z}, p.color, {0, 0}});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + k);
    }
    if (sprite) batch.texture = sprite->texture;
    // The whole batch sorts by the object's current z, even if its particles were emitted
    // elsewhere.
    batch.depth = Object().Position().z;
    batch.sortingOrder = sortingOrder;
    batch.additive = additive;
    batch.lit = lit;
    list.AddWorld(std::move(batch));
}

} // namespace engine
