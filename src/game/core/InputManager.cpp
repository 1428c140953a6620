/*
 * Each frame turns touches first, then keys and pads, into OnAttackPressed signals, at most one a
 * side. A touch in the pause corner asks MenuManager to pause instead. Nothing is read while the
 * game is paused, time is stopped or the run has not started.
 */
#include "game/core/InputManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {

// On a 1300 by 650 screen the corner starts beyond x 1000 and y 500.
bool InputManager::InPauseCorner(float x, float y, int screenWidth, int screenHeight) {
    return x > screenWidth / 1.3f && y > screenHeight / 1.3f;
}

// A width of 1081 halves to 540, so x 540 is left and x 541 is right.
int InputManager::SideOf(float x, int screenWidth) { return x <= static_cast<float>(screenWidth / 2) ? -1 : 1; }

void InputManager::Update() {
    MenuManager* menu = MenuManager::instance;
    if (menu && menu->isPaused) return;
    if (engine::Time::TimeScale() == 0.0f) return;
    SceneManager* scene = SceneManager::instance;
    if (!scene || !scene->gameStarted) return;

    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    bool leftRaised = false;
    bool rightRaised = false;
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (InPauseCorner(touch.position.x, touch.position.y, width, height)) {
            const bool tutorialDone =
                SaveLoadManager::instance && SaveLoadManager::instance->playerData.tutorialIndex >= TutorialManager::TutorialPassed;
            if (menu && !menu->isPaused && tutorialDone) menu->Pause();
            // A corner touch ends the frame's input even when the tutorial forbids the pause, so
            // it never counts as a strike; later touches and keys are skipped too.
            return;
        }
        // Tested after the corner, so pausing already works before strikes are accepted.
        if (!scene->inputStarted) return;
        const int side = SideOf(touch.position.x, width);
        bool& raised = side < 0 ? leftRaised : rightRaised;
        if (raised) continue;
        raised = true;
        OnAttackPressed.Invoke(side);
    }
    if (!scene->inputStarted) return;
    // The desktop's keys and a game controller strike like a tap on that half of the screen.
    using Key = engine::Input::Key;
    using Pad = engine::Input::PadButton;
    // Shares the two flags with the touches, so a tap and a key for the same side in one frame
    // strike once.
    auto strike = [&](int side) {
        bool& raised = side < 0 ? leftRaised : rightRaised;
        if (raised) return;
        raised = true;
        OnAttackPressed.Invoke(side);
    };
    for (Key key : engine::Input::KeysPressed()) {
        if (key == Key::Left || key == Key::A) strike(-1);
        if (key == Key::Right || key == Key::D) strike(1);
    }
    for (Pad pad : engine::Input::PadsPressed()) {
        if (pad == Pad::LeftShoulder || pad == Pad::DpadLeft) strike(-1);
        if (pad == Pad::RightShoulder || pad == Pad::DpadRight) strike(1);
    }
}

} // namespace Korvan
