#include "game/core/BotDriver.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {

void BotDriver::TapAt(float x, float y) {
    engine::Input::QueuePress({x, y});
    engine::Input::QueueRelease({x, y});
}

void BotDriver::Tap(engine::Button& button) {
    if (const auto* rect = button.Object().GetComponent<engine::RectTransform>()) {
        const engine::Vector2 p = rect->ScreenPosition();
        TapAt(p.x, p.y);
    }
}

void BotDriver::Update() {
    const SceneManager* scene = SceneManager::instance;
    if (!scene) return;
    const double now = engine::Time::UnscaledTimeExact();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());

    // A won gift is looked at, then closed; until then the game cannot start.
    const bool giftShown = ItemManager::instance && ItemManager::instance->gotItemOpen;
    const bool onMenu = !scene->gameStarted &&
                        (scene->currentState == SceneManager::State::trainArrived ||
                         scene->currentState == SceneManager::State::gameOver);
    if (!onMenu) {
        menuSince = -1.0;
    } else if (menuSince < 0.0) {
        menuSince = now;
    } else if (now - menuSince >= menuDelay) {
        menuSince = now;
        if (giftShown) {
            if (giftCloseButton && giftCloseButton->Object().ActiveInHierarchy())
                Tap(*giftCloseButton);
            else
                ItemManager::instance->CloseGotItem();
        } else if (playButton && playButton->Object().ActiveInHierarchy()) {
            Tap(*playButton);
        } else {
            SceneManager::instance->StartGame();
        }
    }

    const TutorialManager* tutorial = TutorialManager::instance;
    const int prompted = tutorial ? tutorial->ShownTapSide() : 0;
    if (prompted == 0 || !scene->gameStarted) {
        promptSince = -1.0;
    } else if (promptSince < 0.0) {
        promptSince = now;
    } else if (now - promptSince >= promptDelay) {
        promptSince = -1.0;
        TapAt(prompted < 0 ? width * 0.25f : width * 0.75f, height * 0.5f);
    }
}

} // namespace Korvan
