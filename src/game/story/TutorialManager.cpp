/*
 * Keeps the player's place in the tutorial and decides which panel shows. The index is loaded at
 * start, moved on and saved by TutorialCompleted, and while it is below AllDone ordinary input is
 * switched off every frame. ActivateTutorial makes a panel current, and Update then drives the
 * visibility of all panels from that pointer and from whether the game has started.
 */
#include "game/story/TutorialManager.h"

#include "game/core/Helpers.h"
#include "game/core/SceneManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "engine/ui/UiText.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/Tutorial.h"

namespace Korvan {

void TutorialManager::Start() {
    if (SaveLoadManager::instance) tutorialIndex = SaveLoadManager::instance->playerData.tutorialIndex;
}

void TutorialManager::Update() {
    SceneManager* scene = SceneManager::instance;
    // During the tutorial only the panels make the fighter strike.
    if (tutorialIndex < AllDone && scene) scene->inputStarted = false;
    const bool running = scene && scene->gameStarted;
    for (Tutorial* panel : tutorials)
        if (panel) Helpers::UpdateCanvasVisibilty(panel->canvasGroup, 3.0f, panel == activeTutorial && running, false);
}

void TutorialManager::ActivateTutorial(int tutorialId) {
    // A refused id leaves the current panel active.
    if (tutorialId < 0 || tutorialId >= TutorialCount || !tutorials[static_cast<std::size_t>(tutorialId)]) return;
    Tutorial* panel = tutorials[static_cast<std::size_t>(tutorialId)];
    // A run that ended during this tutorial leaves a stale enemy behind; watch the new one.
    panel->npc = nullptr;
    panel->ChangeState(0);
    panel->stateNo = 0;
    // ChangeState does not touch hitStateNo; without this reset a repeated two-tap panel would
    // stay in its finished state 4.
    panel->hitStateNo = 0;
    activeTutorial = panel;
}

void TutorialManager::TutorialCompleted() {
    // Reported before the index moves, so it names the tutorial just passed.
    if (AnalyticsManager::instance) AnalyticsManager::instance->TutorialPassed(tutorialIndex);
    // A player starting at 0 goes 0, 2, 3, 4; panel 1 is left out unless the saved index is
    // already 1.
    tutorialIndex = tutorialIndex == 0 ? 2 : tutorialIndex + 1;
    if (SaveLoadManager::instance) {
        SaveLoadManager::instance->playerData.tutorialIndex = tutorialIndex;
        SaveLoadManager::instance->SavePlayerData();
    }
}

void TutorialManager::SetTapState(int tapState, const std::string& str) {
    if (tapState != -1 && tapState != 0 && tapState != 1) return;
    tapSide = tapState;
    ShowText(tapLeft, tapState == -1);
    ShowText(tapRight, tapState == 1);
    // Hiding, or showing with an empty text, keeps the old tapText, so ShownTapText can still
    // return the last prompt while ShownTapSide is 0.
    if (tapState != 0 && !str.empty()) {
        tapText = str;
        SetTextIfDifferent(tapState == -1 ? tapLeft : tapRight, str);
    }
}

int TutorialManager::ShownTapSide() const { return tapSide; }

const std::string& TutorialManager::ShownTapText() const { return tapText; }

// The panel's states stay as they are; it just loses its visibility in Update.
void TutorialManager::CloseTutorial() { activeTutorial = nullptr; }

void TutorialManager::IncreaseTutorialStep() {
    // Acts from state 0 alone, so repeated calls do not restart state 1.
    if (activeTutorial && activeTutorial->stateNo == 0) activeTutorial->ChangeState(1);
}

} // namespace Korvan
