/*
 * Drives one pooled enemy from activation to its return to the pool. Activate picks its look and
 * rank from hitSides, the list of sides from which it must still be struck, and Update then runs
 * the current state: approach, block slide, strike or fall. WaitToGetHit takes one entry off that
 * list and GotHit reads what is left, calling Die at zero. Hit goes the other way: it freezes the
 * run and starts the killing strike, whose animation events land the blows and end the game. Die
 * hands the body to the ragdoll, and Reset undoes all of it before the enemy is reused.
 */
#include "game/core/Npc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/AudioManager.h"
#include "game/core/CharacterManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/core/HitMarkers.h"
#include "game/core/MenuManager.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/missions/MissionManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

bool RunGoing() { return SceneManager::instance && SceneManager::instance->gameStarted; }
bool EndlessRun() { return SceneManager::instance && SceneManager::instance->isEndless; }

// Enemies wear the catalogue's records. Before the equipment has loaded it (pooled enemies are
// made before it starts) there is none: bare hands and no hat until the enemy is activated.
Weapon* CatalogueWeapon(const std::string& id) {
    const ItemManager* items = ItemManager::instance;
    if (!items || !items->CatalogueLoaded()) return nullptr;
    Weapon* weapon = items->catalogue.FindWeapon(id);
    if (!weapon) engine::Log::Warning("[Npc] the catalogue has no weapon " + id);
    return weapon;
}

Hat* CatalogueHat(const std::string& id) {
    const ItemManager* items = ItemManager::instance;
    if (!items || !items->CatalogueLoaded()) return nullptr;
    Hat* hat = items->catalogue.FindHat(id);
    if (!hat) engine::Log::Warning("[Npc] the catalogue has no hat " + id);
    return hat;
}

// Returns a reference, so the bare-handed name is a static that outlives the call. A missing
// weapon and a weapon without a category both count as "Fist", which keeps the animation names
// built from it valid.
const std::string& CategoryId(const Weapon* weapon) {
    static const std::string bare = "Fist";
    return weapon && weapon->category ? weapon->category->id : bare;
}

} // namespace

const char* ToString(Npc::State state) {
    switch (state) {
    case Npc::State::Deactive: return "Deactive";
    case Npc::State::Running: return "Running";
    case Npc::State::Hitting: return "Hitting";
    case Npc::State::Waiting: return "Waiting";
    case Npc::State::Triggered: return "Triggered";
    case Npc::State::Falling: return "Falling";
    case Npc::State::Dead: return "Dead";
    }
    return "?";
}

void Npc::Awake() {
    if (!currentWeapon) currentWeapon = CatalogueWeapon("fist0");
    if (!currentHat) currentHat = CatalogueHat("hat0");
    // The three carriers may share a follower or have none, so each follower is collected once.
    // They start switched off; Hit, Die and StartJustBlood turn them on when blood has to sit on
    // the body, and Reset turns them off again.
    for (engine::SceneObject* carrier : {bloodTransform, bloodBurstTransform, head})
        if (engine::BoneFollower* follower = carrier ? carrier->GetComponent<engine::BoneFollower>() : nullptr)
            if (std::find(followers.begin(), followers.end(), follower) == followers.end()) followers.push_back(follower);
    FollowBones(false);
}

void Npc::ShowFigure(bool shown) {
    if (skeletonAnimation && skeletonAnimation->Enabled() != shown) skeletonAnimation->SetEnabled(shown);
}

void Npc::FollowBones(bool follow) {
    for (engine::BoneFollower* follower : followers)
        if (follower->Enabled() != follow) follower->SetEnabled(follow);
}

void Npc::OnEnable() {
    // The connection check prevents a second subscription, which would make each strike event
    // count twice. The callback holds this object, so OnDisable has to drop it.
    if (skeletonAnimation && !eventConnection.Connected())
        eventConnection = skeletonAnimation->SubscribeEvents(
            [this](engine::TrackEntry& entry, const engine::EventKey& event) { OnSkeletonEvent(entry, event); });
}

void Npc::OnDisable() {
    eventConnection.Disconnect();
}

void Npc::Start() { mainCamera = engine::Camera::main; }

float Npc::X() const { return Object().Position().x; }

