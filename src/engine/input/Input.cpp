/*
 * Collects raw events in a queue and turns them into the input state of one frame. The Queue
 * functions only append, so their events stay out of the readable state until BeginFrame has
 * cleared the last frame's results, shown the queue to the tap and applied what is left in order.
 * The pointer's held state, the buttons and the position carry over between frames.
 * HoldBackFromGame empties part of the results, so it has to come after BeginFrame, which would
 * otherwise fill them again.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Time.h"

namespace engine {
namespace {

// KeyName and KeyFromName both search this table, so a new Key needs an entry here, and the array
// size raised, to have a name in both directions.
constexpr std::array<std::pair<Input::Key, const char*>, 9> KeyNames{{{Input::Key::Back, "Back"},
                                                                      {Input::Key::Enter, "Enter"},
                                                                      {Input::Key::Backspace, "Backspace"},
                                                                      {Input::Key::Left, "Left"},
                                                                      {Input::Key::Right, "Right"},
                                                                      {Input::Key::Space, "Space"},
                                                                      {Input::Key::A, "A"},
                                                                      {Input::Key::D, "D"},
                                                                      {Input::Key::P, "P"}}};
constexpr std::array<std::pair<Input::PadButton, const char*>, 6> PadNames{{{Input::PadButton::LeftShoulder, "LeftShoulder"},
                                                                            {Input::PadButton::RightShoulder, "RightShoulder"},
                                                                            {Input::PadButton::DpadLeft, "DpadLeft"},
                                                                            {Input::PadButton::DpadRight, "DpadRight"},
                                                                            {Input::PadButton::Start, "Start"},
                                                                            {Input::PadButton::South, "South"}}};

} // namespace

Input::State Input::state{};

bool Input::KeyPressed(Key key) { return std::find(state.keys.begin(), state.keys.end(), key) != state.keys.end(); }

bool Input::PadPressed(PadButton button) {
    return std::find(state.pads.begin(), state.pads.end(), button) != state.pads.end();
}

void Input::QueuePress(Vector2 position, int fingerId) {
    // Fields not set here keep the defaults of Event, which the switch in BeginFrame does not read
    // for this kind.
    Event e;
    e.kind = Event::Kind::Press;
    e.position = position;
    e.fingerId = fingerId;
    state.pending.push_back(std::move(e));
}

void Input::QueueRelease(Vector2 position, int fingerId) {
    Event e;
    e.kind = Event::Kind::Release;
    e.position = position;
    e.fingerId = fingerId;
    state.pending.push_back(std::move(e));
}

void Input::QueueMove(Vector2 position) {
    Event e;
    e.kind = Event::Kind::Move;
    e.position = position;
    state.pending.push_back(std::move(e));
}

void Input::QueueText(const std::string& utf8) {
    // Empty text adds no event, so a tap does not see one either.
    if (utf8.empty()) return;
    Event e;
    e.kind = Event::Kind::Text;
    e.text = utf8;
    state.pending.push_back(std::move(e));
}

void Input::QueueKey(Key key) {
    Event e;
    e.kind = Event::Kind::Key;
    e.key = key;
    state.pending.push_back(std::move(e));
}

void Input::QueuePad(PadButton button) {
    Event e;
    e.kind = Event::Kind::Pad;
    e.pad = button;
    state.pending.push_back(std::move(e));
}

void Input::QueueFocus(bool focused) {
    Event e;
    e.kind = Event::Kind::Focus;
    e.focused = focused;
    state.pending.push_back(std::move(e));
}

// The release flag and focus changes stay as well, so a drag that began in an earlier frame can
// still be ended.
void Input::HoldBackFromGame() {
    state.began.clear();
    state.pressedThisFrame = false;
    state.text.clear();
    state.keys.clear();
    state.pads.clear();
}

void Input::BeginFrame() {
    state.began.clear();
    state.pressedThisFrame = false;
    state.releasedThisFrame = false;
    state.text.clear();
    state.keys.clear();
    state.pads.clear();
    state.focusChanges.clear();
    // The tap gets the queue itself before the loop runs, so events it adds, changes or removes
    // are what this frame applies.
    if (state.tap) state.tap->OnFrame(Time::FrameCount(), state.pending);
    for (const Event& e : state.pending) {
        const bool pointer = e.fingerId == 0;
        switch (e.kind) {
        case Event::Kind::Press:
            state.position = e.position;
            state.began.push_back({e.fingerId, e.position});
            // The bounds check guards the three-element array. Finger 3 or above still counts as a
            // touch above but sets no button.
            if (e.fingerId >= 0 && e.fingerId < 3) state.buttons[e.fingerId] = true;
            // Only finger 0 drives the pointer. If its press and release arrive in the same frame,
            // both flags end up true while held ends up false.
            if (pointer) {
                state.held = true;
                state.pressedThisFrame = true;
            }
            break;
        case Event::Kind::Release:
            state.position = e.position;
            if (e.fingerId >= 0 && e.fingerId < 3) state.buttons[e.fingerId] = false;
            if (pointer) {
                state.held = false;
                state.releasedThisFrame = true;
            }
            break;
        case Event::Kind::Move: state.position = e.position; break;
        // Several text events in one frame are joined in order: "a" then "b" reads as "ab".
        case Event::Kind::Text: state.text += e.text; break;
        case Event::Kind::Key: state.keys.push_back(e.key); break;
        case Event::Kind::Pad: state.pads.push_back(e.pad); break;
        case Event::Kind::Focus: state.focusChanges.push_back(e.focused); break;
        }
    }
    // Emptied only after the loop, so each event is applied in one frame and not again in the
    // next.
    state.pending.clear();
}

// A fresh State would drop the borrowed tap, so the pointer is carried across. Events still
// waiting in the queue are discarded.
void Input::Reset() {
    InputTap* tap = state.tap;
    state = State{};
    state.tap = tap;
}

const char* Input::KeyName(Key key) {
    for (const auto& [k, name] : KeyNames)
        if (k == key) return name;
    // No table entry is called "?", so KeyFromName refuses this fallback.
    return "?";
}

const char* Input::PadName(PadButton button) {
    for (const auto& [b, name] : PadNames)
        if (b == button) return name;
    return "?";
}

// The match is exact, including case, and out is left as it was when the name is unknown.
bool Input::KeyFromName(const std::string& name, Key& out) {
    for (const auto& [k, n] : KeyNames)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

// Follows the same rules as KeyFromName, with the controller table.
bool Input::PadFromName(const std::string& name, PadButton& out) {
    for (const auto& [b, n] : PadNames)
        if (name == n) {
            out = b;
            return true;
        }
    return false;
}

} // namespace engine
