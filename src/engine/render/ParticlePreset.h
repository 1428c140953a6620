#pragma once
// The settings of a particle system, as a plain struct: a look is written once as designated
// initialisers (fields in the order below) and given to a system with Apply. Fields left out
// keep the defaults here.
//
//   const engine::ParticlePreset sparks{.duration = 0.3f, .bursts = {{0.0f, 20}}, .additive = true};
//   system->Apply(sparks);
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ParticlePreset {
    struct Burst {
        float time = 0.0f; // seconds after Play
        int count = 10;
    };

    float duration = 1.0f; // seconds a cycle
    bool looping = false;
    bool playOnAwake = false;
    float startLifetimeMin = 0.5f, startLifetimeMax = 1.0f; // seconds
    float startSpeedMin = 1.0f, startSpeedMax = 3.0f;       // world units a second
    float startSizeMin = 0.05f, startSizeMax = 0.1f;        // world units
    Color startColor = Color::White();
    Color startColorAlt = Color::White(); // each particle picks a colour between the two
    Vector3 direction{0, 1, 0};           // centre of the emission cone, in the object's space
    float spreadDegrees = 30.0f;          // half angle of the cone
    Vector3 gravity{0, -9.81f, 0};        // world units per second squared
    float emissionRate = 0.0f;            // particles per second while playing
    std::vector<Burst> bursts;
    Color endColor = Color::White().WithAlpha(0.0f); // colour over lifetime: start -> end
    float endSizeFactor = 1.0f;                      // size over lifetime: 1 -> this
    int maxParticles = 256;
    int sortingOrder = 0;
    bool additive = false;
    bool lit = false;         // tinted by the ambient light and fogged
    Vector3 emitBox{0, 0, 0}; // world units, in the object's space
    float velocityStretch = 0.0f;
    bool simulateWhenDrawn = false;
    std::uint32_t randomSeed = 7;
    std::shared_ptr<const Sprite> sprite; // its texture and aspect; the size comes from above
};

} // namespace engine