void Npc::SetX(float x) {
    engine::Vector3 p = Object().Position();
    p.x = x;
    Object().SetPosition(p);
}

void Npc::SetAnimationTimeScale(float scale) {
    if (skeletonAnimation && skeletonAnimation->IsValid()) skeletonAnimation->SetTimeScale(scale);
}

void Npc::FaceLeft(bool faceLeft) {
    if (skeletonAnimation && skeletonAnimation->IsValid()) skeletonAnimation->SetFlipX(faceLeft);
}

void Npc::PlayRunAnimation() {
    const bool fist = CategoryId(currentWeapon) == "Fist";
    if (skeletonAnimation && skeletonAnimation->IsValid()) skeletonAnimation->SetAnimation(0, fist ? "FistRun" : "Run", true);
}

void Npc::SetWornColor(engine::Color color, bool twoHandedToo) {
    hatSprite.SetColor(color);
    weapon1Sprite.SetColor(color);
    weapon2Sprite.SetColor(color);
    if (twoHandedToo) weapon2hSprite.SetColor(color);
}

// Expects hitSides, side and speed to be set beforehand. Fewer than two hits makes a plain enemy,
// exactly two a coloured one with a dagger, three or more a lieutenant that keeps the hat and
// weapon it already has.
void Npc::Activate() {
    Object().SetActive(true);
    const std::size_t count = hitSides.size();
    if (count < 2) {
        hatSprite.SetColor(engine::Color::Black());
        currentWeapon = CatalogueWeapon("fist0");
    } else if (count == 2) {
        // Two hits from one side, such as {1, 1}, give the red samurai; {1, -1} gives the green
        // look of an enemy that changes sides between the blows. GotHit later tells the two apart
        // by the hat's id.
        const bool sameSide = hitSides[0] == hitSides[1];
        currentHat = CatalogueHat(sameSide ? "samurai" : "goku");
        currentWeapon = CatalogueWeapon("dagger" + std::to_string(engine::Random::Range(1, 5)));
        EquipHat();
        EquipWeapon();
        SetWornColor(sameSide ? engine::Color::Red() : engine::Color::Green(), false);
    } else {
        SetWornColor(engine::Color::Black(), true);
    }
    markedForKill = false;
    if (RunGoing() && EndlessRun() && hitMarkers) hitMarkers->Initialize();
    isLieutenant = count >= 3;
    if (isLieutenant) hatGlow.SetShown(true);
    if (!EndlessRun() && hitMarkers) hitMarkers->SetAlpha(0.0f);
    // Remembered for Continue, because Pause overwrites speed with zero.
    pausedSpeed = speed;
    SetAnimationTimeScale(1.0f);
    FaceLeft(side == 1);
    ChangeState(State::Running);
    // The full count is the divisor of the health bar in GotHit, so it has to be taken before any
    // blow shortens hitSides.
    totalHitSides = static_cast<int>(count);
    if (isLieutenant && MenuManager::instance) {
        MenuManager::instance->bossHpBarPercentage = 1.0f;
        MenuManager::instance->UpdateBossHp(totalHitSides);
    }
}

void Npc::EquipHat() {
    const bool bare = !currentHat || currentHat->id == "hat0";
    hatSprite.SetShown(!bare);
    if (!bare) hatSprite.SetSprite(currentHat->sprite);
}

void Npc::EquipWeapon() {
    // All three slots are hidden first, so nothing of a weapon worn earlier stays visible when the
    // new one uses another slot or none.
    weapon1Sprite.SetShown(false);
    weapon2Sprite.SetShown(false);
    weapon2hSprite.SetShown(false);
    if (!currentWeapon || currentWeapon->id == "fist0" || !currentWeapon->category) return;
    if (currentWeapon->category->twoHanded) {
        weapon2hSprite.SetShown(true);
        weapon2hSprite.SetSprite(currentWeapon->sprite);
    } else if (currentWeapon->category->dualWield) {
        weapon1Sprite.SetShown(true);
        weapon2Sprite.SetShown(true);
        weapon1Sprite.SetSprite(currentWeapon->sprite);
        weapon2Sprite.SetSprite(currentWeapon->sprite);
    } else {
        weapon1Sprite.SetShown(true);
        weapon1Sprite.SetSprite(currentWeapon->sprite);
    }
}

