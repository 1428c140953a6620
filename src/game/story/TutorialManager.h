#pragma once
// The tutorial of a new player's first endless run: the spawner sends its enemies one at a
// time, and each panel freezes the game when its enemy comes into reach, prompts a tap on one
// half of the screen and makes the fighter strike when the player taps there.
#include <array>
#include <string>

#include "engine/core/Singleton.h"

namespace engine {
class Text;
}

namespace Korvan {

class Tutorial;

class TutorialManager : public engine::Singleton<TutorialManager> {
public:
    static constexpr int TutorialCount = 4;
    // tutorialIndex from which every tutorial is done (the first run may still be going).
    static constexpr int AllDone = 4;
    // tutorialIndex of a player who has passed the tutorial (set once the first run ends).
    static constexpr int TutorialPassed = 5;

    // Scene references (set by the scene builder), and the tutorial showing (set here).
    std::array<Tutorial*, TutorialCount> tutorials{};
    Tutorial* activeTutorial = nullptr;
    // The next tutorial to show, 0 to AllDone, then TutorialPassed; saved as the player's
    // tutorialIndex. Set here, and to TutorialPassed by the scene manager when the first run ends.
    int tutorialIndex = 0;
    engine::Text* tapLeft = nullptr;
    engine::Text* tapRight = nullptr;

    void ActivateTutorial(int tutorialId);
    void TutorialCompleted();
    // -1 shows the left prompt, +1 the right one, 0 hides both; a non-empty text replaces the
    // shown prompt's text. Other values change nothing.
    void SetTapState(int tapState, const std::string& str);
    void CloseTutorial();
    void IncreaseTutorialStep();

    // Which prompt is showing: -1, +1, or 0 for none.
    int ShownTapSide() const;
    const std::string& ShownTapText() const;

protected:
    void Start() override;
    void Update() override;

private:
    int tapSide = 0;
    std::string tapText;
};

} // namespace Korvan
