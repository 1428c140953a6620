/*
 * Steps a tutorial panel frame by frame: it waits until the watched enemy is marked for kill,
 * stops game time, prompts a side, and on a tap there restarts time and queues the strike.
 * hitStateNo follows the two-tap lesson, while stateNo follows the single-tap lesson on panels 0
 * and 1 and the looping figure fight on panels 2 and 3. TutorialManager picks the active panel,
 * resets both counters in ActivateTutorial and is told when the last tap lands. The figures move
 * on unscaled time, so they keep going while the game stands still.
 */
#include "game/story/Tutorial.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/localization/LanguageManager.h"
#include "engine/ui/UiFigure.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

void Freeze(bool frozen) { engine::Time::SetTimeScale(frozen ? 0.0f : 1.0f); }

// Puts the strike straight into the fighter's queue, because TutorialManager holds inputStarted
// false during the lessons.
void Strike(int side) {
    if (CharacterManager::instance) CharacterManager::instance->inputQueue.Enqueue(side);
}

void Prompt(int side, const char* key) {
    if (TutorialManager::instance) TutorialManager::instance->SetTapState(side, LanguageManager::Text(key));
}

void HidePrompts() {
    if (TutorialManager::instance) TutorialManager::instance->SetTapState(0, "");
}

void MoveFigureTowards(engine::UiFigure* figure, float x, float speed) {
    if (!figure) return;
    engine::Vector3 p = figure->Object().LocalPosition();
    p.x = engine::Mathf::MoveTowards(p.x, x, speed * engine::Time::UnscaledDeltaTime());
    figure->Object().SetLocalPosition(p);
}

void PlaceFigure(engine::UiFigure* figure, float x) {
    if (!figure) return;
    engine::Vector3 p = figure->Object().LocalPosition();
    p.x = x;
    figure->Object().SetLocalPosition(p);
}

} // namespace

bool TappedThisFrame(int side) {
    // Integer division: a width of 1081 gives 540, and a touch at exactly 540 counts for neither
    // side.
    const float half = static_cast<float>(engine::Screen::Width() / 2);
    for (const engine::Touch& touch : engine::Input::Touches())
        if (side > 0 ? touch.position.x > half : touch.position.x < half) return true;
    return false;
}

Npc* Tutorial::WatchedEnemy() {
    // The lookup repeats on later calls until an enemy is found, then sticks to that one;
    // ActivateTutorial clears npc so that a new run looks again.
    if (!npc && NpcManager::instance) npc = NpcManager::instance->ListOf(FirstSide()).First();
    return npc;
}

// Entering a state again restarts it, clock included. On panels 0 and 1, state 2 leaves the
// pictures as they are and simply ends the lesson.
void Tutorial::ChangeState(int newState) {
    if (id <= 1) {
        if (newState == 0) {
            if (step1) step1->SetActive(true);
            if (step2) step2->SetActive(false);
        } else if (newState == 1) {
            if (step1) step1->SetActive(false);
            if (step2) step2->SetActive(true);
        }
    } else {
        StartDemonstrationState(newState);
    }
    stateNo = newState;
    stateStartTime = engine::Time::UnscaledTimeExact();
}

void Tutorial::StartDemonstrationState(int newState) {
    if (newState == 0) {
        // The negative x mirrors the enemy. It is set on every loop because panel 3 turns it round
        // in state 1.
        if (enemySkeleton) enemySkeleton->Object().SetLocalScale({-1.2f, 1.2f, 0.6f});
        PlaceFigure(playerSkeleton, -100.0f);
        PlaceFigure(enemySkeleton, 250.0f);
        if (playerSkeleton) playerSkeleton->SetAnimation("FistIdle", true);
        if (enemySkeleton) enemySkeleton->SetAnimation("Run", true);
    } else if (newState == 1) {
        // Panel 3's enemy has jumped behind the fighter.
        if (id == 3 && enemySkeleton) enemySkeleton->Object().SetLocalScale({1.2f, 1.2f, 0.6f});
        if (playerSkeleton) playerSkeleton->SetAnimation("FistAttack1", false);
        if (enemySkeleton) enemySkeleton->SetAnimation("Block1", false);
    }
}

