/*
 * Moves enemies from the pool to a side list and back. Initialize fills npcPool; a spawn takes an
 * enemy from its front, sets it up, activates it and appends it to its side's list, whose first
 * entry is the one that marking and strikes look at. Update does both every frame and then, in
 * unpaused endless play, calls PrepareSpawn or the tutorial's spawner. PrepareSpawn turns the
 * run's time into a tier, and that into gaps, speed and types for SpawnEnemy. ResetNpc closes the
 * circle at the back of the pool.
 */
#include "game/core/NpcManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/CharacterManager.h"
#include "game/core/HitMarkers.h"
#include "game/core/MenuManager.h"
#include "game/core/Npc.h"
#include "game/core/SceneManager.h"
#include "game/items/StatManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

std::string ListCounts(const NpcManager& m) {
    return "leftNpcs=" + std::to_string(m.leftNpcs.Count()) + " rightNpcs=" + std::to_string(m.rightNpcs.Count());
}

} // namespace

void NpcManager::Start() { Initialize(); }

bool NpcManager::BloodOn() const { return !bloodToggler || bloodToggler->isOn; }

float NpcManager::PlayerX() const {
    return CharacterManager::instance ? CharacterManager::instance->Object().Position().x : 0.0f;
}

// Meant to run once, as each call adds another poolSize enemies. A template without an Npc ends
// the loop at once, since every copy comes from that same template.
void NpcManager::Initialize() {
    if (!npcPrefab) {
        engine::Log::Error("[NpcManager] no enemy template in the scene; no enemies will appear");
        return;
    }
    // Drawn once outside the loop, so the whole pool shares one red.
    const engine::Color bloodColor =
        engine::Color::Lerp(engine::Color(0.38f, 0, 0, 1), engine::Color(0.62f, 0, 0, 1), engine::Random::Value());
    for (int i = 0; i < poolSize; ++i) {
        engine::SceneObject& object = GetScene().Instantiate(*npcPrefab, poolTransform);
        Npc* npc = object.GetComponent<Npc>();
        if (!npc) {
            engine::Log::Error("[NpcManager] the enemy template has no Npc component");
            GetScene().Destroy(object);
            return;
        }
        npc->manager = this;
        for (engine::ParticleSystem* system : {npc->blood, npc->bloodBurst, npc->fatalityBlood1, npc->fatalityBlood2})
            if (system) system->startColor = system->startColorAlt = bloodColor;
        object.SetActive(false);
        npcPool.AddLast(npc);
        allNpcs.push_back(npc);
    }
}

void NpcManager::Update() {
    if (const engine::Camera* camera = engine::Camera::main) {
        const engine::Vector3 eye = camera->Object().Position();
        const float depth = (CharacterManager::instance ? CharacterManager::instance->Object().Position().z : 0.0f) - eye.z;
        cameraX = eye.x;
        // A view 20 units wide gives 10 + 1.5 = 11.5. Without a camera the last values stay.
        cullHalfWidth = camera->ViewSizeAt(std::fabs(depth)).x * 0.5f + 1.5f;
    }
    // These checks stand before the gate below, so they also run in story play and while paused.
    NpcMarkCheck(-1);
    NpcMarkCheck(1);
    NpcAttackCheck(-1);
    NpcAttackCheck(1);

    const SceneManager* scene = SceneManager::instance;
    if (!scene || !scene->gameStarted || !scene->isEndless || paused) return;
    const int alive = AliveCount();
    const int tutorialIndex = TutorialManager::instance ? TutorialManager::instance->tutorialIndex : TutorialManager::TutorialPassed;
    if (tutorialIndex > 3) {
        // The limit is tested before a call that spawns two, so 9 alive can become 11.
        if (alive < MaxAlive) PrepareSpawn(-1, -1, -1, -1, -1);
    } else if (alive == 0) {
        SpawnTutorialEnemy(tutorialIndex);
    }
}

// Called on an empty field, so the enemy starts 12 units from the fighter. As 12 is over
// SpawnEnemy's limit of 6, the gap it then keeps is drawn from 3 to 6.
void NpcManager::SpawnTutorialEnemy(int tutorialIndex) {
    if (TutorialManager::instance) TutorialManager::instance->ActivateTutorial(tutorialIndex);
    constexpr float gapValue = 12.0f;
    constexpr float speedValue = 4.0f;
    switch (tutorialIndex) {
    case 0: SpawnEnemy(1, gapValue, speedValue, 0); break;
    case 1: SpawnEnemy(-1, gapValue, speedValue, 0); break;
    case 2: SpawnEnemy(-1, gapValue, speedValue, 2); break;
    case 3: SpawnEnemy(1, gapValue, speedValue, 3); break;
    default: break;
    }
}

