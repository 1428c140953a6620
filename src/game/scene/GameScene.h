#pragma once
// The one game scene, built in code: which objects exist, what they carry, how they are wired.

namespace engine {
class Scene;
struct Template;
} // namespace engine

namespace Korvan {

void BuildGameScene(engine::Scene& scene);

// Templates the scene makes copies of.
const engine::Template& EnemyTemplate();
const engine::Template& StarTemplate();

} // namespace Korvan
