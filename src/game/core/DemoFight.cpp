/*
 * Each update while the train stands or the game is over, AutoNpc looks at the first enemy of each
 * side and hands it to DemoHead, which may call a follower and may queue a strike. lastHitRange
 * and lastNpcSpawnSide carry the choices from one update to the next.
 */
#include "game/core/DemoFight.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"

namespace Korvan {
namespace {

float SignOrOne(float value) { return value < 0.0f ? -1.0f : 1.0f; }

float CameraX() { return engine::Camera::main ? engine::Camera::main->Object().Position().x : 0.0f; }

} // namespace

void DemoFight::Start() {
    lastHitRange = engine::Random::Range(2.0f, 3.0f);
    // A draw of 0 gives -1 and a draw of 1 gives 1, so the side can never be 0.
    lastNpcSpawnSide = engine::Random::Range(0, 2) * 2 - 1;
}

void DemoFight::Update() {
    if (!scene) return;
    if (scene->currentState == SceneManager::State::trainArrived || scene->currentState == SceneManager::State::gameOver)
        AutoNpc();
}

void DemoFight::DemoHead(Npc* head, int strikeSide, engine::ComponentRef<Npc>& last) {
    if (!head || !head->CanBeHit() || !playerObject) return;
    const float playerX = playerObject->Position().x;
    const float d = std::fabs(head->X() - playerX);
    // Remembering the head in last keeps it from bringing a new follower on every update it stays
    // near.
    if (d < FollowerDistance && head != last) {
        last = head;
        const float next = playerX + lastHitRange * static_cast<float>(lastNpcSpawnSide) - CameraX();
        // Player at 1, camera at 0, range 2.5, side 1: next is 3.5, so the side flips to -1. The
        // following call gets -1.5 and flips back to 1.
        lastNpcSpawnSide = -static_cast<int>(SignOrOne(next));
        if (NpcManager::instance) NpcManager::instance->SpawnEnemyStarting(lastNpcSpawnSide);
    }
    if (d <= lastHitRange) {
        if (CharacterManager::instance) CharacterManager::instance->inputQueue.Enqueue(strikeSide);
        lastHitRange = engine::Random::Range(2.0f, 3.0f);
    }
}

void DemoFight::AutoNpc() {
    NpcManager* npcs = NpcManager::instance;
    if (!npcs || npcs->paused || !playerObject) return;
    Npc* left = npcs->leftNpcs.First();
    Npc* right = npcs->rightNpcs.First();
    if (!left && !right) {
        lastNpcSpawnSide = -static_cast<int>(SignOrOne(playerObject->Position().x - CameraX()));
        npcs->SpawnEnemyStarting(lastNpcSpawnSide);
    }
    // After a spawn both pointers here are still null, so DemoHead returns at once and the
    // newcomer waits for a later update.
    DemoHead(left, -1, lastLeft);
    DemoHead(right, 1, lastRight);
}

} // namespace Korvan
