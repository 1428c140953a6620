#include "game/core/WorldOrigin.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"

namespace Korvan {

void WorldOriginKeeper::ShiftWorld(float dx) {
    NpcManager* npcs = NpcManager::instance;
    engine::Scene& scene = GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        engine::SceneObject* root = scene.Root(i);
        if (root->IsDestroyed() || root->GetComponent<engine::Canvas>()) continue;
        // The world mover counts the distance travelled, not a place: the parallax layers
        // measure from it, so moving it would make them jump.
        if (SceneManager::instance && root == SceneManager::instance->mover) continue;
        engine::Vector3 p = root->LocalPosition();
        p.x -= dx;
        root->SetLocalPosition(p);
    }
    if (CharacterManager* fighter = CharacterManager::instance) {
        fighter->runStartPlayerPos.x -= dx;
        fighter->runTargetPos.x -= dx;
    }
    if (npcs)
        for (int i = 0; i < npcs->PoolTotal(); ++i) npcs->At(i)->slideTarget -= dx;
    // Ragdoll bodies move with their figures; loose particles are left behind, a few drops at most.
    GetEngine().Physics().ShiftOrigin({dx, 0.0f});
    totalShift += dx;
}

void WorldOriginKeeper::Update() {
    const CharacterManager* fighter = CharacterManager::instance;
    if (!fighter) return;
    const float x = fighter->Object().Position().x;
    if (std::fabs(x) > Limit) ShiftWorld(x > 0.0f ? Step : -Step);
}

} // namespace Korvan
