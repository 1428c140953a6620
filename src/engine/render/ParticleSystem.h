#pragma once
// Simple particle system (its settings are a ParticlePreset): bursts and a rate, lifetime, start speed in a cone, gravity, start
// colour, colour and size over lifetime. Particles live in world space once emitted. Simulated
// in LateUpdate on scaled time; drawn as coloured quads (or the sprite when one is set).
//
// Each LateUpdate first ages and moves the living particles (those reaching their lifetime
// die), then emits: bursts whose time falls in this step of the cycle, and the rate's share.
// New particles start at the object's position with age 0. A cycle lasts `duration` seconds
// (at least 0.01); looping systems start the next cycle, others stop emitting and stop playing
// once their last particle has died. A burst at exactly `duration` fires only when not
// looping (a looping cycle's end is the next one's start). The cone is a fan in the xy-plane
// (the game is side-on). The system draws from its own random stream, seeded with randomSeed
// in Awake, so a run gives the same particles every time.
//
// Particles start at a random point of `emitBox` (a box of that size in the object's space,
// centred on it; zero size: the object's position). With `velocityStretch` above 0 each particle
// is drawn as a streak along its velocity, `size` wide and size + speed * velocityStretch long
// (rain). A system with `simulateWhenDrawn` is pure decoration: it only keeps count of the time
// that passed and catches up when it is drawn, so it costs nothing in a run with no window.
// Every system does the same in a run that draws nothing (RenderSystem::SetNothingDrawn).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParticlePreset.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystem : public Drawable, public ParticlePreset {
public:
    // Takes every setting of the preset (the seed and sprite included).
    void Apply(const ParticlePreset& preset) { static_cast<ParticlePreset&>(*this) = preset; }

    // Starts a new cycle; does nothing while already emitting.
    void Play();
    // Stops emitting; existing particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // From Play until Stop, or until a finished cycle's last particle has died.
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    // Immediately emits count particles (also while stopped), up to maxParticles alive.
    void Emit(int count);

    void Submit(DrawList& list, const Camera& camera) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        Color startColor;
        float size;
        float startSize;
        float age;
        float lifetime;
    };
    void Simulate(float deltaTime);
    // Emission for the part [from, to) of the current cycle ([from, to] when it is the last).
    void EmitBetween(float from, float to, bool closing);

    std::vector<Particle> particles;
    float pendingTime = 0.0f; // simulateWhenDrawn or nothing drawn: time not simulated yet
    float playTime = 0.0f;
    float emitAccumulator = 0.0f;
    bool emitting = false;
    bool playing = false;
    RandomStream random{7};
};

} // namespace engine
