#pragma once
// Screen facts the game reads and the display settings it asks for. The window (or the headless
// runner) reports the real size; the rest are requests the application loop honours.

namespace engine {

class Screen {
public:
    static int Width() { return state.width; }
    static int Height() { return state.height; }
    // The resolution the game asked for; the window keeps this aspect and logical width.
    static int RequestedWidth() { return state.requestedWidth; }
    static int RequestedHeight() { return state.requestedHeight; }
    static bool FullScreen() { return state.fullScreen; }
    static void SetResolution(int width, int height, bool fullScreen);
    // -1 means as fast as the platform allows (or the display rate with vertical sync).
    static int TargetFrameRate() { return state.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state.targetFrameRate = fps; }
    static int VSyncCount() { return state.vSyncCount; }
    static void SetVSyncCount(int count) { state.vSyncCount = count < 0 ? 0 : count; }
    // Whether the device may dim the screen; -1 means never sleep.
    static int SleepTimeout() { return state.sleepTimeout; }
    static void SetSleepTimeout(int value) { state.sleepTimeout = value; }

    // Platform side.
    static void SetSize(int width, int height) {
        state.width = width > 0 ? width : 1;
        state.height = height > 0 ? height : 1;
    }
    static void Reset() { state = State{}; }

private:
    struct State {
        int width = 1280;
        int height = 720;
        int requestedWidth = 1280;
        int requestedHeight = 720;
        bool fullScreen = false;
        int targetFrameRate = 60;
        int vSyncCount = 1;
        int sleepTimeout = -1;
    };
    static State state;
};

inline void Screen::SetResolution(int width, int height, bool fullScreen) {
    state.requestedWidth = width > 0 ? width : state.requestedWidth;
    state.requestedHeight = height > 0 ? height : state.requestedHeight;
    state.fullScreen = fullScreen;
}

} // namespace engine
