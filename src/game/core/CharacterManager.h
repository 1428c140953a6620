#pragma once
// The player's fighter. It never walks: each strike request taken from the input queue becomes
// one dash towards that side, which ends on the targeted enemy (a hit), on a coin, or in the
// air (a miss followed by a short recovery).
#include <cstdint>
#include <string>

#include "engine/core/ComponentRef.h"
#include "engine/core/Connection.h"
#include "engine/core/Singleton.h"
#include "engine/math/Vector2.h"
#include "game/core/SideQueue.h"

namespace engine {
class SceneObject;
class SkeletonAnimation;
class SkeletonRagdoll;
class ParticleSystem;
class Drawable;
class TrackEntry;
struct EventKey;
} // namespace engine

namespace Korvan {

class Npc;
class NpcManager;

class CharacterManager : public engine::Singleton<CharacterManager> {
public:
    enum class State : std::int32_t { Deactive = 0, Idle = 1, Running = 2, Recovering = 3, Falling = 4 };

    // Seconds, but comboSize (strikes in a combo).
    static constexpr double zoomDuration = 1.0;
    static constexpr float runTime = 0.1f;
    static constexpr float comboDuration = 3.0f;
    static constexpr float comboSize = 4.0f;
    static constexpr float baseRecoveryTime = 0.2f;
    // Height of the fighter's feet on the roof, and its depth.
    static constexpr float StandingY = 1.268555f;
    static constexpr float StandingZ = -1.22f;

    // The fighter's own state, changed here unless a comment says otherwise; times are seconds of
    // CurrentTimeExact, positions world units.
    State currentState = State::Deactive;
    float baseRange = 3.0f; // strike distance without the weapon's reach
    int side = 1;           // facing: -1 left, 1 right; the item menu turns him right
    int comboIndex = 0;     // the strike of the combo, 0 to 3
    // Strikes waiting, by side; filled by the taps (OnAttackPressed), the demo fight, the
    // tutorial and the bot.
    SideQueue inputQueue;
    engine::ComponentRef<Npc> markedNpc; // the enemy this strike is for
    bool willHit = false;
    double runStartTime = 0.0;
    engine::Vector2 runStartPlayerPos;
    engine::Vector2 runTargetPos;
    double recoveryStartTime = 0.0;
    bool isZooming = false; // a finishing strike's slow motion is on
    // This fall is already counted as a death.
    bool deathCounted = false;
    double lastZoomTime = 0.0;

    // Scene references (set by the scene builder).
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::SkeletonRagdoll* ragdoll = nullptr;
    NpcManager* npcManager = nullptr;
    engine::SceneObject* head = nullptr;
    engine::ParticleSystem* blood1 = nullptr;
    engine::ParticleSystem* blood2 = nullptr;

    void OnAttackPressed(int attackSide);
    void ChangeState(State newState);
    void Activate();
    void ProcessInput();
    void StartAttack();
    float GetReach() const;
    float GetRange() const { return baseRange; }
    float GetRecoveryTime() const { return baseRecoveryTime; }
    float GetThreatXPos(int threatSide) const;
    bool CanBeHit() const { return currentState != State::Running; }
    // A killing strike calls it more than once (its "Speed" and "Fatality" 0 events); the death
    // is counted at the first call only, until Reset stands the fighter up again.
    void GotHit(engine::Vector2 iVector, bool applyRagdoll);
    void Reset();

    // Mirrors the figure: facing left exactly when faceLeft.
    void FaceLeft(bool faceLeft);
    // Plays a clip on track 0 of the fighter's figure; the idle clip is queued after it.
    void PlayAnimation(const std::string& name, bool loop);
    void QueueAnimation(const std::string& name, bool loop);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::EventKey& event);
    void SetAnimationTimeScale(float scale);
    void UpdateRunning(double now);
    bool InStoryFight() const;
    bool MinibossHasNoHitsLeft() const;

    engine::Connection attackConnection;
    engine::Connection eventConnection;
};

const char* ToString(CharacterManager::State state);

} // namespace Korvan
