#pragma once
// The camera rig: the rig object follows its target in x and y (the scene state machine sets
// its z), and a shaker on the camera object below it adds a decaying shake.
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;

struct ShakePreset {
    float duration = 0.3f;   // seconds of unscaled time
    float amplitude = 0.18f; // world units at the start
    float frequency = 28.0f; // direction changes per second
    float roll = 1.2f;       // degrees of roll at the start
};

class CameraRig : public Component {
public:
    SceneObject* target = nullptr;
    // Added to the target's height; the killing strike lowers it to look at the fallen fighter.
    float verticalOffset = 0.0f;
    // The camera's height above the target when the offset is 0.
    float baseHeight = 1.4f;
    // Fraction of the gap closed per second (exponential follow).
    float followSharpness = 9.0f;

    // Jumps to the target at once (scene start).
    void SnapToTarget();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Vector3 Goal() const;
};

class CameraShaker : public Component {
public:
    void Shake(const ShakePreset& preset);
    bool Shaking() const { return remaining > 0.0f; }

protected:
    void LateUpdate() override;

private:
    ShakePreset active;
    float remaining = 0.0f;
    float phase = 0.0f;
    Vector3 from{};
    Vector3 to{};
    float rollFrom = 0.0f;
    float rollTo = 0.0f;
    // Its own stream: a shake must not change the game's random draws.
    RandomStream random{911};
};

} // namespace engine