void Tutorial::Update() {
    // Only the active panel acts; a panel still fading out after its run just shows.
    const bool active = TutorialManager::instance && TutorialManager::instance->activeTutorial == this;
    if (id <= 1) {
        if (active) UpdateSingleTap();
    } else {
        if (active) UpdateDoubleTap();
        UpdateDemonstration();
    }
}

void Tutorial::UpdateSingleTap() {
    Npc* enemy = WatchedEnemy();
    if (!enemy || !enemy->markedForKill) return;
    const int tapSide = FirstSide();
    // The two branches exclude each other, so a touch in the frame that freezes the game is not
    // taken as the answer; the earliest tap that counts is in the next frame.
    if (stateNo == 0) {
        ChangeState(1);
        Freeze(true);
        Prompt(tapSide, "tap");
    } else if (stateNo == 1 && TappedThisFrame(tapSide)) {
        Freeze(false);
        Strike(tapSide);
        ChangeState(2);
        if (TutorialManager::instance) TutorialManager::instance->TutorialCompleted();
        HidePrompts();
    }
}

void Tutorial::UpdateDoubleTap() {
    Npc* enemy = WatchedEnemy();
    // This gate holds for every step below: if the mark goes away, the lesson waits in its current
    // hit state.
    if (!enemy || !enemy->markedForKill) return;
    const int firstSide = FirstSide();
    switch (hitStateNo) {
    case 0:
        hitStateNo = 1;
        Freeze(true);
        Prompt(firstSide, "tap");
        break;
    case 1:
        if (TappedThisFrame(firstSide)) {
            Freeze(false);
            Strike(firstSide);
            hitStateNo = 2;
            // Scaled time, unlike stateStartTime: the 0.4 before the second prompt is counted in
            // game time, so the first strike plays out before the next freeze.
            hitStateChangeTime = engine::Time::CurrentTimeExact();
            HidePrompts();
        }
        break;
    case 2:
        if (engine::Time::CurrentTimeExact() - hitStateChangeTime > SecondTapDelay) {
            hitStateNo = 3;
            Freeze(true);
            // The second tap is on the left for both panels. Panel 2 began on the left, hence
            // "tapAgain"; panel 3 began on the right and now turns round.
            Prompt(-1, id == 2 ? "tapAgain" : "tap");
        }
        break;
    case 3:
        if (TappedThisFrame(-1)) {
            Freeze(false);
            Strike(-1);
            if (TutorialManager::instance) TutorialManager::instance->TutorialCompleted();
            hitStateNo = 4;
            HidePrompts();
            if (id == 3) {
                // Normal play begins, with the difficulty clock held back for a gentle start.
                if (TutorialManager::instance) TutorialManager::instance->activeTutorial = nullptr;
                // This lasts because TutorialCompleted has moved the index from 3 to 4, AllDone,
                // where TutorialManager::Update stops clearing the flag.
                if (SceneManager::instance) SceneManager::instance->inputStarted = true;
                if (NpcManager::instance) NpcManager::instance->gameStartTime = engine::Time::CurrentTimeExact() + 15.0;
            }
        }
        break;
    default: break;
    }
}

void Tutorial::UpdateDemonstration() {
    const double inState = engine::Time::UnscaledTimeExact() - stateStartTime;
    if (stateNo == 0) {
        // From 250 to 100 at 150 a second takes one second, just the length of this state.
        MoveFigureTowards(enemySkeleton, 100.0f, 150.0f);
        if (inState > 1.0) ChangeState(1);
    } else if (stateNo == 1) {
        // On panel 2 the fighter steps from -100 to 0 and pushes the enemy from 100 to 200, in 0.1
        // seconds. On panel 3 the two swap places, 200 units in 0.2 seconds. The rest of the
        // second shows the result before the loop restarts.
        MoveFigureTowards(playerSkeleton, id == 2 ? 0.0f : 100.0f, 1000.0f);
        MoveFigureTowards(enemySkeleton, id == 2 ? 200.0f : -100.0f, 1000.0f);
        if (inState > 1.0) ChangeState(0);
    }
}

} // namespace Korvan