void Npc::ChangeState(State newState) {
    // Running is left out because Update decides there, by distance from the camera, whether the
    // figure is drawn. An enemy entering any other active state may have been hidden by that test
    // and has to be shown again.
    if (newState != State::Running && newState != State::Deactive) ShowFigure(true);
    if (newState == State::Running) {
        PlayRunAnimation();
    } else if (newState == State::Waiting && !hitSides.empty()) {
        if (skeletonAnimation && skeletonAnimation->IsValid())
            skeletonAnimation->SetAnimation(0, "Block" + std::to_string(engine::Random::Range(0, 2)), false);
        // The front entry is the side of the next blow, so the enemy must stand there before it
        // can be struck again. With side 1 and a front of -1 it leaves list 1, becomes first of
        // list -1 and turns around. The old list must be left while side still names it.
        const int nextSide = hitSides.front();
        if (side != nextSide && manager) {
            // Jumps over the fighter: it becomes the nearest enemy of the other side.
            manager->ListOf(side).Remove(this);
            manager->ListOf(nextSide).AddFirst(this);
            side = nextSide;
            FaceLeft(side == 1);
        }
        const CharacterManager* fighter = CharacterManager::instance;
        const float dashTargetX = fighter ? fighter->runTargetPos.x : X();
        slideTarget = dashTargetX + static_cast<float>(side) * BlockSlideDistance;
        // The speed is derived from the distance, so a slide takes BlockSlideTime whether the
        // enemy stays on its side or crosses over the fighter.
        slideSpeed = std::fabs(slideTarget - X()) / BlockSlideTime;
        waitEndTime = engine::Time::CurrentTimeExact() + BlockSlideTime;
    }
    currentState = newState;
}

// Takes the marker from alpha 1 to 0 in a third of a second of game time; the last line catches
// the step that goes below zero.
void Npc::FadeMarker() {
    if (!hitMarkers) return;
    const float alpha = hitMarkers->Alpha();
    if (alpha > 0.0f) hitMarkers->SetAlpha(alpha - 3.0f * engine::Time::DeltaTime());
    if (hitMarkers->Alpha() < 0.0f) hitMarkers->SetAlpha(0.0f);
}

void Npc::Update() {
    const float dt = engine::Time::DeltaTime();
    const float s = static_cast<float>(side);
    switch (currentState) {
    case State::Running: {
        float x = X();
        ShowFigure(!manager || std::fabs(x - manager->CameraX()) < manager->CullHalfWidth());
        if (Npc* ahead = NpcList::Previous(this)) {
            const float aheadX = ahead->X();
            const float d = std::fabs(x - aheadX);
            // A faster follower pushes the one ahead.
            if (d < gap) ahead->speed = speed;
            // The second in line keeps 1.3 from the nearest enemy and those further back keep gap.
            // With the nearest at 5 on side 1, a second one at 6 is set back to 6.3; on side -1
            // the same case gives -6.3.
            const float minimum = NpcList::Previous(ahead) ? gap : 1.3f;
            if (d < minimum) x = aheadX + minimum * s;
        }
        // Side 1 stands to the right and moves left, side -1 the reverse, so the sign always
        // carries the enemy towards the fighter.
        SetX(x - s * speed * dt);
        break;
    }
    case State::Hitting: {
        FadeMarker();
        if (const CharacterManager* fighter = CharacterManager::instance) {
            const engine::Vector3 p = Object().Position();
            const engine::Vector3 goal{fighter->Object().Position().x + hitDistance * s, p.y, p.z};
            Object().SetPosition(engine::Vector3::MoveTowards(p, goal, 30.0f * dt));
        }
        break;
    }
    case State::Waiting: {
        if (hitSides.empty()) break;
        // Multiplying by the side mirrors the test, so one comparison serves both directions. For
        // side -1 with a target of -4, an enemy at -1 compares 1 < 4 and slides on; a step past -4
        // is cut back to the target.
        if (const float x0 = X(); x0 * s < slideTarget * s) {
            const float x = x0 + s * slideSpeed * dt;
            SetX(x * s > slideTarget * s ? slideTarget : x);
        }
        // Faster enemies recover sooner: at speed 3 the wait is 0.2 s after the slide, at speed 6
        // it is 0 and at speed 0 it is 0.4 s.
        const double standUp = waitEndTime + 0.2 + ((speed - 3.0) / -3.0) * 0.2;
        if (engine::Time::CurrentTimeExact() > standUp) {
            PlayRunAnimation();
            currentState = State::Running;
        }
        break;
    }
    case State::Falling: {
        engine::Vector3 p = Object().Position();
        // Eases the body to depth -2, covering a share of the remaining way each frame. The clamp
        // matters on long frames: a dt of 0.15 would give 1.5 and overshoot.
        p.z += (-2.0f - p.z) * engine::Mathf::Clamp01(dt * 10.0f);
        Object().SetPosition(p);
        FadeMarker();
        FadeRestingBody();
        // FadeRestingBody may already have reset the enemy. Without this check a second Reset
        // could follow in the same frame and hand it to the manager twice.
        if (currentState == State::Falling) CanReset();
        break;
    }
    case State::Dead:
        CanReset();
        FadeMarker();
        break;
    default: break;
    }
}

