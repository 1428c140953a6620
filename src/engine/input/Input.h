#pragma once
// Pointer, touch, keyboard and game-controller input for the current frame. The platform
// (window or test harness) queues raw events at any time; step 2 of the frame turns them into
// this frame's state. Positions are in window pixels with y counted from the bottom edge.
//
// An InputTap set with SetTap sees (and may replace) each frame's raw events before they are
// used: that is how a run is recorded and replayed.
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

struct Touch {
    int fingerId = 0;
    Vector2 position;
};

class Input {
public:
    // Escape (and a phone's back button) is Back.
    enum class Key { Back, Enter, Backspace, Left, Right, Space, A, D, P };
    // Game-controller buttons, by their place on the pad.
    enum class PadButton { LeftShoulder, RightShoulder, DpadLeft, DpadRight, Start, South };

    // One raw event as the platform queued it.
    struct Event {
        enum class Kind { Press, Release, Move, Text, Key, Pad, Focus };
        Kind kind = Kind::Press;
        Vector2 position;   // Press, Release, Move
        int fingerId = 0;   // Press, Release
        std::string text;   // Text (UTF-8)
        Key key = Key::Back;
        PadButton pad = PadButton::Start;
        bool focused = true; // Focus
    };

    class InputTap {
    public:
        virtual ~InputTap() = default;
        // Called once per frame, before the events are used; frame is Time::FrameCount().
        virtual void OnFrame(int frame, std::vector<Event>& events) = 0;
    };

    // Touches that began this frame; a mouse button press counts as a touch (fingerId 0 for
    // the left button, 1 right, 2 middle).
    static const std::vector<Touch>& Touches() { return state.began; }
    static int TouchCount() { return static_cast<int>(state.began.size()); }
    // The pointer (mouse or first finger): held, pressed and released this frame, position.
    static bool PointerHeld() { return state.held; }
    static bool PointerDown() { return state.pressedThisFrame; }
    static bool PointerUp() { return state.releasedThisFrame; }
    static Vector2 PointerPosition() { return state.position; }
    static bool GetMouseButton(int button) { return button >= 0 && button < 3 && state.buttons[button]; }
    // Text typed this frame (UTF-8), for input fields, and keys pressed this frame.
    static const std::string& TextTyped() { return state.text; }
    static bool KeyPressed(Key key);
    static const std::vector<Key>& KeysPressed() { return state.keys; }
    // Controller buttons pressed this frame.
    static bool PadPressed(PadButton button);
    static const std::vector<PadButton>& PadsPressed() { return state.pads; }
    // Window focus changes that arrived this frame, in order (the engine hands them to the
    // scene right after reading input, so a recording replays them at the same frame).
    static const std::vector<bool>& FocusChanges() { return state.focusChanges; }

    // Platform side: queue what happened since the last frame.
    static void QueuePress(Vector2 position, int fingerId = 0);
    static void QueueRelease(Vector2 position, int fingerId = 0);
    static void QueueMove(Vector2 position);
    static void QueueText(const std::string& utf8);
    static void QueueKey(Key key);
    static void QueuePad(PadButton button);
    static void QueueFocus(bool focused);
    // Borrowed; nullptr removes it. Reset() keeps it.
    static void SetTap(InputTap* tap) { state.tap = tap; }
    // Step 2 of the frame.
    static void BeginFrame();
    // After the interface has routed the frame: the game sees no touch, press, key, pad press or
    // typed text this frame (the pointer's held state and position stay).
    static void HoldBackFromGame();
    static void Reset();

    // Names used in recordings ("Left", "Start", ...); false for an unknown name.
    static const char* KeyName(Key key);
    static const char* PadName(PadButton button);
    static bool KeyFromName(const std::string& name, Key& out);
    static bool PadFromName(const std::string& name, PadButton& out);

private:
    struct State {
        std::vector<Touch> began;
        bool held = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool buttons[3] = {false, false, false};
        Vector2 position;
        std::string text;
        std::vector<Key> keys;
        std::vector<PadButton> pads;
        std::vector<bool> focusChanges;
        std::vector<Event> pending;
        InputTap* tap = nullptr;
    };
    static State state;
};

} // namespace engine
