/*
 * Runs the fighter as a small state machine: Update takes one queued strike while Idle,
 * StartAttack picks the target and the end point of the dash, and UpdateRunning moves the body
 * there and delivers the blow on arrival. ChangeState is the shared gate that stamps start times,
 * resets the playback speed and handles the weapon trails, so the target must be settled before it
 * is called for Running. GotHit puts the fighter into Falling, where Update does nothing, and
 * Reset stands him up again. Events of the skeleton clips set the playback speed and drive the
 * story's finishing move.
 */
#include "game/core/CharacterManager.h"

#include <cmath>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AudioManager.h"
#include "game/core/InputManager.h"
#include "game/core/MenuManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "game/core/SceneManager.h"
#include "game/items/HeldWeapons.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

// Without the equipment component (a bare test scene) the fighter fights with its fists.
const char* const BareCategory = "Fist";

// Null when there is no item manager, no weapon in hand or no category on it; callers read that as
// bare fists with no extra reach.
const WeaponCategory* EquippedCategory() {
    const ItemManager* items = ItemManager::instance;
    return items && items->currentWeapon ? items->currentWeapon->category : nullptr;
}

std::string IdleAnimation() {
    return ItemManager::instance ? ItemManager::instance->GetIdleString() : std::string(BareCategory) + "Idle";
}

// Without an item manager, index 2 gives "FistAttack2".
std::string AttackAnimation(int comboIndex) {
    return ItemManager::instance ? ItemManager::instance->GetAttackString(comboIndex)
                                 : std::string(BareCategory) + "Attack" + std::to_string(comboIndex);
}

void ToggleTrails(bool on) {
    if (ItemManager::instance) ItemManager::instance->ToggleTrails(on);
}

void DropItems(engine::Vector2 impactVector) {
    if (ItemManager::instance) ItemManager::instance->DropItems(impactVector);
}

// Makes the three weapon copies' x and y scale positive again, undoing a mirrored throw.
void StraightenWeapons() {
    if (!ItemManager::instance || !ItemManager::instance->weapons) return;
    for (engine::SpriteRenderer* renderer : ItemManager::instance->weapons->weaponSpriteRenderers) {
        if (!renderer) continue;
        const engine::Vector3 scale = renderer->Object().LocalScale();
        // Only the signs of x and y change: (-0.8, 0.8, 1) becomes (0.8, 0.8, 1), so the size of
        // the weapon is kept.
        renderer->Object().SetLocalScale({std::fabs(scale.x), std::fabs(scale.y), scale.z});
    }
}

} // namespace

