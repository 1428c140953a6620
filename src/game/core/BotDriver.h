#pragma once
// Drives the screens around the auto-play bot as a player would: it taps the play control on
// the start and game-over screens, closes the gift panel, taps the half of the screen the
// tutorial prompts, taps through the speeches of a belt exam, and after a failed exam retries
// it for coins when the wallet allows (else it plays on for the next set of missions).
#include <vector>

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

    void UpdateSpeech(double now);
    // After a failed exam, the game-over screen's retry for coins; true when the exam restarted.
    bool RetryExam();
    // Before a run: skips the missions of a set that has lasted StuckRuns runs (when affordable).
    void SkipStuckMissions();
    static constexpr int StuckRuns = 2;

    double menuSince = -1.0;
    double promptSince = -1.0;
    double speechSince = -1.0;
    bool retryTried = false;
    std::vector<int> watchedSet; // real types of the set last seen before a run
    int runsWithSet = 0;
};

} // namespace Korvan
