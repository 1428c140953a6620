#pragma once
// The leaderboard screen: its canvas (above the game's), the three ranking tabs, the list of
// rows, the name dialog, the version pop-up, the title menu and the menu entry that opens it.
namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace Korvan {

class LeaderboardsManager;

// Builds the screen and wires it into the manager. The menu entry goes under `menuParent` (the
// start menu) inside a holder of its own, which is what the manager hides when offline.
// Returns the loading indicator it builds, for the items' loadingObject.
engine::SceneObject* BuildLeaderboardUi(engine::Scene& scene, LeaderboardsManager& manager, engine::SceneObject* menuParent);

} // namespace Korvan
