#include "game/core/WorldOrigin.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"

namespace Korvan {

namespace {

bool Busy(const engine::ParticleSystem* system) { return system && system->ParticleCount() > 0; }

// Ragdoll bodies and live particles are in world space of their own; wait until there are none.
bool WorldIsQuiet(const NpcManager* npcs, const CharacterManager* fighter) {
    if (fighter && (Busy(fighter->blood1) || Busy(fighter->blood2) || (fighter->ragdoll && fighter->ragdoll->IsActive())))
        return false;
    if (!npcs) return true;
    for (int i = 0; i < npcs->PoolTotal(); ++i) {
        const Npc* npc = npcs->At(i);
        if (npc->ragdollApplied || Busy(npc->blood) || Busy(npc->bloodBurst) || Busy(npc->fatalityBlood1) ||
            Busy(npc->fatalityBlood2))
            return false;
    }
    return true;
}

} // namespace

bool WorldOriginKeeper::ShiftWorld(float dx) {
    NpcManager* npcs = NpcManager::instance;
    if (!WorldIsQuiet(npcs, CharacterManager::instance)) return false;
    engine::Scene& scene = GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        engine::SceneObject* root = scene.Root(i);
        if (root->IsDestroyed() || root->GetComponent<engine::Canvas>()) continue;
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
    totalShift += dx;
    return true;
}

void WorldOriginKeeper::Update() {
    const CharacterManager* fighter = CharacterManager::instance;
    if (!fighter) return;
    const float x = fighter->Object().Position().x;
    if (std::fabs(x) > Limit) ShiftWorld(x > 0.0f ? Step : -Step);
}

} // namespace Korvan