// Two limits keep the mark from flickering. With the threat x 2 units away, an enemy is marked
// inside 2, keeps the mark when pushed back to 5, and is released here beyond 7.
void NpcManager::NpcMarkCheck(int side) {
    Npc* head = ListOf(side).First();
    const CharacterManager* fighter = CharacterManager::instance;
    if (!head || !fighter) return;
    const float playerX = PlayerX();
    const float x = head->X();
    if (head->markedForKill) {
        const float distance = side > 0 ? x - playerX : playerX - x;
        if (distance > MarkReleaseDistance) head->UnMarkForKill();
    }
    if (!head->markedForKill) {
        const float threat = fighter->GetThreatXPos(side);
        if (side > 0 ? x < threat : x > threat) head->MarkForKill();
    }
}

void NpcManager::NpcAttackCheck(int side) {
    Npc* head = ListOf(side).First();
    const CharacterManager* fighter = CharacterManager::instance;
    if (head && fighter && head->CanHit() && fighter->currentState != CharacterManager::State::Running) head->Hit();
}

// A marked front enemy is returned whatever its distance, an unmarked one only when strictly
// nearer than xPosition. Those behind it are not considered, so nullptr does not mean the side is
// empty.
Npc* NpcManager::PlayerAttackCheck(int side, float xPosition) {
    Npc* head = ListOf(side).First();
    if (!head) return nullptr;
    if (head->markedForKill) return head;
    const float x = head->X();
    return (side > 0 ? x < xPosition : x > xPosition) ? head : nullptr;
}

// Anything under 6 seconds gives 0, 7.9 gives trunc(2.9) = 2, tier 81 comes at 86 seconds and the
// top tier at 95.
int NpcManager::TierFor(double secondsSinceStart) {
    const double shifted = std::trunc(secondsSinceStart - 5.0);
    return static_cast<int>(std::clamp(shifted, 0.0, 90.0));
}

// Tier 0 gives 3, tier 50 gives sqrt(18), about 4.24, and tier 90 about 5.02.
float NpcManager::SpeedFor(int tier) { return std::min(std::sqrt(tier * 9.0f / 50.0f + 9.0f), maxSpeed); }

float NpcManager::SpecialWeightFor(int tier) {
    return std::min(static_cast<float>(tier) * static_cast<float>(tier) / 39900.0f + 1.0f, 2.0f);
}

// Gaps shrink as the tier rises: tier 0 draws from 5 to 11, tier 90 from 2 to about 6.6. Above
// tier 32, a trims the top of the range; b lowers the whole range until tier 50.
float NpcManager::RandomGap(int tier) const {
    const float a = engine::Mathf::Clamp(std::sqrt(tier / 8.0f), 2.0f, 5.0f);
    const float b = std::min(std::sqrt(tier * 9.0f / 50.0f), 3.0f);
    return engine::Random::Range(2.0f, 10.0f - a) + 3.0f - b;
}