bool Npc::CanBeHit() const {
    return currentState == State::Running || currentState == State::Hitting || currentState == State::Triggered;
}

bool Npc::CanHit() const {
    switch (currentState) {
    case State::Deactive:
    case State::Hitting:
    case State::Waiting:
    case State::Falling:
    case State::Dead: return false;
    default: break;
    }
    const CharacterManager* fighter = CharacterManager::instance;
    if (!fighter) return false;
    const float s = static_cast<float>(side);
    // The distance is measured outwards on the enemy's own side: at -2 with the fighter at 0, side
    // -1 gives 2. An enemy that has passed the fighter yields a negative value and so counts as in
    // reach.
    return X() * s - fighter->Object().Position().x * s <= hitDistance;
}

// Takes the landed blow off the front of hitSides before entering Waiting, since ChangeState reads
// the new front to choose the side. From {1, -1} the list becomes {-1}, the items turn white and
// the enemy crosses over. Outside a run nothing is taken off.
void Npc::WaitToGetHit() {
    if (RunGoing()) {
        if (!hitSides.empty()) hitSides.erase(hitSides.begin());
        // One hit left: the worn items turn white.
        if (hitSides.size() == 1 && !isLieutenant) SetWornColor(engine::Color::White(), false);
    }
    ChangeState(State::Waiting);
}

// Works from the entries left in hitSides, so the landed blow must already have been removed, as
// WaitToGetHit does. Zero left means death; otherwise only the boss bar and hit count of a
// lieutenant change. With 3 of 4 blows left the bar shows 0.75.
void Npc::GotHit(engine::Vector2 hitVector) {
    const int remaining = static_cast<int>(hitSides.size());
    if (isLieutenant) {
        if (StoryManager::instance) ++StoryManager::instance->hitsTaken;
        if (MenuManager::instance) {
            MenuManager::instance->bossHpBarPercentage =
                totalHitSides > 0 ? static_cast<float>(remaining) / static_cast<float>(totalHitSides) : 0.0f;
            MenuManager::instance->UpdateBossHp(remaining);
        }
    }
    if (remaining == 0) {
        // Kills are counted only during a run, so fights outside one leave the totals alone.
        // Missions hear of kills in endless runs only, with 3 for the side-changing special enemy,
        // 2 for the other special one and 0 for the rest.
        if (RunGoing() && manager) {
            ++manager->killCount;
            const bool endless = EndlessRun();
            MissionManager* missions = MissionManager::instance;
            if (isLieutenant) {
                ++manager->lieutenantKillCount;
                if (endless && missions) missions->OnEnemyKilled(0);
            } else if (isSpecial) {
                if (endless) {
                    if (EndlessManager::instance) EndlessManager::instance->OnSpecialEnemyKilled();
                    if (missions) missions->OnEnemyKilled(currentHat && currentHat->id == "goku" ? 3 : 2);
                }
            } else if (endless) {
                if (EndlessManager::instance) EndlessManager::instance->OnNormalEnemyKilled();
                if (missions) missions->OnEnemyKilled(0);
            }
        }
        Die(hitVector);
    }
    if (manager) manager->CheckAndDestroyExcessEnemy();
}

