/*
 * Builds the small round pictures and the blood effects' settings in code. Each accessor keeps its
 * result in a function-local static, so it is made on the first call and shared from then on, with
 * no set-up call needed. The blood presets call DropSprite while they are being built, so the drop
 * picture exists before any preset that holds it.
 */
#include "game/scene/SceneArt.h"

#include "engine/render/ParticlePreset.h"
#include "engine/render/VectorPicture.h"

namespace Korvan::SceneArt {
using engine::Color;

std::shared_ptr<const engine::Sprite> StarSprite() {
    // The wide, faint circle comes before the small solid one, which gives the star a soft halo
    // round a bright core.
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

// One white drop serves the three blood effects here as well as the roof drops, embers and snow in
// SceneryArt, so a change to its shape or size shows in all of them.
std::shared_ptr<const engine::Sprite> DropSprite() {
    static const auto sprite = engine::VectorPicture::FromJson(R"({
        "width": 24, "height": 24,
        "shapes": [{"type": "circle", "center": [12, 12], "radius": 11, "fill": "#FFFFFF"}]})",
                                                               "drop");
    return sprite;
}

const engine::ParticlePreset& BloodSpray() {
    // Designated initialisers must keep the order in which ParticlePreset declares its fields, and
    // a field left out keeps its default. At 170 drops a second, 0.35 seconds give about 60 drops,
    // half of maxParticles.
    static const engine::ParticlePreset preset{
        .duration = 0.35f,
        .startLifetimeMin = 0.35f, .startLifetimeMax = 0.8f,
        .startSpeedMin = 2.5f, .startSpeedMax = 6.5f,
        .startSizeMin = 0.05f, .startSizeMax = 0.11f,
        .spreadDegrees = 32.0f,
        .gravity = {0.0f, -15.0f, 0.0f},
        .emissionRate = 170.0f,
        .endColor = Color(0.22f, 0.0f, 0.0f, 0.0f),
        .endSizeFactor = 0.5f,
        .maxParticles = 120,
        .sortingOrder = 20,
        .sprite = DropSprite(),
    };
    return preset;
}

// All 36 drops leave at time 0, over a much wider spread than the spray's, and the end colour's
// zero alpha fades them out as they shrink.
const engine::ParticlePreset& BloodBurst() {
    static const engine::ParticlePreset preset{
        .duration = 0.2f,
        .startLifetimeMin = 0.3f, .startLifetimeMax = 0.7f,
        .startSpeedMin = 3.0f, .startSpeedMax = 8.5f,
        .startSizeMin = 0.04f, .startSizeMax = 0.1f,
        .spreadDegrees = 75.0f,
        .gravity = {0.0f, -17.0f, 0.0f},
        .bursts = {{0.0f, 36}},
        .endColor = Color(0.22f, 0.0f, 0.0f, 0.0f),
        .endSizeFactor = 0.4f,
        .maxParticles = 80,
        .sortingOrder = 21,
        .sprite = DropSprite(),
    };
    return preset;
}

// Joins both ways of emitting: 24 drops at once, then 90 a second for 0.9 seconds, about 81 more.
// The total of some 105 stays under the cap of 120, so raise the cap along with the rate or the
// duration.
const engine::ParticlePreset& FatalityBlood() {
    static const engine::ParticlePreset preset{
        .duration = 0.9f,
        .startLifetimeMin = 0.4f, .startLifetimeMax = 0.9f,
        .startSpeedMin = 1.5f, .startSpeedMax = 5.0f,
        .startSizeMin = 0.04f, .startSizeMax = 0.1f,
        .spreadDegrees = 45.0f,
        .gravity = {0.0f, -12.0f, 0.0f},
        .emissionRate = 90.0f,
        .bursts = {{0.0f, 24}},
        .endColor = Color(0.22f, 0.0f, 0.0f, 0.0f),
        .endSizeFactor = 0.5f,
        .maxParticles = 120,
        .sortingOrder = 21,
        .sprite = DropSprite(),
    };
    return preset;
}

} // namespace Korvan::SceneArt
