#pragma once
// The day-night light, driven by one time of day `t` (0 to 1, wrapping): 0 and 1 are midday,
// 0.5 is midnight; the stars and the wagons' lamps show from 0.2 to 0.8, fully from 0.3 to 0.7.
// Each frame it sets the scene's ambient light and fog colour, tilts the sky plane (which
// carries the sky's colours, the sun and the moon round), and sets the flares, the game light
// and, when their visibility changes, the stars, lamps and player glows. `t` starts from the
// player's saved record and is saved back at game over.
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace Korvan {

class StarField;

class AmbientLight : public engine::Singleton<AmbientLight> {
public:
    float speed = 0.1f;
    float t = 0.7f;
    engine::Gradient ambientLight, fog, sunFlarePower, moonFlarePower, lightPower;
    engine::ValueCurve rotationCurve;
    engine::SceneObject* skyPlane = nullptr;
    // The glows whose colour's alpha the flare powers set ("materials" of the sun and moon).
    engine::SpriteRenderer* sunFlare = nullptr;
    engine::SpriteRenderer* moonFlare = nullptr;
    engine::Color* gameLight = nullptr; // a light's colour, when the scene has one
    engine::Color ambientLightColor, fogColor;
    engine::Color snowFog, rainFog;
    std::vector<engine::SpriteRenderer*> playerGlows;
    float glowFactor = 0.4f;
    float starAlpha = -1.0f;
    StarField* stars = nullptr; // set by the scene builder

    // The star and lamp visibility for a time of day and the fog density (t above 1 gives 0).
    static float StarVisibility(float t, float fogDensity);
    // A saved time of day made usable: wrapped into 0..1, or the default when not a number.
    static float SanitizeTime(float saved);

    // One frame of the light (the per-frame step; Start runs one at once).
    void Apply(float deltaTime);

protected:
    void Start() override;
    void Update() override;
};

} // namespace Korvan