// An argument of -1 is worked out here; other values are taken as given.
void NpcManager::PrepareSpawn(float minGap, float maxGap, int typeL, int typeR, float spd) {
    // With progress 0 and a target of 30, thirty-one calls raise progress to 31; the next one
    // starts the break but still spawns its pair. Later calls then return until both sides are
    // empty. The tier tested is the one left by the previous spawn.
    if (diffTier >= 81) {
        if (spawnBreak && AliveCount() > 0) return;
        if (spawnBreak) {
            spawnBreak = false;
        } else if (progress > targetProgress) {
            progress = 0;
            targetProgress = engine::Random::Range(25, 40);
            spawnBreak = true;
        }
        ++progress;
    }

    diffTier = TierFor(engine::Time::CurrentTimeExact() - gameStartTime);
    // SpawnEnemy measures from the fighter on an empty side, so a gap of 4 becomes 14 there.
    const float extraLeft = leftNpcs.Empty() ? baseSpawnDistance : 0.0f;
    const float extraRight = rightNpcs.Empty() ? baseSpawnDistance : 0.0f;

    if (minGap == -1.0f || maxGap == -1.0f) {
        if (minGap == -1.0f) minGap = RandomGap(diffTier);
        if (maxGap == -1.0f) maxGap = RandomGap(diffTier);
    }
    const float smaller = std::min(minGap, maxGap);
    const float larger = std::max(minGap, maxGap);

    float leftGap = smaller;
    float rightGap = larger;
    if (leftNpcs.Empty()) {
        leftGap = smaller;
        rightGap = larger;
    } else if (rightNpcs.Empty()) {
        leftGap = larger;
        rightGap = smaller;
    } else {
        const float playerX = PlayerX();
        const float dl = std::fabs(leftNpcs.Last()->X() - playerX);
        const float dr = std::fabs(rightNpcs.Last()->X() - playerX);
        // The side whose last enemy is farther out gets the smaller gap, which evens the sides:
        // with 14 on the left, 11 on the right and gaps 3 and 6, both newcomers land at 17.
        if (dl > dr) {
            leftGap = smaller;
            rightGap = larger;
        } else {
            leftGap = larger;
            rightGap = smaller;
        }
    }
    leftGap += extraLeft;
    rightGap += extraRight;

    if (spd == -1.0f) spd = SpeedFor(diffTier);

    if (typeL == -1 || typeR == -1) {
        const float p = SpecialWeightFor(diffTier);
        // A special enemy comes when the draw is not above p: about one in four at weight 1, three
        // in ten at tier 90's 1.2.
        auto draw = [p] { return engine::Random::Range(0.0f, 4.0f) > p ? 0 : engine::Random::Range(2, 4); };
        if (typeL == -1) typeL = draw();
        if (typeR == -1) typeR = draw();
    }
    // Overrides the caller's types too, so tier 0 has one-hit enemies only.
    if (diffTier == 0) typeL = typeR = 0;

    if (rightNpcs.Count() >= CrowdedSide) {
        SpawnEnemy(-1, leftGap, spd, typeL);
        SpawnEnemy(-1, rightGap, spd, typeL);
    } else if (leftNpcs.Count() >= CrowdedSide) {
        SpawnEnemy(1, rightGap, spd, typeL);
        SpawnEnemy(1, leftGap, spd, typeL);
    } else {
        SpawnEnemy(-1, leftGap, spd, typeL);
        SpawnEnemy(1, rightGap, spd, typeR);
    }
}

// Takes the front while ResetNpc fills the back, so the enemy that has waited longest is used
// next. Gives null on an empty pool; callers test for that first.
Npc* NpcManager::TakeFromPool() {
    Npc* npc = npcPool.RemoveFirst();
    if (npc && activeTransform) npc->Object().SetParent(activeTransform, false);
    return npc;
}

Npc* NpcManager::SpawnEnemy(int side, float gap, float spd, int type) {
    const int pooled = npcPool.Count();
    if (pooled == 0) {
        engine::Log::Warning("[NpcManager.SpawnEnemy] NPC POOL EXHAUSTED! " + ListCounts(*this) + ". Cannot spawn.");
        return nullptr;
    }
    if (pooled <= 4)
        engine::Log::Warning("[NpcManager.SpawnEnemy] NPC pool low: " + std::to_string(pooled) + " remaining. " +
                             ListCounts(*this));
    Npc* npc = TakeFromPool();
    // The first hit is on the enemy's own side. For side 1, type 2 gives {1, 1}, type 3 gives {1,
    // -1} and type 0 just {1}.
    npc->hitSides.clear();
    npc->hitSides.push_back(side);
    if (type == 3) {
        npc->hitSides.push_back(-side);
        npc->isSpecial = true;
    } else if (type == 2) {
        npc->hitSides.push_back(side);
        npc->isSpecial = true;
    }
    // The parameter places the enemy, while npc->gap is what it keeps later, so a long starting
    // distance is not carried over.
    npc->gap = gap <= 6.0f ? gap : engine::Random::Range(3.0f, 6.0f);

    const float playerX = PlayerX();
    const float s = static_cast<float>(side);
    NpcList& list = ListOf(side);
    float x = playerX + gap * s;
    // Queues behind the last enemy, but no nearer to the fighter than baseSpawnDistance: last at 4
    // and gap 3 give 7, which becomes 10.
    if (!list.Empty()) {
        x = list.Last()->X() + gap * s;
        if ((x - playerX) * s < baseSpawnDistance) x = playerX + baseSpawnDistance * s;
    }
    const float z = CharacterManager::instance ? CharacterManager::instance->Object().Position().z : 0.0f;
    npc->Object().SetPosition({x, CharacterManager::StandingY, z});
    npc->side = side;
    npc->speed = std::min(spd, maxSpeed);
    if (npc->hitMarkers && uiTransform) {
        engine::SceneObject& marker = npc->hitMarkers->Object();
        marker.SetParent(uiTransform, false);
        marker.SetLocalScale({1, 1, 1});
        marker.SetSiblingIndex(0);
    }
    npc->Activate();
    // Joins the list last, because the placement above needs Last() to be the enemy in front.
    list.AddLast(npc);
    return npc;
}