void Npc::Die(engine::Vector2 hitVector) {
    // A body already falling must not die again: that would apply the ragdoll, restart the fade
    // clock and take it off the list a second time.
    if (currentState == State::Falling) return;
    ShowFigure(true);
    weapon2hSprite.SetSprite(nullptr);
    FollowBones(true);
    const float s = static_cast<float>(side);
    if (manager && manager->BloodOn()) {
        // The spray leans away from the fighter's blow.
        if (blood) {
            blood->direction = {-s * 0.6f, 1.0f, 0.0f};
            blood->Play();
        }
        if (bloodBurst) bloodBurst->Play();
    }
    // One random factor scales both parts, which varies the force but keeps the angle. The vector
    // is written for side 1 and mirrored for the other: {5, 4} with a factor of 1 throws an enemy
    // of side -1 at {-5, 4}, away from the fighter.
    const float r = engine::Random::Range(0.8f, 1.2f);
    if (ragdoll) {
        ragdoll->Apply();
        ragdoll->SetRootVelocity({r * hitVector.x * s, r * hitVector.y});
    }
    ragdollApplied = true;
    fallStartTime = engine::Time::CurrentTimeExact();
    ReattachBlood(blood, bloodTransform);
    ReattachBlood(bloodBurst, bloodBurstTransform);
    ChangeState(State::Falling);
    if (!manager) return;
    NpcList& list = manager->ListOf(side);
    // RemoveNpc is told only the side, not the enemy, so it is used just when this one heads the
    // list.
    if (list.First() == this) {
        manager->RemoveNpc(side);
    } else if (node.list) {
        // Only the nearest enemy of a side can die in play; keep the lists sound regardless.
        engine::Log::Warning("[Npc] an enemy died that was not the nearest of its side");
        node.list->Remove(this);
    }
}

void Npc::ReattachBlood(engine::ParticleSystem* emitter, engine::SceneObject* restParent) {
    if (!emitter || !restParent) return;
    // The emitter rides the body part named like its rest parent, which the ragdoll moves.
    if (engine::SceneObject* part = ragdoll ? ragdoll->BoneObject(restParent->Name()) : nullptr)
        emitter->Object().SetParent(part, true);
}

void Npc::RestoreBlood(engine::ParticleSystem* emitter, engine::SceneObject* restParent, engine::Vector3 position,
                       engine::Vector3 rotation) {
    // The parent is restored before the local position and rotation are set, because both are
    // relative to it.
    if (!emitter || !restParent) return;
    if (emitter->Object().Parent() != restParent) emitter->Object().SetParent(restParent, false);
    emitter->Object().SetLocalPosition(position);
    emitter->Object().SetLocalEulerAngles(rotation);
}

// Starts the killing strike. Order matters: the run is stopped and its input dropped first, then
// both figures take their states, and CompleteHit comes last to start the paired animations.
void Npc::Hit() {
    hitDistance = StrikingHitDistance;
    FollowBones(true);
    CharacterManager* fighter = CharacterManager::instance;
    if (SceneManager* scene = SceneManager::instance) {
        // Ending the run here also makes WaitToGetHit and GotHit stop counting blows and kills.
        scene->gameStarted = false;
        scene->targetCameraZ = SceneManager::FatalityCameraZ;
        if (scene->chaserObject && fighter && fighter->head) {
            scene->chaserObject->SetParent(fighter->head, false);
            scene->chaserObject->SetLocalPosition({0, 0, 0});
        }
        if (scene->cam) scene->cam->verticalOffset = -0.3f;
    }
    if (manager) manager->PauseAll();
    // Has to follow PauseAll: it gives this striker back its speed and animation while the others
    // stay frozen.
    Continue();
    if (fighter) fighter->inputQueue.Clear();
    if (SceneManager::instance) SceneManager::instance->inputStarted = false;
    SetAnimationTimeScale(1.0f);
    ChangeState(State::Hitting);
    if (fighter) {
        fighter->ChangeState(CharacterManager::State::Falling);
        // Turns the fighter towards the striker: an enemy on side 1 is to the right, so the
        // fighter does not face left.
        fighter->FaceLeft(side == -1);
        fighter->side = -side;
    }
    CompleteHit();
}

