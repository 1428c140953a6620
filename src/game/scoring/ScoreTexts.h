#pragma once
// The points and coins texts: a run's numbers with a letter during the run, the words at game
// over, and the belt exam's heading in story mode. A text is rewritten only when a value it shows
// changes, so a text set from elsewhere stays until then. Wired by the scene builder.
#include "engine/core/Component.h"

namespace engine {
class Text;
} // namespace engine

namespace Korvan {

class SceneManager;

class ScoreTexts : public engine::Component {
public:
    // Scene references (set by the scene builder).
    const SceneManager* scene = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* pointsText = nullptr;

    // Rewrites the texts if a shown value changed (each frame does it).
    void Refresh();

protected:
    void Update() override;

private:
    // The values last written; `shown` is false until the first write.
    bool shown = false;
    int shownPoints = 0, shownCoins = 0, shownCoinsWon = 0, shownLevel = 0;
    bool shownEndless = false, shownGameOver = false, shownLevelCompleted = false;
};

} // namespace Korvan
