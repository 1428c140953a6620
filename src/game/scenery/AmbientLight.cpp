/*
 * Advances the time of day and derives the scene's lighting from it. Start cleans the saved time,
 * builds the stars and sets the fog before it runs Apply with a zero step; Update then runs Apply
 * with the frame's time. Ambient light, fog, sky tilt and flares are written on each call, while
 * lamps, glows and stars wait for a change in visibility, remembered in starAlpha.
 */
#include "game/scenery/AmbientLight.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/scenery/StarField.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scenery/TrainManager.h"
#include "game/scenery/WeatherManager.h"

namespace Korvan {
namespace {
constexpr float DefaultTime = 0.7f;
// Lamps are far brighter than the stars: a faint dusk already lights them fully.
constexpr float LampGain = 30.0f;
} // namespace

float AmbientLight::SanitizeTime(float saved) {
    if (!std::isfinite(saved)) {
        engine::Log::Warning("[AmbientLight] saved time of day is not a number; starting at 0.7");
        return DefaultTime;
    }
    if (saved >= 0.0f && saved <= 1.0f) return saved;
    // Keeps the fractional part, also for negatives: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    const float wrapped = saved - std::floor(saved);
    engine::Log::Warning("[AmbientLight] saved time of day " + std::to_string(saved) + " is outside 0..1; wrapped to " +
                         std::to_string(wrapped));
    return wrapped;
}

float AmbientLight::StarVisibility(float time, float fogDensity) {
    float s;
    // Ramps over a tenth of a day at either end: 0.25 gives 0.5 going into the night and 0.75
    // gives 0.5 coming out of it.
    if (time > 1.0f || time < 0.2f || time > 0.8f) s = 0.0f;
    else if (time > 0.3f && time < 0.7f) s = 1.0f;
    else if (time < 0.5f) s = (time - 0.2f) / 0.1f;
    else s = (time - 0.7f) / -0.1f + 1.0f;
    // Dense fog raises the result even at midday: density 0.075 gives at least 0.5, and 0.1 or
    // more gives 1.
    if (fogDensity > 0.05f) s = std::max(s, 1.0f - 20.0f * (0.1f - fogDensity));
    return engine::Mathf::Clamp01(s);
}

void AmbientLight::Start() {
    if (SaveLoadManager::instance) t = SanitizeTime(SaveLoadManager::instance->playerData.ambientTime);
    // No visibility equals -1, so the first Apply gets past its early return and sets lamps, glows
    // and stars.
    starAlpha = -1.0f;
    if (stars) stars->MakeStars();
    // Set outright, because a zero step blends the fog by 0 and would leave the previous colour.
    fogColor = GetEngine().Render().Environment().fogColor = fog.Evaluate(t);
    Apply(0.0f);
}

void AmbientLight::Update() { Apply(engine::Time::DeltaTime()); }

void AmbientLight::Apply(float dt) {
    t += dt * speed;
    engine::Lighting& lighting = GetEngine().Render().Environment();

    ambientLightColor = ambientLight.Evaluate(t);
    lighting.ambientLight = ambientLightColor;

    const int weather = WeatherManager::ActiveWeather();
    const engine::Color fogTarget =
        weather == WeatherManager::Snow ? snowFog : weather == WeatherManager::Rain ? rainFog : fog.Evaluate(t);
    // A 0.02 second frame covers a fifth of the gap; the clamp keeps frames over 0.1 seconds from
    // overshooting.
    lighting.fogColor = engine::Color::Lerp(lighting.fogColor, fogTarget, engine::Mathf::Clamp01(dt * 10.0f));
    fogColor = lighting.fogColor;

    if (skyPlane) skyPlane->SetLocalEulerAngles({0.0f, 0.0f, -rotationCurve.Evaluate(t)});

    const bool overcast = weather == WeatherManager::Rain || weather == WeatherManager::Snow;
    if (sunFlare) sunFlare->color = engine::Color(1, 1, 1, overcast ? 0.0f : sunFlarePower.Evaluate(t).a);
    if (moonFlare) moonFlare->color = engine::Color(1, 1, 1, overcast ? 0.0f : moonFlarePower.Evaluate(t).a);
    if (gameLight) *gameLight = lightPower.Evaluate(t);

    if (t > 1.0f) t = 0.0f;
    const float s = StarVisibility(t, lighting.fog ? lighting.fogDensity : 0.0f);
    if (s == starAlpha) return;
    starAlpha = s;

    if (const TrainManager* train = TrainManager::instance)
        for (const Vagon* vagon : train->vagons)
            for (engine::SpriteRenderer* lamp : vagon->lights)
                if (lamp) lamp->color.a = std::min(s * LampGain, 1.0f);
    for (engine::SpriteRenderer* glow : playerGlows)
        if (glow) glow->color = engine::Color(1, 1, 1, glowFactor);
    if (stars) stars->SetVisibility(s);
}

} // namespace Korvan