const char* ToString(CharacterManager::State state) {
    switch (state) {
    case CharacterManager::State::Deactive: return "Deactive";
    case CharacterManager::State::Idle: return "Idle";
    case CharacterManager::State::Running: return "Running";
    case CharacterManager::State::Recovering: return "Recovering";
    case CharacterManager::State::Falling: return "Falling";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "?";
}

void CharacterManager::Awake() {
    // One random dark red is drawn here and shared by both emitters, so the two sprays match; a
    // draw of 0.5 gives a red channel of 0.5.
    const engine::Color bloodColor =
        engine::Color::Lerp(engine::Color(0.38f, 0, 0, 1), engine::Color(0.62f, 0, 0, 1), engine::Random::Value());
    for (engine::ParticleSystem* blood : {blood1, blood2})
        if (blood) blood->startColor = blood->startColorAlt = bloodColor;
}

// Both handlers capture this, so each connection made here is dropped in OnDisable. If the input
// manager does not exist yet when this runs, taps stay unconnected until the component is enabled
// again.
void CharacterManager::OnEnable() {
    if (InputManager::instance)
        attackConnection =
            InputManager::instance->OnAttackPressed.Connect([this](int attackSide) { OnAttackPressed(attackSide); });
    if (skeletonAnimation)
        eventConnection = skeletonAnimation->SubscribeEvents(
            [this](engine::TrackEntry& entry, const engine::EventKey& event) { OnSkeletonEvent(entry, event); });
}

void CharacterManager::OnDisable() {
    attackConnection.Disconnect();
    eventConnection.Disconnect();
}

void CharacterManager::Start() { currentState = State::Idle; }

void CharacterManager::Activate() { ChangeState(State::Idle); }

void CharacterManager::OnAttackPressed(int attackSide) {
    // Taps made while recovering, falling or inactive are dropped, whereas one made during a dash
    // waits in the queue for the next Idle frame.
    if (currentState == State::Idle || currentState == State::Running) inputQueue.Enqueue(attackSide);
}

// Each change first puts playback back to normal speed, so a "Speed" event from one strike cannot
// carry over into the next state.
void CharacterManager::ChangeState(State newState) {
    SetAnimationTimeScale(1.0f);
    switch (newState) {
    case State::Recovering:
        ToggleTrails(false);
        // A miss also costs the strikes queued during its dash; without this they would fire as
        // soon as the recovery ended.
        inputQueue.Clear();
        recoveryStartTime = engine::Time::CurrentTimeExact();
        break;
    case State::Running: {
        // Trails are switched on only for a dash at an enemy, not for one at a coin or into the
        // air, which is why markedNpc has to be set beforehand.
        if (markedNpc) ToggleTrails(true);
        runStartTime = engine::Time::CurrentTimeExact();
        const engine::Vector3 p = Object().Position();
        runStartPlayerPos = {p.x, p.y};
        break;
    }
    case State::Idle: ToggleTrails(false); break;
    default: break;
    }
    currentState = newState;
}

float CharacterManager::GetReach() const {
    const WeaponCategory* category = EquippedCategory();
    return category ? category->reach : 0.0f;
}

// The farthest x a strike to that side can reach. At x = 2 with a reach of 0.5, side -1 gives 2 -
// 3.5 = -1.5.
float CharacterManager::GetThreatXPos(int threatSide) const {
    return Object().Position().x + (baseRange + GetReach()) * static_cast<float>(threatSide);
}

// A true result also proves that the story manager exists; StartAttack relies on this when it uses
// the story pointer without another check.
bool CharacterManager::InStoryFight() const {
    const SceneManager* scene = SceneManager::instance;
    const StoryManager* story = StoryManager::instance;
    return scene && !scene->isEndless && story && story->introCompleted;
}

// False when there is no miniboss at all, so a missing one never starts the finishing move.
bool CharacterManager::MinibossHasNoHitsLeft() const {
    const StoryManager* story = StoryManager::instance;
    return story && story->miniboss && story->miniboss->hitSides.empty();
}

void CharacterManager::Update() {
    const double now = engine::Time::CurrentTimeExact();
    const SceneManager* scene = SceneManager::instance;
    if (scene && scene->gameStarted && (scene->isEndless || InStoryFight())) {
        // The flag outlives the strike that set it: set at 10.0, it is cleared by the first update
        // after 11.0, and each further hit restarts the second.
        if (isZooming && lastZoomTime + zoomDuration < now) isZooming = false;
    }
    switch (currentState) {
    case State::Idle: ProcessInput(); break;
    case State::Running: UpdateRunning(now); break;
    case State::Recovering:
        // A miss therefore blocks new strikes for about 0.3 seconds: 0.1 of dash, then 0.2 of
        // recovery.
        if (now - recoveryStartTime >= baseRecoveryTime) {
            ChangeState(State::Idle);
            QueueAnimation(IdleAnimation(), true);
        }
        break;
    default: break;
    }
}

// Takes a single request per call, since StartAttack leaves Idle and the rest must wait until the
// dash is over.
void CharacterManager::ProcessInput() {
    if (inputQueue.Empty()) return;
    side = inputQueue.Dequeue();
    FaceLeft(side == -1);
    StartAttack();
}

void CharacterManager::UpdateRunning(double now) {
    // The position comes from elapsed time rather than from steps added up, so the frame rate does
    // not alter the dash: 0.05 seconds in, t is 0.5. The cap at 1 makes a long frame end on the
    // target instead of beyond it.
    const float t = std::min(static_cast<float>((now - runStartTime) / runTime), 1.0f);
    const engine::Vector2 p = runStartPlayerPos + (runTargetPos - runStartPlayerPos) * t;
    const engine::Vector3 current = Object().Position();
    Object().SetPosition({p.x, p.y, current.z});
    if (t < 1.0f) return;
    if (!willHit) {
        ChangeState(State::Recovering);
        return;
    }
    // Idle is set before the blow is dealt, so the fighter is already out of Running on either way
    // out of this method and can take the next strike in the following update.
    ChangeState(State::Idle);
    const StoryManager* story = StoryManager::instance;
    // The story's finishing move takes over from here.
    if (InStoryFight() && story && !story->levelCompleted && MinibossHasNoHitsLeft()) return;
    const engine::Vector2 impact = ItemManager::instance ? ItemManager::instance->GetImpactVector(comboIndex) : engine::Vector2{};
    // Empty for a coin or for a kill already dealt in StartAttack, in which case the dash simply
    // ends.
    if (markedNpc) markedNpc->GotHit(impact);
}

// Decides the whole outcome up front: target, end point, hit or miss, and sound. The dash that
// follows only plays it out, and UpdateRunning reads willHit and markedNpc when it arrives.
void CharacterManager::StartAttack() {
    const WeaponCategory* category = EquippedCategory();
    const bool isFist = !category || category->id == BareCategory;
    const float threat = GetThreatXPos(side);
    markedNpc = npcManager ? npcManager->PlayerAttackCheck(side, threat) : nullptr;

    PlayAnimation(AttackAnimation(comboIndex), false);
    // Advanced after the clip name is built, so this strike uses the old index; 3 wraps round to
    // 0.
    comboIndex = (comboIndex + 1) % 4;

    const SceneManager* scene = SceneManager::instance;
    StoryManager* story = StoryManager::instance;
    const bool storyFight = InStoryFight();
    const bool levelCompleted = story && story->levelCompleted;
    const engine::Vector3 me = Object().Position();
    const float s = static_cast<float>(side);
    bool isCoin = false;

    if (!markedNpc) {
        willHit = false;
        runTargetPos = {me.x + baseRange * s, me.y};
        // With an active miniboss behind the strike, the fighter swings on the spot instead of
        // moving away. For a miniboss at 5, the fighter at 2 and a strike to the left, (5 - 2) *
        // -1 is negative.
        if (storyFight && !levelCompleted && story->miniboss && story->miniboss->Object().ActiveInHierarchy() &&
            (story->miniboss->Object().Position().x - me.x) * s < 0.0f)
            runTargetPos = {me.x, me.y};
        MonetizationManager* coins = MonetizationManager::instance;
        if (coins && coins->coinSpawned && coins->coinObject) {
            const float coinX = coins->coinObject->Position().x;
            // The threat line lies on the side of the strike, so this also rejects a strike away
            // from the coin: with the fighter at 0, a coin at 2 on side 1 is below a threat of 3
            // but not below -3.
            const bool counts = coins->coinSide == 1 ? coinX < threat : coinX > threat;
            if (counts) {
                willHit = true;
                isCoin = true;
                runTargetPos = {coinX, me.y};
            }
        }
    } else {
        willHit = true;
        const engine::Vector3 enemy = markedNpc->Object().Position();
        // Stops one weapon's reach short of the enemy, at the enemy's height: an enemy at 6 and a
        // reach of 1 give 5 when striking right.
        runTargetPos = {enemy.x - GetReach() * s, enemy.y};
        markedNpc->WaitToGetHit();
        // Never dash backwards at an enemy standing closer than the reach.
        if (runTargetPos.x * s < me.x * s) runTargetPos = {me.x, enemy.y};
    }

    bool isMiss = true;
    if (willHit) {
        isZooming = true;
        lastZoomTime = engine::Time::CurrentTimeExact();
        // A hit goes from Running straight to Idle, so the idle clip is queued now; a miss gets it
        // when Update ends the recovery.
        QueueAnimation(IdleAnimation(), true);
        const bool endless = scene && scene->isEndless;
        const bool introCompleted = story && story->introCompleted;
        // Only a story fight that is under way, with a miniboss that has no hit sides left, falls
        // through to the finishing move. That strike keeps isMiss true and so sounds like a miss.
        if (endless || levelCompleted || !introCompleted || !MinibossHasNoHitsLeft()) {
            isMiss = false;
        } else if (story) {
            story->StartFatality();
        }
    }
    // A swing that found no target still lands on a miniboss marked for the kill. The blow is
    // dealt here at once, and willHit is raised after the block above, so this strike sets no zoom
    // but still skips the recovery.
    if (!willHit && storyFight && !levelCompleted && story->miniboss && story->miniboss->markedForKill) {
        story->miniboss->Hit();
        willHit = true;
    }
    // An enemy that still has hit sides left gets the miss sound, although the dash ends in its
    // GotHit all the same.
    if (willHit && markedNpc && !markedNpc->hitSides.empty()) isMiss = true;

    if (AudioManager::instance) AudioManager::instance->HitSound(isFist, isMiss, isCoin);
    // Comes last because entering Running records the start of the dash and checks markedNpc for
    // the trails.
    ChangeState(State::Running);
}

void CharacterManager::GotHit(engine::Vector2 iVector, bool applyRagdoll) {
    if (npcManager && npcManager->BloodOn()) {
        if (blood1) blood1->Play();
        if (blood2) blood2->Play();
    }
    if (!deathCounted) {
        deathCounted = true;
        StatManager::Add(StatManager::Deaths, 1);
    }
    // Only a ragdoll fall scatters the items, with a quarter of the body's velocity: (8, 4)
    // becomes (2, 1).
    if (applyRagdoll && ragdoll) {
        ragdoll->Apply();
        ragdoll->SetRootVelocity(iVector);
        DropItems(iVector / 4.0f);
    }
    // This also cuts off a dash in progress, so the blow it was carrying is never delivered.
    ChangeState(State::Falling);
    if (SceneManager::instance) SceneManager::instance->Shake();
}

void CharacterManager::OnSkeletonEvent(engine::TrackEntry& /*entry*/, const engine::EventKey& event) {
    static const engine::EventId Speed = engine::EventId::Of("Speed");
    static const engine::EventId Fatality = engine::EventId::Of("Fatality");
    if (event.id == Speed) {
        // Zero and negative values are ignored, since they would freeze or reverse the clip; the
        // new speed lasts until the next event or state change.
        if (event.floatValue > 0.0f) SetAnimationTimeScale(event.floatValue);
    } else if (event.id == Fatality) {
        // The integer selects the stage of the finishing move: 1 lights the trails, 0 ends the
        // move with a shake, and other values run what follows it.
        if (event.intValue == 1) {
            ToggleTrails(true);
        } else if (event.intValue == 0) {
            if (StoryManager::instance) StoryManager::instance->EndFatality();
            if (SceneManager::instance) SceneManager::instance->Shake();
        } else if (StoryManager::instance) {
            StoryManager::instance->AfterFatality();
        }
    }
}

// Safe to call on a standing fighter: the death count is rearmed and the belt refreshed in any
// state, while the body is restored only after a fall.
void CharacterManager::Reset() {
    deathCounted = false;
    if (currentState == State::Falling) {
        if (blood1) blood1->Stop();
        if (blood2) blood2->Stop();
        ChangeState(State::Idle);
        if (skeletonAnimation) skeletonAnimation->SetEnabled(true);
        if (ragdoll && !ragdoll->Remove())
            engine::Log::Warning("[CharacterManager] the ragdoll could not be removed; carrying on");
        const engine::Vector3 p = Object().Position();
        // Height and depth return to their standing values, while x is kept so that he gets up
        // where he fell.
        Object().SetPosition({p.x, StandingY, StandingZ});
        if (ItemManager::instance) ItemManager::instance->RecoverItems();
        PlayAnimation(AttackAnimation(engine::Random::Range(0, 4)), false);
        QueueAnimation(IdleAnimation(), true);
        StraightenWeapons();
    }
    if (ItemManager::instance) ItemManager::instance->UpdateBelt();
}

void CharacterManager::FaceLeft(bool faceLeft) {
    if (skeletonAnimation) skeletonAnimation->SetFlipX(faceLeft);
}

// Does nothing without a valid skeleton, as do the two helpers below, so the state machine also
// runs in a scene that has no figure.
void CharacterManager::PlayAnimation(const std::string& name, bool loop) {
    if (skeletonAnimation && skeletonAnimation->IsValid()) skeletonAnimation->SetAnimation(0, name, loop);
}

void CharacterManager::QueueAnimation(const std::string& name, bool loop) {
    if (skeletonAnimation && skeletonAnimation->IsValid()) skeletonAnimation->AddAnimation(0, name, loop, 0.0f);
}

void CharacterManager::SetAnimationTimeScale(float scale) {
    if (skeletonAnimation && skeletonAnimation->IsValid()) skeletonAnimation->SetTimeScale(scale);
}

} // namespace Korvan