// Measures from the camera, not the fighter, and leaves hitSides empty.
void NpcManager::SpawnEnemyStarting(int side) {
    if (npcPool.Empty()) {
        engine::Log::Warning("[NpcManager.SpawnEnemyStarting] NPC POOL EXHAUSTED! " + ListCounts(*this));
        return;
    }
    Npc* npc = TakeFromPool();
    const engine::Camera* camera = engine::Camera::main;
    const float viewX = camera ? camera->Object().Position().x : PlayerX();
    const CharacterManager* fighter = CharacterManager::instance;
    const engine::Vector3 me = fighter ? fighter->Object().Position() : engine::Vector3{0, CharacterManager::StandingY, 0};
    npc->Object().SetPosition({viewX + static_cast<float>(side) * 10.0f, me.y, me.z});
    npc->side = side;
    npc->speed = 5.0f;
    npc->hitSides.clear();
    npc->Activate();
    ListOf(side).AddLast(npc);
}

void NpcManager::OnGameStart() {
    gameStartTime = engine::Time::CurrentTimeExact();
    diffTier = 0;
    killCount = 0;
    lieutenantKillCount = 0;
    spawnBreak = false;
    progress = 0;
    targetProgress = 30;
}

// Call once a run: killCount stays as it is until OnGameStart, so a second call would add the same
// kills again.
void NpcManager::OnGameOver() {
    PauseAll();
    StatManager::Add(StatManager::EnemiesKilled, killCount);
}

// Each enemy draws its own impact, so x of 2 with a random 3 gives 2 to 5. keepAlive survives but
// leaves its list, so marking, PauseAll and AliveCount no longer reach it.
void NpcManager::KillAll(engine::Vector2 impactVector, engine::Vector2 randomAmount, Npc* keepAlive) {
    for (NpcList* list : {&leftNpcs, &rightNpcs}) {
        while (Npc* first = list->First()) {
            if (first == keepAlive) {
                list->Remove(first);
                continue;
            }
            first->Die({impactVector.x + engine::Random::Range(0.0f, randomAmount.x),
                        impactVector.y + engine::Random::Range(0.0f, randomAmount.y)});
            // A dying enemy leaves its list; make sure of it so the walk always ends.
            if (list->First() == first) list->Remove(first);
        }
    }
}

void NpcManager::SilentKillAll() {
    // Disabled before the lists empty, since Update answers an empty field in endless play with
    // new enemies. This class does not enable itself again.
    SetEnabled(false);
    for (NpcList* list : {&leftNpcs, &rightNpcs}) {
        while (Npc* first = list->First()) {
            first->SilentDie();
            if (list->First() == first) list->Remove(first);
        }
    }
}

// The walk reads each enemy's link after Pause returns, so Pause must leave it in its list; the
// same holds for Continue.
void NpcManager::PauseAll() {
    paused = true;
    for (NpcList* list : {&leftNpcs, &rightNpcs})
        for (Npc* npc = list->First(); npc; npc = NpcList::Next(npc)) npc->Pause();
}

void NpcManager::ContinueAll() {
    paused = false;
    for (NpcList* list : {&leftNpcs, &rightNpcs})
        for (Npc* npc = list->First(); npc; npc = NpcList::Next(npc)) npc->Continue();
}

int NpcManager::LostCount() const {
    int lost = 0;
    for (const Npc* npc : allNpcs) {
        // A set node.list means pooled or on a side; dying enemies are expected to be in neither.
        if (npc->node.list) continue;
        if (npc->currentState == Npc::State::Falling || npc->currentState == Npc::State::Dead) continue;
        ++lost;
    }
    return lost;
}

void NpcManager::RemoveNpc(int side) { ListOf(side).RemoveFirst(); }

// Resetting an enemy already in the pool only moves it to the back, so it cannot be listed twice.
void NpcManager::ResetNpc(Npc* npcToReset) {
    if (!npcToReset) return;
    npcPool.AddLast(npcToReset); // leaves any side list it was still in
    if (poolTransform) npcToReset->Object().SetParent(poolTransform, false);
}

void NpcManager::ResetAndRemove(int side) {
    NpcList& list = ListOf(side);
    if (Npc* farthest = list.RemoveLast()) farthest->Reset();
}

// Drops at most one enemy a side per call: 8 become 7, and the next call makes it 6.
void NpcManager::CheckAndDestroyExcessEnemy() {
    if (rightNpcs.Count() >= ExcessSide) ResetAndRemove(1);
    if (leftNpcs.Count() >= ExcessSide) ResetAndRemove(-1);
}

} // namespace Korvan
