#pragma once
// Owner of every enemy: a fixed pool of 80 made at scene start, the two side lists of living
// enemies (nearest first), the endless spawner with its difficulty tiers and breaks, the
// tutorial's scripted enemies, marking, the enemies' strikes, and kill / pause for the scene.
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/math/Vector2.h"
#include "game/core/NpcList.h"

namespace engine {
class SceneObject;
struct Template;
} // namespace engine

namespace Korvan {

class Npc;
class MenuToggle;

class NpcManager : public engine::Singleton<NpcManager> {
public:
    static constexpr int poolSize = 80;
    static constexpr float baseSpawnDistance = 10.0f; // world units from the camera's x
    static constexpr float minSpeed = 3.0f;           // world units a second
    static constexpr float maxSpeed = 6.0f;
    static constexpr float MarkReleaseDistance = 7.0f; // world units
    static constexpr int MaxAlive = 10;       // no spawn with this many alive
    static constexpr int CrowdedSide = 6;     // a side this full gets no new enemy
    static constexpr int ExcessSide = 7;      // a side this full loses its farthest at a hit

    // The waiting enemies and the live ones by side, nearest first; changed here only (spawning,
    // killing, returning to the pool).
    NpcList npcPool;
    NpcList leftNpcs;
    NpcList rightNpcs;
    // Scene references (set by the scene builder).
    const engine::Template* npcPrefab = nullptr;
    engine::SceneObject* poolTransform = nullptr;
    engine::SceneObject* activeTransform = nullptr;
    engine::SceneObject* uiTransform = nullptr;
    MenuToggle* bloodToggler = nullptr;
    bool paused = false;         // PauseAll / ContinueAll: the enemies stand still
    int killCount = 0;           // enemies killed this run; counted by the enemies, cleared at the run's start
    int lieutenantKillCount = 0; // lieutenants killed this level; counted by them, cleared by the story
    // When the run's difficulty clock started (seconds of CurrentTimeExact); set at the run's
    // start, and moved on by the tutorial.
    double gameStartTime = 0.0;
    // Spawning's own state, set here only: the difficulty tier (from the run's time), and from
    // tier 81 the spawns counted towards a break (progress of targetProgress) and the break itself.
    int diffTier = 0;
    int progress = 0;
    int targetProgress = 30;
    bool spawnBreak = false;

    NpcList& ListOf(int side) { return side < 0 ? leftNpcs : rightNpcs; }
    const NpcList& ListOf(int side) const { return side < 0 ? leftNpcs : rightNpcs; }
    int AliveCount() const { return leftNpcs.Count() + rightNpcs.Count(); }
    // The blood setting: on when there is no switch.
    bool BloodOn() const;

    void Initialize();
    Npc* PlayerAttackCheck(int side, float xPosition);
    void NpcMarkCheck(int side);
    void NpcAttackCheck(int side);
    Npc* SpawnEnemy(int side, float gap, float spd, int type);
    void PrepareSpawn(float minGap, float maxGap, int typeL, int typeR, float spd);
    void SpawnEnemyStarting(int side);
    void OnGameStart();
    void OnGameOver();
    void KillAll(engine::Vector2 impactVector, engine::Vector2 randomAmount, Npc* keepAlive);
    void SilentKillAll();
    void PauseAll();
    void ContinueAll();
    void RemoveNpc(int side);
    void ResetNpc(Npc* npcToReset);
    void ResetAndRemove(int side);
    void CheckAndDestroyExcessEnemy();

    // Difficulty tier for seconds since the run started: clamp(trunc(t - 5), 0, 90).
    static int TierFor(double secondsSinceStart);
    // Spawn speed at a tier: min(sqrt(tier * 9 / 50 + 9), 6).
    static float SpeedFor(int tier);
    // Chance weight of a special enemy at a tier: min(tier^2 / 39900 + 1, 2) (out of 4).
    static float SpecialWeightFor(int tier);
    // Half the width of the view at the fight's depth, plus a margin: a running enemy farther
    // than this from the camera is not drawn or animated (worked out once per frame).
    float CullHalfWidth() const { return cullHalfWidth; }
    float CameraX() const { return cameraX; }

    // Every enemy of the pool: pooled, listed, or dead and waiting to be pooled.
    int PoolTotal() const { return static_cast<int>(allNpcs.size()); }
    // Every enemy made at scene start, by index 0 to PoolTotal() - 1.
    Npc* At(int index) const { return allNpcs[static_cast<std::size_t>(index)]; }
    // Enemies that are neither pooled, nor listed, nor dead on their way back to the pool.
    // Always 0 unless something lost track of one.
    int LostCount() const;

protected:
    void Start() override;
    void Update() override;

private:
    Npc* TakeFromPool();
    void SpawnTutorialEnemy(int tutorialIndex);
    float PlayerX() const;
    float RandomGap(int tier) const;

    std::vector<Npc*> allNpcs;
    float cullHalfWidth = 1e9f;
    float cameraX = 0.0f;
};

} // namespace Korvan
