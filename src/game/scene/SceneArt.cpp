#include "game/scene/SceneArt.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/VectorPicture.h"

namespace Korvan::SceneArt {
using engine::Color;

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
