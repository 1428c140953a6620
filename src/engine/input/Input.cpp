#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Input::State Input::state{};

bool Input::KeyPressed(Key key) { return std::find(state.keys.begin(), state.keys.end(), key) != state.keys.end(); }

void Input::QueuePress(Vector2 position, int fingerId) { state.pending.push_back({Event::Kind::Press, position, fingerId}); }
void Input::QueueRelease(Vector2 position, int fingerId) {
    state.pending.push_back({Event::Kind::Release, position, fingerId});
}
void Input::QueueMove(Vector2 position) { state.pending.push_back({Event::Kind::Move, position, 0}); }
void Input::QueueText(const std::string& utf8) { state.pendingText += utf8; }
void Input::QueueKey(Key key) { state.pendingKeys.push_back(key); }

void Input::BeginFrame() {
    state.began.clear();
    state.pressedThisFrame = false;
    state.releasedThisFrame = false;
    for (const Event& e : state.pending) {
        state.position = e.position;
        const bool pointer = e.fingerId == 0;
        switch (e.kind) {
        case Event::Kind::Press:
            state.began.push_back({e.fingerId, e.position});
            if (e.fingerId >= 0 && e.fingerId < 3) state.buttons[e.fingerId] = true;
            if (pointer) {
                state.held = true;
                state.pressedThisFrame = true;
            }
            break;
        case Event::Kind::Release:
            if (e.fingerId >= 0 && e.fingerId < 3) state.buttons[e.fingerId] = false;
            if (pointer) {
                state.held = false;
                state.releasedThisFrame = true;
            }
            break;
        case Event::Kind::Move: break;
        }
    }
    state.pending.clear();
    state.text = std::move(state.pendingText);
    state.pendingText.clear();
    state.keys = std::move(state.pendingKeys);
    state.pendingKeys.clear();
}

void Input::Reset() { state = State{}; }

} // namespace engine
