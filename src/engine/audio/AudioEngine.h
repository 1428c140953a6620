#pragma once
// Event-based audio: named events, instances with named parameters, pause all.

namespace engine {

class AudioEngine {
public:
    // Step 9 of the frame: pushes parameter changes to the backend.
    void Update();
    void SetPausedByApplication(bool paused) { pausedByApplication = paused; }
    bool PausedByApplication() const { return pausedByApplication; }
    // Pauses (or resumes) the output and every playing event at once, as around an advert.
    void PauseAll(bool paused) { allPaused = paused; }
    bool AllPaused() const { return allPaused; }

private:
    bool pausedByApplication = false;
    bool allPaused = false;
};

} // namespace engine
