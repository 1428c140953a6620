#pragma once
// The one game scene, built in code: which objects exist, what they carry, how they are wired.
#include <map>
#include <string>

namespace engine {
class Scene;
struct Template;
} // namespace engine

namespace Korvan {

void BuildGameScene(engine::Scene& scene);

// Extra key=value figures for the headless summary line (runs, kills, best score, ...).
std::map<std::string, std::string> GameSummary();

// Before the first scene loads: only errors reach the log in a release build.
void DisableDebugLogsInRelease();

// Whether the scene carries the auto-play bot and its driver (set before the scene is built).
void SetAutoPlay(bool enabled);
bool AutoPlayEnabled();

// Templates the scene makes copies of.
const engine::Template& EnemyTemplate();
const engine::Template& StarTemplate();

} // namespace Korvan
