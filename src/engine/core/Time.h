#pragma once
// Frame clock read by every component. The engine advances it once per frame (step 1 of the
// frame); nothing else writes it. Scaled time stands still while the time scale is 0.

namespace engine {

class Time {
public:
    // Seconds of scaled time since the engine started, and the scaled length of this frame.
    static float CurrentTime() { return static_cast<float>(state.time); }
    static double CurrentTimeExact() { return state.time; }
    static float DeltaTime() { return state.deltaTime; }
    // The same without the time scale.
    static float UnscaledTime() { return static_cast<float>(state.unscaledTime); }
    static double UnscaledTimeExact() { return state.unscaledTime; }
    static float UnscaledDeltaTime() { return state.unscaledDeltaTime; }
    // Seconds since start-up by the engine's real clock. Headless runs use the simulated clock,
    // so a seeded run is the same every time.
    static float RealtimeSinceStartup() { return static_cast<float>(state.realtime); }
    static double RealtimeExact() { return state.realtime; }
    static int FrameCount() { return state.frameCount; }

    static float TimeScale() { return state.timeScale; }
    // Negative values are treated as 0.
    static void SetTimeScale(float scale) { state.timeScale = scale < 0.0f ? 0.0f : scale; }

    // Engine side.
    static void Reset();
    static void Advance(float unscaledDelta, double realtimeNow);

private:
    struct State {
        double time = 0.0;
        double unscaledTime = 0.0;
        double realtime = 0.0;
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        int frameCount = 0;
    };
    static State state;
};

} // namespace engine
