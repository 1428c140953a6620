#pragma once
// Drives the screens around the auto-play bot as a player would: it taps the play control on
// the start and game-over screens, closes the gift panel, taps the half of the screen the
// tutorial prompts, taps through the speeches of a belt exam, and after a failed exam retries
// it (by advert or for coins) when it can (else it plays on for the next set of missions). On the
// game-over screen it also claims a ready free gift and buys the item for coins; with the setting
// "botWatchesAdverts" (on by default) it takes the revive offer and the coin advert, and closes
// an advert once it may.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

namespace Korvan {

class BotDriver : public engine::Component {
public:
    // Unscaled seconds a screen is looked at before its control is tapped.
    float menuDelay = 1.5f;
    float promptDelay = 0.35f;
    engine::Button* playButton = nullptr;
    engine::Button* giftCloseButton = nullptr;
    bool watchesAdverts = true;

protected:
    void Start() override;
    void Update() override;

private:
    void TapAt(float x, float y);
    void Tap(engine::Button& button);
    // Taps the first offer of the game-over screen that a player would take; false for none.
    bool TakeGameOverOffer();
    bool TapIfShown(engine::SceneObject* object);

    void UpdateSpeech(double now);
    // After a failed exam, the game-over screen's retry (by advert when the bot watches them, else
    // for coins); true when the exam restarts or its advert is on its way.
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
