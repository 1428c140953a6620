#pragma once
// Chooses and runs the weather: clear spells of 80 to 219 s alternate with spells of embers,
// rain (with lightning) or snow of 40 to 79 s, each cycle of three visiting every kind once in a
// shuffled order. It eases the scene's fog density towards the weather's. The player's weather
// switch only hides the effects; the timers and the weather code run on, so the missions that
// count kills in rain or snow still count with the effects off.
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/math/Vector3.h"

namespace engine {
class LightningBolt;
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace Korvan {

class MenuToggle;

class WeatherManager : public engine::Singleton<WeatherManager> {
public:
    static constexpr int Clear = 0;
    static constexpr int Embers = 1;
    static constexpr int Rain = 2;
    static constexpr int Snow = 3;

    // Fog densities (the scene lighting's fogDensity).
    static constexpr float ClearFogDensity = 0.05f;
    static constexpr float HeavyFogDensity = 0.1f;

    // Scene references (set by the scene builder) and the weather's state (set here).
    engine::LightningBolt* lightning = nullptr;
    int activeWeather = Clear; // one of the four above
    engine::ParticleSystem* rainSystem = nullptr;
    engine::ParticleSystem* dropSystem = nullptr;
    engine::ParticleSystem* emberSystem = nullptr;
    engine::ParticleSystem* snowSystem = nullptr;
    double nextWeatherChangeTime = 0.0; // seconds of CurrentTimeExact
    double nextLightningTime = 0.0;     // seconds of CurrentTimeExact
    engine::SceneObject* lightningSource = nullptr;
    engine::SceneObject* lightningDest = nullptr;
    engine::Vector3 sourcePos{}; // the bolt's ends, world units, taken at start
    engine::Vector3 destPos{};
    std::vector<int> weatherList; // the weathers drawn from, in turn
    MenuToggle* weatherToggler = nullptr; // none: the effects show
    float startFogDensity = ClearFogDensity; // the scene's fog when it starts

    // The live instance's weather; clear when there is none.
    static int ActiveWeather() { return instance ? instance->activeWeather : Clear; }

    void TriggerLightning();
    // Moves on to the next spell now (the schedule's step; also for tools and tests).
    void ChangeWeather();
    bool EffectsOn() const;
    // The fog density the current weather eases towards.
    float TargetFogDensity() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FillWeatherList();
    void StopSystems();
    void StartEffects();
};

} // namespace Korvan
