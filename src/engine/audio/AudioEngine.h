#pragma once
// Event-based audio: named events, instances with named parameters, pause all.

namespace engine {

class AudioEngine {
public:
    // Step 9 of the frame: pushes parameter changes to the backend.
    void Update();
    void SetPausedByApplication(bool paused) { pausedByApplication = paused; }
    bool PausedByApplication() const { return pausedByApplication; }

private:
    bool pausedByApplication = false;
};

} // namespace engine
