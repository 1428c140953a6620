#pragma once
// Drives the screens around the auto-play bot as a player would: it taps the play control on
// the start and game-over screens, closes the gift panel, and taps the half of the screen the
// tutorial prompts.
#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace Korvan {

class BotDriver : public engine::Component {
public:
    // Unscaled seconds a screen is looked at before its control is tapped.
    float menuDelay = 1.5f;
    float promptDelay = 0.35f;
    engine::Button* playButton = nullptr;
    engine::Button* giftCloseButton = nullptr;

protected:
    void Update() override;

private:
    void TapAt(float x, float y);
    void Tap(engine::Button& button);

    double menuSince = -1.0;
    double promptSince = -1.0;
};

} // namespace Korvan
