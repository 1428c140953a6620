/*
 * Implements the steps a story level is made of: waits, animations, camera moves, opponent set-up,
 * movement, speech, summoning and tips. Start records the time and does the step's set-up, and
 * Update returns true once the step no longer holds the story up. Steps that act at once return
 * true straight away, while the others compare the clock with their duration. Missing figures or
 * managers are tolerated, so a level can go on without them. The summon and tip steps already act
 * in their constructors, before any Start.
 */
#include "game/story/LevelStep.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/core/CharacterManager.h"
#include "game/core/MenuManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/scenery/RelativeText.h"
#include "game/story/DialogManager.h"
#include "game/story/StoryManager.h"
#include "game/story/TipManager.h"
#include "game/items/Belts.h"

namespace Korvan {
namespace {

// Without a character the origin stands in, so positions derived from it stay defined.
engine::Vector3 PlayerPosition() {
    return CharacterManager::instance ? CharacterManager::instance->Object().Position() : engine::Vector3{};
}

bool TappedThisFrame() { return engine::Input::TouchCount() > 0 || engine::Input::PointerDown(); }

std::string WithoutHighlights(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
    return text;
}

// The catalogue record of an id, or the bare fallback with a warning: champion data comes from
// a server and may name an item this build does not have.
Weapon* WeaponOrFist(const std::string& id) {
    // Null comes back without an ItemManager, or when the catalogue lacks fist0 as well.
    ItemManager* items = ItemManager::instance;
    if (!items) return nullptr;
    if (Weapon* weapon = items->catalogue.FindWeapon(id)) return weapon;
    engine::Log::Warning("[StoryManager] no weapon \"" + id + "\" in the catalogue; the opponent fights with fist0");
    return items->catalogue.FindWeapon("fist0");
}

Hat* HatOrBare(const std::string& id) {
    ItemManager* items = ItemManager::instance;
    if (!items) return nullptr;
    if (Hat* hat = items->catalogue.FindHat(id)) return hat;
    engine::Log::Warning("[StoryManager] no hat \"" + id + "\" in the catalogue; the opponent wears hat0");
    return items->catalogue.FindHat("hat0");
}

} // namespace

float StoryRightEdge() {
    const auto width = static_cast<float>(engine::Screen::Width());
    // Without a StoryManager there is no projection to ask, so a point 6 units to the right of the
    // player stands in for the edge.
    if (!StoryManager::instance) return PlayerPosition().x + 6.0f;
    return StoryManager::instance->GetWorldPositionOnPlane({width, 0.0f, 0.0f}).x;
}

// The steps' shared clock. Being unscaled, it lets waits run on at normal speed while the game is
// slowed or paused.
float LevelStep::Now() { return engine::Time::UnscaledTime(); }

void LevelStep::Start() { startTime = Now(); }

bool LevelStep::Update() { return true; }

// --- wait ------------------------------------------------------------------------------------

void LevelStep_Wait::Start() { startTime = Now(); }

bool LevelStep_Wait::Update() { return Now() > startTime + duration; }

// --- animation -------------------------------------------------------------------------------

void LevelStep_Animation::Start() {
    startTime = Now();
    // The start time is already set at this point, so a skipped animation still takes its full
    // duration and the timing of the level holds.
    if (!skeleton || !skeleton->IsValid()) {
        engine::Log::Warning("[StoryManager] an animation step has no figure to animate; skipped");
        return;
    }
    // An empty name leaves the current animation running, and the step then only sets the flip.
    if (!animationName.empty() && !skeleton->SetAnimation(0, animationName, loop))
        engine::Log::Warning("[StoryManager] the figure has no animation \"" + animationName + "\"; it keeps its own");
    skeleton->SetFlipX(flip);
}

bool LevelStep_Animation::Update() { return Now() >= startTime + duration; }

// --- camera ----------------------------------------------------------------------------------

void LevelStep_CameraFocus::Start() {
    startTime = Now();
    chaser = SceneManager::instance ? SceneManager::instance->chaserObject : nullptr;
    if (target1) {
        targetPosition = target1->Position();
        // Aims at the midpoint of the two targets: x 2 and x 6 give 4. A second target without a
        // first is ignored.
        if (target2) targetPosition = targetPosition + (target2->Position() - targetPosition) * 0.5f;
    }
    if (chaser) chaser->SetPosition(targetPosition + offset);
    else engine::Log::Warning("[StoryManager] no camera follow target to focus");
}

bool LevelStep_CameraFocus::Update() { return true; }

// --- opponent edit ---------------------------------------------------------------------------

int LevelStep_NpcEdit::HitCount(int level) {
    // Ordinary levels grow by four hits each, so level 3 takes 22. Above RedBlackLevel the
    // champion's result decides instead.
    if (level <= Belts::RedBlackLevel) return 4 * level + 10;
    // A player who is the champion would be measured against their own result, so a fixed count is
    // used.
    if (StoryManager::PlayerIsChampion()) return OwnCopyHits;
    const std::optional<int> result = StoryManager::ChampionResult();
    if (!result) {
        engine::Log::Warning("[StoryManager] the saved champion has no readable result; the opponent takes " +
                             std::to_string(level + 1) + " hits");
        return level + 1;
    }
    // One hit more than the champion's result, so a result of 57 gives 58.
    return *result + 1;
}

float LevelStep_NpcEdit::SpeedFor(int level) {
    // Adds a sixth per level to a base of 3, so level 6 gives 4, until MaxSpeed caps it.
    return std::min(static_cast<float>(level) * 0.16666667f + 3.0f, MaxSpeed);
}

void LevelStep_NpcEdit::Start() {
    startTime = Now();
    if (!npc) {
        engine::Log::Warning("[StoryManager] an opponent edit has no opponent; skipped");
        return;
    }
    const int count = HitCount(level);
    // The value -1 marks the edit that opens the fight: it works out the speed, adds the hit sides
    // and activates the opponent. Any other value only changes the speed. The computed speed
    // replaces the marker, so starting the same step again would not add the sides twice.
    if (speed == -1.0f) {
        speed = SpeedFor(level);
        // Seeded with the level: every attempt at a level meets the same sequence of sides.
        engine::Random::InitState(static_cast<std::uint32_t>(level));
        npc->hitSides.reserve(npc->hitSides.size() + static_cast<std::size_t>(count));
        // Maps a draw of 0 to -1 and a draw of 1 to 1. The draws must follow the seeding directly,
        // because another draw in between would change the sequence for the level.
        for (int i = 0; i < count; ++i) npc->hitSides.push_back(engine::Random::Range(0, 2) * 2 - 1);
        // Set before activation too, so a pause and resume of the fight keeps the opponent running.
        npc->speed = speed;
        npc->Activate();
    }
    npc->speed = speed;
}

bool LevelStep_NpcEdit::Update() { return true; }

// --- object movement -------------------------------------------------------------------------

void LevelStep_ObjectMovement::Start() {
    startTime = Now();
    elapsedTime = 0.0f;
    const engine::Vector3 player = PlayerPosition();
    // One unit inside the right edge, at the player's height and depth.
    targetPosition = {StoryRightEdge() - 1.0f, player.y, player.z};
    if (!objectToMove) {
        engine::Log::Warning("[StoryManager] an object movement has nothing to move; skipped");
        return;
    }
    originalPosition = objectToMove->Position();
    // Keeps a zero duration from dividing by zero; the first Update with a positive frame time
    // then places the object on its target.
    const float d = duration > 0.0f ? duration : 1e-6f;
    step = (targetPosition - originalPosition) / d;
}

bool LevelStep_ObjectMovement::Update() {
    if (!objectToMove) return true;
    elapsedTime += engine::Time::DeltaTime();
    if (elapsedTime > duration) {
        // The last frame usually overshoots the duration, so the exact target is set instead of a
        // computed position.
        objectToMove->SetPosition(targetPosition);
        if (deactivateWhenComplete) objectToMove->SetActive(false);
        return true;
    }
    // Computed from the start point each time, so rounding does not add up. Going from 0 to 10 in
    // 2 seconds, the object stands at 2.5 after half a second.
    objectToMove->SetPosition(originalPosition + step * elapsedTime);
    return false;
}

// --- speech ----------------------------------------------------------------------------------

void LevelStep_Speech::Start() {
    startTime = Now();
    textEnded = false;
    DialogManager* dialog = DialogManager::instance;
    if (!dialog) {
        engine::Log::Warning("[StoryManager] no speech box; the speech is skipped");
        return;
    }
    dialog->Open(text, timed, duration);
    if (dialog->relativeText) {
        // The target has to be set before Snap, so that the box is placed by this speaker and not
        // by the previous one.
        dialog->relativeText->target = targetObject;
        dialog->relativeText->Snap();
    }
}

bool LevelStep_Speech::Update() {
    DialogManager* dialog = DialogManager::instance;
    // A timed speech was given its duration in Open, so the story moves on while the box is still
    // showing.
    if (!dialog || timed) return true;
    // The size is cast to int before the subtraction: an empty text gives -1 and passes at once,
    // whereas the unsigned size would wrap to a huge number and the step would never end.
    if (dialog->charCount < static_cast<int>(dialog->targetString.size()) - 1) return false;
    // Restarts the clock once, when the typing is done, so that duration measures reading time and
    // not typing time.
    if (!textEnded) {
        textEnded = true;
        startTime = Now();
    }
    if (TappedThisFrame() || Now() - startTime > duration) {
        if (dialog->isOpen) dialog->isOpen = false;
        return true;
    }
    return false;
}

// --- summon ----------------------------------------------------------------------------------

LevelStep_SummonNpc::LevelStep_SummonNpc(engine::Color colorIn, int sideIn, float waitTimeIn, float scaleIn, bool isMinibossIn,
                                         std::string weaponStringIn, std::string hatStringIn)
    : color(colorIn), side(sideIn), waitTime(waitTimeIn), scale(scaleIn), isMiniboss(isMinibossIn),
      weaponString(std::move(weaponStringIn)), hatString(std::move(hatStringIn)) {
    // Spawning here makes the opponent available through StoryManager before Start dresses and
    // places it. Other summon steps spawn nothing and only wait.
    if (!isMiniboss) return;
    if (NpcManager::instance) miniBoss = NpcManager::instance->SpawnEnemy(1, 20.0f, 2.0f, 0);
    if (!miniBoss) engine::Log::Warning("[StoryManager] the opponent could not be summoned");
    if (StoryManager::instance) StoryManager::instance->miniboss = miniBoss;
}

void LevelStep_SummonNpc::Start() {
    startTime = Now();
    const engine::Vector3 player = PlayerPosition();
    // One unit beyond the right edge, so the opponent is dressed out of view. An object movement
    // ends one unit inside that edge.
    summonPos = {StoryRightEdge() + 1.0f, player.y, player.z};
    if (!isMiniboss || !miniBoss) return;
    Npc& npc = *miniBoss;
    npc.Object().SetLocalScale({scale, scale, scale});
    npc.SetTint(color);
    if (npc.skeletonAnimation) npc.skeletonAnimation->SetFlipX(side == -1);
    npc.Object().SetPosition(summonPos);
    // Holds the opponent still until an opponent edit gives it a speed.
    npc.speed = 0.0f;
    // Hat and weapon must be chosen before the Equip calls below, which take no arguments.
    npc.currentHat = HatOrBare(hatString);
    npc.currentWeapon = WeaponOrFist(weaponString);
    npc.EquipHat();
    npc.EquipWeapon();
    // A black silhouette like every other enemy.
    for (SlotPicture* picture : {&npc.weapon1Sprite, &npc.weapon2Sprite, &npc.weapon2hSprite, &npc.hatSprite})
        picture->SetColor(engine::Color::Black());
}

bool LevelStep_SummonNpc::Update() { return Now() >= startTime + waitTime; }

// --- tip -------------------------------------------------------------------------------------

LevelStep_Tip::LevelStep_Tip(std::string textIn, bool openIn, float durationIn, bool timedIn)
    : text(std::move(textIn)), open(openIn), duration(durationIn), timed(timedIn) {
    // Runs when the step is built, so the menu has the boss name before the tip opens. The "#"
    // marks are dropped: "#Red# Belt" becomes "Red Belt".
    if (!text.empty() && MenuManager::instance) MenuManager::instance->UpdateBossName(WithoutHighlights(text));
}

void LevelStep_Tip::Start() {
    startTime = Now();
    if (open && TipManager::instance) TipManager::instance->Open(text, timed, duration);
}

bool LevelStep_Tip::Update() {
    // A timed tip does not hold up the story, as its duration was passed to Open.
    if (timed) return true;
    if (Now() > startTime + duration) {
        // Only a step built with open false closes the tip after its wait; one that opened it
        // leaves it showing for a later step.
        if (!open && TipManager::instance) TipManager::instance->Close(false);
        return true;
    }
    return false;
}

} // namespace Korvan
