#pragma once
// The scene's part for scoring, coins, missions and statistics: the coin on the roof with its
// sparkle, the combo counter, the mission rows with their lines, skip controls and hint, the
// game-over screen's item for coins, and the statistics list. Built after the fight's interface
// and wired to the managers already in the scene; everything it makes is owned by the scene.
namespace engine {
class Scene;
class SceneObject;
struct Template;
} // namespace engine

namespace Korvan {

struct GameUi;

struct ScoringUi {
    engine::SceneObject* coin = nullptr;
    engine::SceneObject* missions = nullptr;
    engine::SceneObject* itemPanel = nullptr;
    // The statistics list, hidden until a menu shows it.
    engine::SceneObject* statisticsPanel = nullptr;
};

ScoringUi BuildScoringUi(engine::Scene& scene, const GameUi& ui);

// One row of the statistics list: background, label on the left, value on the right.
const engine::Template& StatRowTemplate();

} // namespace Korvan
