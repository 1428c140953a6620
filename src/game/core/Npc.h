#pragma once
// One enemy fighter. Pooled by NpcManager, which places it and sets its side, speed, gap and
// hit sides; it runs at the fighter, keeps its distance to the enemy ahead, blocks and slides
// back while it needs more hits, dies into a ragdoll, or plays its killing strike.
#include <cstdint>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/NpcList.h"
#include "game/core/SlotPicture.h"

namespace engine {
class SceneObject;
class SkeletonAnimation;
class SkeletonRagdoll;
class ParticleSystem;
class Camera;
class BoneFollower;
class TrackEntry;
struct EventKey;
} // namespace engine

namespace Korvan {

class NpcManager;
class HitMarkers;
class Weapon;
class Hat;

class Npc : public engine::Component {
public:
    enum class State : std::int32_t { Deactive = 0, Running = 1, Hitting = 2, Waiting = 3, Triggered = 4, Falling = 5, Dead = 6 };

    // World units, and seconds for BlockSlideTime.
    static constexpr float DefaultHitDistance = 0.4f;
    static constexpr float StrikingHitDistance = 1.0f;
    static constexpr float BlockSlideDistance = 1.8f;
    static constexpr float BlockSlideTime = 0.1f;
    // A body still in view this long after its death fades out over BodyFadeSeconds and is pooled.
    static constexpr double BodyRestSeconds = 6.0;
    static constexpr double BodyFadeSeconds = 1.0;

    // The enemy's state, changed here unless a comment says otherwise; distances are world units,
    // times seconds of CurrentTimeExact.
    State currentState = State::Deactive;
    int side = 1;           // the side it comes from: -1 left, 1 right; set when spawned
    float speed = 3.0f;     // world units a second; set by the spawner and the story's steps
    float pausedSpeed = 3.0f; // the speed to go back to after PauseAll
    float gap = 3.0f;       // distance kept to the enemy in front; set by the spawner
    float hitDistance = DefaultHitDistance;
    // The sides the fighter must strike from, one a hit it takes; set when spawned, used up here.
    std::vector<int> hitSides;
    int totalHitSides = 0;
    bool markedForKill = false; // in the fighter's reach: his next strike is for it (MarkForKill)
    bool isLieutenant = false;  // three hits or more: a lieutenant (the exam's opponent among them)
    bool isSpecial = false;     // worth SpecialKillPoints; set by the spawner
    float slideTarget = 0.0f;
    float slideSpeed = 0.0f;
    double waitEndTime = 0.0;
    double fallStartTime = 0.0; // when the ragdoll death began
    engine::Vector2 playerImpactVector;
    bool ragdollApplied = false;
    bool dontReset = false;
    bool tinted = false;
    // Catalogue records (owned by ItemManager); nullptr is bare hands, no hat.
    Weapon* currentWeapon = nullptr;
    Hat* currentHat = nullptr;
    NpcListNode node;
    NpcManager* manager = nullptr;

    // Rest placement of the two blood emitters (from the template).
    engine::Vector3 bloodRotation{}, bloodBurstRotation{};
    engine::Vector3 bloodPos{}, bloodBurstPos{};

    // Scene references of the enemy template.
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::SkeletonRagdoll* ragdoll = nullptr;
    engine::ParticleSystem* blood = nullptr;
    engine::ParticleSystem* bloodBurst = nullptr;
    engine::ParticleSystem* fatalityBlood1 = nullptr;
    engine::ParticleSystem* fatalityBlood2 = nullptr;
    engine::SceneObject* head = nullptr;
    HitMarkers* hitMarkers = nullptr;
    SlotPicture hatSprite;
    SlotPicture weapon1Sprite;
    SlotPicture weapon2Sprite;
    SlotPicture weapon2hSprite;
    SlotPicture hatGlow;
    engine::SceneObject* bloodTransform = nullptr;
    engine::SceneObject* bloodBurstTransform = nullptr;

    void Activate();
    void ChangeState(State newState);
    void EquipHat();
    void EquipWeapon();
    void WaitToGetHit();
    void GotHit(engine::Vector2 hitVector);
    void Hit();
    void CompleteHit();
    void Die(engine::Vector2 hitVector);
    void SilentDie();
    void Fell();
    void Pause();
    void Continue();
    void MarkForKill();
    void UnMarkForKill();
    bool CanBeHit() const;
    bool CanHit() const;
    void CanReset();
    void FadeRestingBody();
    void Reset();
    void SetTint(engine::Color color);
    void ClearTint();
    void StartJustBlood();
    void ShineBack();

    // The objects that ride the figure's bones (chest and head, carrying the blood) follow them
    // only while asked: at a death, a killing strike or a story effect. Living enemies leave
    // them still, which saves their cost every frame.
    void FollowBones(bool follow);
    // Off-screen runners are neither drawn nor animated; everything else shows its figure.
    void ShowFigure(bool shown);

    // The enemy's x in the world.
    float X() const;
    // Plays the running clip of its weapon.
    void PlayRunAnimation();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::EventKey& event);
    void FadeMarker();
    void SetX(float x);
    void SetAnimationTimeScale(float scale);
    void FaceLeft(bool faceLeft);
    void SetWornColor(engine::Color color, bool twoHandedToo);
    void ReattachBlood(engine::ParticleSystem* emitter, engine::SceneObject* restParent);
    void RestoreBlood(engine::ParticleSystem* emitter, engine::SceneObject* restParent, engine::Vector3 position,
                      engine::Vector3 rotation);

    engine::Connection eventConnection;
    engine::Camera* mainCamera = nullptr;
    std::vector<engine::BoneFollower*> followers;

};

const char* ToString(Npc::State state);

} // namespace Korvan
