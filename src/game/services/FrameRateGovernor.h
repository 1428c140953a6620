#pragma once
// Measures once how fast the game really renders during play and caps slow machines to 30
// frames per second. The verdict is kept across launches; a capped machine is measured again
// after 20 launches, and at once when the application's version changes.
//
// The scene state machine sets 60 frames per second and adds this component to its own object
// at creation, so the decision made here overrides the 60 on a capped machine.
#include "engine/core/Component.h"

namespace Korvan {

class FrameRateGovernor : public engine::Component {
public:
    static constexpr const char* CappedKey = "frameRateCapped";
    static constexpr const char* CappedVersionKey = "frameRateCappedVersion";
    static constexpr const char* LaunchesKey = "frameRateCappedLaunches";
    static constexpr int RecheckLaunches = 20;
    static constexpr float WarmUpSeconds = 2.0f;
    static constexpr float SampleSeconds = 12.0f;
    static constexpr float MinFps = 54.0f;
    static constexpr float MaxFrameSeconds = 0.25f;
    static constexpr int CappedFrameRate = 30;

    // Read-only outside this component.
    bool measuring = false;
    float playTime = 0.0f;    // seconds of uninterrupted play; back to 0 at every interruption
    float sampledTime = 0.0f; // seconds covered by sampled frames; only grows
    int sampledFrames = 0;    // only grows

protected:
    void Awake() override;
    void Update() override;

private:
    bool PlayGoesOn() const;
    void Decide();
};

} // namespace Korvan
