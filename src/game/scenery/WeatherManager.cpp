/*
 * Alternates clear spells with embers, rain or snow, and drives the fog, particles and lightning
 * to match. Update is the hub: it follows the camera, lets ChangeWeather switch the state when its
 * timer runs out, eases the fog towards the density for that state and fires lightning during
 * rain. The weather state advances even when the player has effects switched off; only particles,
 * bolts and thunder depend on the switch. Start must have saved the lightning end points before
 * Update restores them.
 */
#include "game/scenery/WeatherManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LightningBolt.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/core/AudioManager.h"
#include "game/core/MenuManager.h"
#include "game/scenery/SceneryRandom.h"

namespace Korvan {
namespace {

double Now() { return engine::Time::CurrentTimeExact(); }

void StopIfPlaying(engine::ParticleSystem* system) {
    // At once, drops in the air included.
    if (system && (system->IsPlaying() || system->ParticleCount() > 0)) system->Stop(true);
}

void Play(engine::ParticleSystem* system) {
    if (system) system->Play();
}

} // namespace

void WeatherManager::Awake() {
    engine::Lighting& lighting = GetEngine().Render().Environment();
    lighting.fog = true;
    lighting.fogDensity = startFogDensity;
}

// Without a toggle in the scene, effects count as on.
bool WeatherManager::EffectsOn() const { return !weatherToggler || weatherToggler->isOn; }

float WeatherManager::TargetFogDensity() const {
    return activeWeather == Rain || activeWeather == Snow ? HeavyFogDensity : ClearFogDensity;
}

// Shuffles the three kinds by drawing without replacement, so each comes once before any repeats
// within a list. A new list may still begin with the kind that ended the last one.
void WeatherManager::FillWeatherList() {
    std::vector<int> remaining{Embers, Rain, Snow};
    weatherList.clear();
    while (!remaining.empty()) {
        const int pick = SceneryRandom::Range(0, static_cast<int>(remaining.size()));
        weatherList.push_back(remaining[static_cast<std::size_t>(pick)]);
        remaining.erase(remaining.begin() + pick);
    }
}

void WeatherManager::Start() {
    nextWeatherChangeTime = Now() + SceneryRandom::Range(80, 220);
    // Saved before anything moves the ends, as these are the positions every later strike returns
    // to.
    if (lightningSource) sourcePos = lightningSource->LocalPosition();
    if (lightningDest) destPos = lightningDest->LocalPosition();
    FillWeatherList();
    if (EffectsOn()) {
        if (lightningSource) lightningSource->SetLocalPosition(sourcePos);
        if (lightningDest) lightningDest->SetLocalPosition(destPos);
        // Both ends together: the first bolt is drawn collapsed to a point, which shows nothing.
        if (lightningSource) lightningSource->SetLocalPosition(sourcePos);
        if (lightningDest) lightningDest->SetLocalPosition(sourcePos);
        Invoke(&WeatherManager::TriggerLightning, 0.1f);
    }
}

void WeatherManager::TriggerLightning() {
    // Asked again here because the switch may have changed during the delay.
    if (EffectsOn() && lightning) lightning->Trigger();
}

void WeatherManager::StopSystems() {
    for (engine::ParticleSystem* s : {rainSystem, dropSystem, emberSystem, snowSystem})
        if (s) s->Stop();
}

void WeatherManager::StartEffects() {
    switch (activeWeather) {
    case Embers:
        Play(emberSystem);
        break;
    case Rain:
        // The first strike comes 5 to 14 s into the rain, as the integer range leaves out its
        // upper bound.
        nextLightningTime = Now() + SceneryRandom::Range(5, 15);
        Play(rainSystem);
        Play(dropSystem);
        break;
    case Snow:
        Play(snowSystem);
        break;
    default:
        break;
    }
}

// Switches between clear and one kind of weather, never directly from one kind to another. Clear
// spells last 80 to 219 s, the others 40 to 79 s.
void WeatherManager::ChangeWeather() {
    if (activeWeather == Clear) {
        if (weatherList.empty()) FillWeatherList();
        activeWeather = weatherList.front();
        weatherList.erase(weatherList.begin());
        nextWeatherChangeTime = Now() + SceneryRandom::Range(40, 80);
        // The state and timer are already set, so the fog still thickens for rain or snow while
        // the particles stay off.
        if (!EffectsOn()) return;
        StartEffects();
        return;
    }
    nextWeatherChangeTime = Now() + SceneryRandom::Range(80, 220);
    // Stopped whatever the switch says: the rain must not come back when it is turned on.
    switch (activeWeather) {
    case Embers:
        if (emberSystem) emberSystem->Stop();
        break;
    case Rain:
        if (rainSystem) rainSystem->Stop();
        if (dropSystem) dropSystem->Stop();
        break;
    case Snow:
        if (snowSystem) snowSystem->Stop();
        break;
    default:
        StopSystems();
        break;
    }
    activeWeather = Clear;
}

void WeatherManager::Update() {
    const bool on = EffectsOn();
    if (!on)
        for (engine::ParticleSystem* s : {rainSystem, dropSystem, emberSystem, snowSystem}) StopIfPlaying(s);

    if (const engine::Camera* camera = engine::Camera::main) {
        engine::Vector3 p = Object().Position();
        // Only x follows the camera; height and depth stay as the scene set them.
        p.x = camera->Object().Position().x;
        Object().SetPosition(p);
    }

    const double now = Now();
    // Runs before the fog and lightning steps, so both see the new weather in the same frame.
    if (now >= nextWeatherChangeTime) ChangeWeather();

    engine::Lighting& lighting = GetEngine().Render().Environment();
    lighting.fog = true;
    // Density changes by at most 0.05 per second: a 0.02 s frame moves it by 0.001, and
    // MoveTowards stops at the target.
    const float step = engine::Time::DeltaTime() / 20.0f;
    lighting.fogDensity = engine::Mathf::MoveTowards(lighting.fogDensity, TargetFogDensity(), step);

    if (activeWeather == Rain && on && now >= nextLightningTime) {
        nextLightningTime = now + SceneryRandom::Range(5, 15);
        // Puts both ends back in place, since Start left the destination on top of the source.
        if (lightningSource) lightningSource->SetLocalPosition(sourcePos);
        if (lightningDest) lightningDest->SetLocalPosition(destPos);
        if (AudioManager::instance) AudioManager::instance->ThunderSound();
        if (lightning) lightning->Trigger();
        // A second flash shortly after the first, without its own thunder.
        Invoke(&WeatherManager::TriggerLightning, SceneryRandom::Range(0.2f, 0.6f));
    }
}

} // namespace Korvan