void Npc::CompleteHit() {
    const int r = engine::Random::Range(0, 4);
    // The category names both halves of the scene, for example "FistFatality" here and
    // "FistFatalityGotHit" for the fighter, so the two animations match.
    const std::string& category = CategoryId(currentWeapon);
    if (skeletonAnimation && skeletonAnimation->IsValid()) skeletonAnimation->SetAnimation(0, category + "Fatality", false);
    if (AudioManager::instance) AudioManager::instance->StartFatalitySound();
    if (ItemManager::instance) ItemManager::instance->DropItems({0.0f, 4.0f});
    if (CharacterManager* fighter = CharacterManager::instance) fighter->PlayAnimation(category + "FatalityGotHit", false);
    engine::Vector2 hv{};
    if (currentWeapon && currentWeapon->category && !currentWeapon->category->hitVectors.empty()) {
        const auto& vectors = currentWeapon->category->hitVectors;
        // At most the first four vectors are used, and the modulo keeps the index valid for
        // shorter lists: a roll of 2 picks index 3 of four but index 1 of two. Without a weapon or
        // vectors the impact stays zero.
        const HitVector& v = vectors[static_cast<std::size_t>((r + 1) % std::min(static_cast<int>(vectors.size()), 4))];
        hv = {static_cast<float>(v.x), static_cast<float>(v.y)};
    }
    // Mirrored the opposite way from Die, as here the fighter is thrown: {6, 4} from an enemy on
    // side 1 becomes {-6, 4}, to the left and away from it.
    playerImpactVector = {-(hv.x * static_cast<float>(side)), hv.y};
}

// The strike's animation sets the timing through its events. Speed at 1 lands a blow and nudges
// the camera's chaser; Fatality 1 tells the menu that the strike has begun, 0 ends the sound and
// lands a blow, and 2 ends the game. Other values are ignored.
void Npc::OnSkeletonEvent(engine::TrackEntry& /*entry*/, const engine::EventKey& event) {
    static const engine::EventId Speed = engine::EventId::Of("Speed");
    static const engine::EventId Fatality = engine::EventId::Of("Fatality");
    // A killed striker's ragdoll still plays its killing strike to the end: none of it may land
    // (a revived fighter would be knocked down again, the fighter on the game-over screen too).
    if (currentState == State::Falling) return;
    CharacterManager* fighter = CharacterManager::instance;
    if (event.id == Speed) {
        if (event.floatValue != 1.0f) return;
        if (fighter) fighter->GotHit(playerImpactVector, false);
        if (SceneManager::instance && SceneManager::instance->chaserObject) {
            engine::SceneObject* chaser = SceneManager::instance->chaserObject;
            chaser->SetLocalPosition(chaser->LocalPosition() + engine::Vector3(playerImpactVector / 20.0f));
        }
    } else if (event.id == Fatality) {
        if (event.intValue == 1) {
            if (MenuManager::instance) MenuManager::instance->OnFatalityStart();
        } else if (event.intValue == 0) {
            if (AudioManager::instance) AudioManager::instance->EndFatalitySound();
            if (fighter) fighter->GotHit(playerImpactVector, false);
        } else if (event.intValue == 2) {
            if (SceneManager::instance) {
                // Read before GameOver runs, so the choice below rests on the mode in which the
                // strike was made.
                const bool beltExam = !SceneManager::instance->isEndless;
                SceneManager::instance->GameOver(false);
                if (beltExam && StoryManager::instance) StoryManager::instance->GameOver();
            }
        }
    }
}

void Npc::FadeRestingBody() {
    // With the camera standing still (the menus' demo fight) bodies would never leave the view,
    // pile up on the roof and use up the pool: after a while one fades out and goes back.
    if (dontReset || !skeletonAnimation) return;
    const double lying = engine::Time::CurrentTimeExact() - fallStartTime - BodyRestSeconds;
    if (lying <= 0.0) return;
    if (lying >= BodyFadeSeconds) {
        Reset();
        return;
    }
    // Halfway through BodyFadeSeconds this gives 0.5, multiplied into the skeleton's own alpha so
    // that a translucent figure does not turn more solid when the fade begins.
    const float alpha = 1.0f - static_cast<float>(lying / BodyFadeSeconds);
    SetTint(skeletonAnimation->color.WithAlpha(skeletonAnimation->color.a * alpha));
}

