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
    // Scene data (set by the scene builder from the day cycle): days per second of game time, and
    // the colours and sky rotation (degrees) over one day, t from 0 to 1.
    float speed = 0.1f;
    // The time of day, 0 to 1 (0 and 1 midnight); advanced here, taken from the saved record at
    // start, and saved by SceneManager when a run ends.
    float t = 0.7f;
    engine::Gradient ambientLight, fog, sunFlarePower, moonFlarePower, lightPower;
    engine::ValueCurve rotationCurve;
    // Scene references (set by the scene builder; any may be unset).
    engine::SceneObject* skyPlane = nullptr;
    // The glows whose colour's alpha the flare powers set ("materials" of the sun and moon).
    engine::SpriteRenderer* sunFlare = nullptr;
    engine::SpriteRenderer* moonFlare = nullptr;
    engine::Color* gameLight = nullptr; // a light's colour, when the scene has one
    // The colours applied this frame; written here only.
    engine::Color ambientLightColor, fogColor;
    // Scene data: the fog in snow and in rain.
    engine::Color snowFog, rainFog;
    // The fighter's weapon glows, drawn at glowFactor's alpha (0 to 1; HeldWeapons sets it).
    std::vector<engine::SpriteRenderer*> playerGlows;
    float glowFactor = 0.4f;
    // The stars' visibility last applied (0 to 1; -1 before the first frame); written here only.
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
