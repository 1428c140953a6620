#pragma once
// Plays an endless run by itself: watches the nearest enemies and the coin and puts strike
// requests straight into the fighter's input queue, as a tap would.
//
// The setting "botMistakeRate" (0 to 1, default 0) makes it play like a fallible player, so
// soak runs reach deaths, offers, failed exams and retries: at that rate a strike it means to
// make slips (it reacts only after SlipSeconds), and a wait for an enemy to come into reach
// ends in a strike too early. The mistakes draw from a stream of their own, seeded from the
// run's seed, so a session stays reproducible and the game's own draws are untouched; at 0 the
// default bot's runs stay exactly as they were.
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace Korvan {

class RRNSBot : public engine::Component {
public:
    static constexpr float LookAhead = 0.4f;   // seconds an enemy is predicted ahead
    static constexpr float CloseBehind = 0.6f; // an enemy this near on the other side is struck
    static constexpr const char* MistakeRateSetting = "botMistakeRate";
    // Unscaled seconds a slipped reaction comes late, drawn between these.
    static constexpr float SlipMin = 0.15f;
    static constexpr float SlipMax = 0.6f;

    // 0 to 1, read from the setting when the scene starts.
    float mistakeRate = 0.0f;
    // Mistakes made so far in this scene.
    int slips = 0;
    int earlyStrikes = 0;

    // The side the bot strikes this frame, or 0 to hold still. Pure: reads the scene, changes nothing.
    static int ChooseStrike();
    // The fighter is idle in a run where the bot's strikes count (not in the tutorial, an exam's
    // introduction, or a run that ends for the exam).
    static bool MayStrike();
    // Every mission of the current set is complete (the exam opens at the end of the run).
    static bool MissionsDone();

    // The side chosen by ChooseStrike after this frame's mistakes; 0 holds still.
    int WithMistakes(int side);

protected:
    void Start() override;
    void Update() override;

private:
    engine::RandomStream mistakes;
    double slipUntil = -1.0;
    bool holding = false; // the last choice was to wait for an enemy
};

} // namespace Korvan