// Does the reset itself rather than just answering whether it may happen. The body counts as gone
// when it is more than 10 units to either side of the camera or more than 7 below it.
void Npc::CanReset() {
    if (dontReset) return;
    const engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::main;
    if (!camera) return;
    // After Die the emitter rides a ragdoll part, so it shows where the body really is, while the
    // enemy's own object can stay behind.
    const engine::Vector3 body = blood ? blood->Object().Position() : Object().Position();
    const engine::Vector3 eye = camera->Object().Position();
    if (std::fabs(body.x - eye.x) > 10.0f || body.y < eye.y - 7.0f) Reset();
}

void Npc::Reset() {
    ClearTint();
    hitSides.clear();
    hatGlow.SetShown(false);
    currentHat = CatalogueHat("hat0");
    currentWeapon = CatalogueWeapon("fist0");
    EquipHat();
    EquipWeapon();
    Object().SetLocalScale({1, 1, 1});
    if (hitMarkers) hitMarkers->Object().SetParent(&Object(), false);
    if (fatalityBlood1) fatalityBlood1->Stop();
    if (fatalityBlood2) fatalityBlood2->Stop();
    if (ragdollApplied) {
        // The emitters go back to their rest parents before the ragdoll is removed, so they are no
        // longer attached to its parts when it goes.
        RestoreBlood(blood, bloodTransform, bloodPos, bloodRotation);
        RestoreBlood(bloodBurst, bloodBurstTransform, bloodBurstPos, bloodBurstRotation);
        if (ragdoll && !ragdoll->Remove()) engine::Log::Warning("[Npc] no ragdoll to remove at reset");
        ragdollApplied = false;
    }
    FollowBones(false);
    ChangeState(State::Deactive);
    Object().SetActive(false);
    // The rank flags are cleared only after this call, so the manager can still read them while it
    // takes the enemy back.
    if (manager) manager->ResetNpc(this);
    isLieutenant = false;
    isSpecial = false;
    hitDistance = DefaultHitDistance;
}

// Takes the enemy out of play without ragdoll, blood or kill count. Only the side is passed on, so
// this has to be the nearest enemy of its side. With dontReset set, CanReset leaves the body where
// it is.
void Npc::SilentDie() {
    dontReset = true;
    if (manager) manager->RemoveNpc(side);
    currentState = State::Dead;
}

void Npc::Fell() {
    if (blood) blood->Stop();
    if (bloodBurst) bloodBurst->Stop();
    // Leaving Falling ends the depth easing and the timed fade; from here only CanReset returns
    // the body to the pool.
    currentState = State::Dead;
}

// Does not save the speed: Continue uses the value kept by Activate, so pausing twice cannot store
// a zero. A speed passed on by a follower since then is replaced on resuming.
void Npc::Pause() {
    speed = 0.0f;
    SetAnimationTimeScale(0.0f);
}

void Npc::Continue() {
    speed = pausedSpeed;
    SetAnimationTimeScale(1.0f);
}

void Npc::MarkForKill() {
    markedForKill = true;
    if (hitMarkers) hitMarkers->InRange();
}

void Npc::UnMarkForKill() {
    markedForKill = false;
    if (hitMarkers) hitMarkers->OutOfRange();
}

void Npc::SetTint(engine::Color color) {
    if (skeletonAnimation) skeletonAnimation->SetTint(color);
    // Lets ClearTint skip the skeleton of an enemy that was never tinted.
    tinted = true;
}

void Npc::ClearTint() {
    if (!tinted) return;
    if (skeletonAnimation) skeletonAnimation->ClearTint();
    tinted = false;
}

void Npc::StartJustBlood() {
    if (!manager || !manager->BloodOn()) return;
    FollowBones(true);
    if (fatalityBlood1) fatalityBlood1->Play();
    if (fatalityBlood2) fatalityBlood2->Play();
    if (bloodBurst) {
        bloodBurst->Play();
        // The search can return the burst itself along with its children, and that one is already
        // playing.
        for (auto* child : bloodBurst->Object().GetComponentsInChildren<engine::ParticleSystem>())
            if (child != bloodBurst) child->Play();
    }
}

void Npc::ShineBack() {
    if (SceneManager::instance) SceneManager::instance->Shine(engine::Color(1, 1, 1, 0), 0.5);
}

} // namespace Korvan
