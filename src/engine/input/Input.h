#pragma once
// Pointer and touch input for the current frame. The platform (window or test harness) queues
// raw events at any time; step 2 of the frame turns them into this frame's state.
// Positions are in window pixels with y counted from the bottom edge.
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
    enum class Key { Back, Enter, Backspace, Left, Right, Space };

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
    static std::vector<Key> KeysPressed() { return state.keys; }

    // Platform side: queue what happened since the last frame.
    static void QueuePress(Vector2 position, int fingerId = 0);
    static void QueueRelease(Vector2 position, int fingerId = 0);
    static void QueueMove(Vector2 position);
    static void QueueText(const std::string& utf8);
    static void QueueKey(Key key);
    // Step 2 of the frame.
    static void BeginFrame();
    static void Reset();

private:
    struct Event {
        enum class Kind { Press, Release, Move } kind;
        Vector2 position;
        int fingerId;
    };
    struct State {
        std::vector<Touch> began;
        bool held = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool buttons[3] = {false, false, false};
        Vector2 position;
        std::string text;
        std::vector<Key> keys;
        std::vector<Event> pending;
        std::string pendingText;
        std::vector<Key> pendingKeys;
    };
    static State state;
};

} // namespace engine
