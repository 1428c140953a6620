/*
 * Runs a belt exam from its scripted introduction to its recorded result. StartLevel builds the
 * step queue, Update plays it one step at a time, and IntroCompleted hands the fight over to the
 * player. A win passes through StartFatality, EndFatality, AfterFatality and LevelCompleted, in
 * that order, while a loss goes to GameOver. The levelRunning flag ties these paths together, so
 * an exam is counted as passed or failed at most once. The exam-ready flag in the saved mission
 * record is dropped at the start, raised again while a won belt is waiting to be taken, and
 * dropped for good on completion.
 */
#include "game/story/StoryManager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AudioManager.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/scoring/RunTally.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/online/LeaderboardsManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"

namespace Korvan {
namespace {

SaveLoadManager* Save() { return SaveLoadManager::instance; }

// Both callers run SaveLevel first, so the stored level is already the new one here.
void PostTopBeltResult() {
    if (LeaderboardsManager::instance) LeaderboardsManager::instance->PostEclipseData();
}

// Points into the live save data, not at a copy; null without a save manager.
const std::vector<std::string>* Champion() { return Save() ? &Save()->playerData.nightSentinelData : nullptr; }

} // namespace

// A missing or empty record counts as holding the title, which makes OpponentFor choose the
// player's own copy.
bool StoryManager::PlayerIsChampion() {
    const std::vector<std::string>* champion = Champion();
    if (!champion || champion->empty() || (*champion)[0].empty()) return true;
    return (*champion)[0] == engine::Device::UniqueIdentifier();
}

// The result is entry 4, so a record needs at least five entries. No value means there is nothing
// to compare with, which GameOver treats differently from a result of 0.
std::optional<int> StoryManager::ChampionResult() {
    const std::vector<std::string>* champion = Champion();
    if (!champion || champion->size() < 5 || (*champion)[4].empty()) return std::nullopt;
    const std::string& text = (*champion)[4];
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "120" passes, while "120.0" stops at the point and goes on
    // to the slower parse below. So does an integer too large for int.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        // A decimal with a fraction ("120.0") still reads; anything else is not a result.
        char* stop = nullptr;
        const double number = std::strtod(text.c_str(), &stop);
        if (stop == text.c_str() || *stop != '\0' || !std::isfinite(number) || number < 0.0) {
            engine::Log::Warning("[StoryManager] the saved champion's result \"" + text + "\" is not a number");
            return std::nullopt;
        }
        // The limit is tested before the cast, because converting a double beyond the range of int
        // is undefined. A fraction is cut off, so 120.7 reads as 120.
        value = number >= MaxLevel ? MaxLevel : static_cast<int>(number);
    }
    // Only plain integers can get here too large, such as "250000"; the decimal path is already
    // capped.
    if (value > MaxLevel) {
        engine::Log::Warning("[StoryManager] the saved champion's result " + text + " is out of range; read as " +
                             std::to_string(MaxLevel));
        value = MaxLevel;
    }
    return value;
}

int StoryManager::SaneLevel(int savedLevel) {
    if (savedLevel < 0) {
        engine::Log::Warning("[StoryManager] the saved belt level " + std::to_string(savedLevel) + " is negative; read as 0");
        return 0;
    }
    if (savedLevel > MaxLevel) {
        engine::Log::Warning("[StoryManager] the saved belt level " + std::to_string(savedLevel) + " is out of range; read as " +
                             std::to_string(MaxLevel));
        return MaxLevel;
    }
    return savedLevel;
}

void StoryManager::Start() {
    level = Save() ? SaneLevel(Save()->playerData.storyLevel) : 0;
    if (level == 0) {
        if (engine::Camera* camera = engine::Camera::main) {
            engine::Vector3 p = camera->Object().Position();
            camera->Object().SetPosition({p.x, p.y, -10.0f});
        }
    }
}

void StoryManager::Update() {
    // UpdateCurrentStep: only the introduction is scripted; the fight runs on the fighters.
    if (introCompleted || !currentStep) return;
    // Replacing the step is possible here because its Update has already returned. The next step
    // starts in this same frame and gets its first Update in the next one.
    if (currentStep->Update()) StartNextStep();
}

void StoryManager::StartLevel() {
    if (AnalyticsManager::instance) AnalyticsManager::instance->BeltStarted(level);
    hitsTaken = 0;
    SceneManager* scene = SceneManager::instance;
    // The exam is used up whether it is then passed or failed.
    if (scene && scene->isBeltExamReady) {
        scene->isBeltExamReady = false;
        if (Save()) {
            Save()->missionData.beltExamReady = false;
            Save()->SaveMissionData();
        }
    }
    // Input stays off until IntroCompleted turns it on again.
    if (scene) scene->inputStarted = false;
    introCompleted = false;
    levelCompleted = false;
    levelRunning = true;
    // Emptied before the steps are built, so an opponent left from an earlier exam cannot pass the
    // check below.
    miniboss = nullptr;
    InstantiateSteps();
    if (!miniboss) {
        // No opponent (an exhausted pool): the exam is given back rather than lost or left stuck.
        engine::Log::Warning("[StoryManager] no opponent for the belt exam; the run ends and the exam stays ready");
        levelRunning = false;
        levelSteps.clear();
        // Both flags were cleared above and SaveExamReady touches only the saved one, so the
        // scene's flag is restored separately.
        if (scene) scene->isBeltExamReady = true;
        SaveExamReady(true);
        if (scene) scene->GameOver(true);
        return;
    }
    StartNextStep();
}

// The assignment destroys the previous step, and the new one leaves the queue before its Start
// runs. An empty queue ends the introduction, and introCompleted keeps that from happening twice.
void StoryManager::StartNextStep() {
    if (!levelSteps.empty()) {
        currentStep = std::move(levelSteps.front());
        levelSteps.pop_front();
        currentStep->Start();
    } else if (!introCompleted) {
        IntroCompleted();
    }
}

void StoryManager::IntroCompleted() {
    SceneManager* scene = SceneManager::instance;
    if (scene) scene->targetCameraZ = -7.0f;
    introCompleted = true;
    if (NpcManager::instance) {
        // Kills are counted from the start of the fight itself.
        NpcManager::instance->killCount = 0;
        NpcManager::instance->lieutenantKillCount = 0;
    }
    if (scene) scene->inputStarted = true;
}

void StoryManager::StartFatality() {
    if (AudioManager::instance) AudioManager::instance->StartFatalitySound();
    CharacterManager* fighter = CharacterManager::instance;
    if (!miniboss || !fighter) {
        engine::Log::Warning("[StoryManager] a finishing move without an opponent or fighter");
        return;
    }
    // The fighter's place is one unit from the opponent, against the direction of its side. With
    // side 1 and the opponent at x = 5 that is x = 4; with side -1 and the opponent at -5 it is
    // -4.
    const float s = static_cast<float>(miniboss->side);
    const engine::Vector3 enemy = miniboss->Object().Position();
    fighter->runTargetPos = {enemy.x - s, enemy.y};
    const engine::Vector3 me = fighter->Object().Position();
    // Multiplying by the side lets one comparison serve both directions. A fighter at 4.6 with a
    // target of 4 stands too close and is put back to 4; one at 3 is left where it is. Its own z
    // is kept.
    if (fighter->runTargetPos.x * s < me.x * s)
        fighter->Object().SetPosition({fighter->runTargetPos.x, fighter->runTargetPos.y, me.z});

    miniboss->weapon1Sprite.SetSprite(nullptr);
    miniboss->weapon2Sprite.SetSprite(nullptr);
    miniboss->weapon2hSprite.SetSprite(nullptr);

    if (SceneManager* scene = SceneManager::instance) {
        scene->gameStarted = false;
        if (scene->chaserObject) scene->chaserObject->SetLocalPosition({static_cast<float>(fighter->side), -1.5f, 0.0f});
        scene->targetCameraZ = SceneManager::FatalityCameraZ;
    }
    // The category id is the prefix of both clip names, the fighter's and the opponent's, so the
    // two clips match.
    const std::string category =
        ItemManager::instance && ItemManager::instance->currentWeapon && ItemManager::instance->currentWeapon->category
            ? ItemManager::instance->currentWeapon->category->id
            : std::string("Fist");
    if (fighter->skeletonAnimation && fighter->skeletonAnimation->IsValid() &&
        !fighter->skeletonAnimation->SetAnimation(0, category + "Fatality", false)) {
        // Without its clip the finishing move would never hand over the belt: do it now.
        engine::Log::Warning("[StoryManager] no finishing animation " + category + "Fatality; the belt is handed over at once");
        // The same order as in a normal finish: effects end first, then the belt is handed over.
        EndFatality();
        AfterFatality();
    }
    if (miniboss->skeletonAnimation && miniboss->skeletonAnimation->IsValid())
        miniboss->skeletonAnimation->SetAnimation(0, category + "FatalityGotHit", false);
}

void StoryManager::EndFatality() {
    if (AudioManager::instance) AudioManager::instance->EndFatalitySound();
    if (ItemManager::instance) ItemManager::instance->ToggleTrails(false);
    if (miniboss) miniboss->StartJustBlood();
}

void StoryManager::AfterFatality() {
    if (SceneManager* scene = SceneManager::instance) {
        scene->targetCameraZ = SceneManager::MenuCameraZ;
        // Undoes the sideways and downward offset given in StartFatality.
        if (scene->chaserObject) scene->chaserObject->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (miniboss) miniboss->ChangeState(Npc::State::Dead);
    // The exam is won but the belt not yet taken: quitting now must not lose it, so until the
    // gift is closed the saved record holds the exam as ready again.
    SaveExamReady(true);
    if (ItemManager::instance) {
        // The gift leads to LevelCompleted when it is closed; without an item manager there is no
        // gift to close, so the level is completed directly.
        ItemManager::instance->GotItem(0, "", true);
    } else {
        LevelCompleted();
    }
}

void StoryManager::SaveExamReady(bool ready) {
    // An unchanged flag is not written again, so callers need not check it first.
    if (!Save() || Save()->missionData.beltExamReady == ready) return;
    Save()->missionData.beltExamReady = ready;
    Save()->SaveMissionData();
}

// Updates the stats and the player record but does not call SavePlayerData itself; GameOver does
// that after a new best.
void StoryManager::SaveLevel() {
    StatManager::Set(StatManager::Belt, level);
    StatManager::Save();
    if (Save()) Save()->playerData.storyLevel = level;
}

void StoryManager::LevelCompleted() {
    if (!levelRunning) {
        // A belt gift closed outside a level (it cannot be raised twice for one exam).
        engine::Log::Warning("[StoryManager] a belt was closed with no exam going; the level stays " + std::to_string(level));
        return;
    }
    // Cleared first, so a second call ends in the warning above instead of raising the level
    // again.
    levelRunning = false;
    SaveExamReady(false);
    ++RunTally::examsPassed;
    // Reported before the level is raised, so it names the belt that was fought for.
    if (AnalyticsManager::instance) AnalyticsManager::instance->BeltCompleted(level);
    currentStep.reset();
    levelSteps.clear();
    introCompleted = false;
    levelCompleted = true;
    level = std::min(level + 1, MaxLevel);
    // Level 14 simply becomes 15. From 15 on the raised number is replaced by the hits landed: 640
    // hits in the exam at level 15 give level 640.
    if (level > LastColouredLevel) level = hitsTaken;
    SaveLevel();
    if (ItemManager::instance) ItemManager::instance->UpdateBelt();
    if (level > LastColouredLevel) PostTopBeltResult();
    if (SceneManager::instance) SceneManager::instance->GameOver(true);
}

void StoryManager::GameOver() {
    // Sent before the level can change below, so it carries the level the exam was fought at.
    if (AnalyticsManager::instance) AnalyticsManager::instance->BeltFailed(level, hitsTaken);
    if (levelRunning) ++RunTally::examsFailed;
    levelRunning = false;
    if (level > LastColouredLevel) {
        // Equalling the champion's result counts as beating one's own.
        int bar = level;
        // With a level of 700 and a champion's result of 700 the bar is 699, so another 700 hits
        // are saved and posted. With a champion's result of 800 the bar stays 700 and it takes
        // 701.
        if (const std::optional<int> champion = ChampionResult(); champion && *champion == level) --bar;
        if (hitsTaken > bar) {
            level = hitsTaken;
            SaveLevel();
            PostTopBeltResult();
            if (Save()) Save()->SavePlayerData();
        }
    }
    // With no current step, Update does nothing until the next StartLevel. A failed coloured belt
    // keeps its level.
    currentStep.reset();
    levelSteps.clear();
    introCompleted = false;
}

engine::Vector3 StoryManager::GetWorldPositionOnPlane(engine::Vector3 screenPosition) const {
    const engine::Camera* camera = engine::Camera::main;
    if (!camera) return screenPosition;
    const engine::Vector3 origin = camera->Object().Position();
    const float planeZ = CharacterManager::instance ? CharacterManager::instance->Object().Position().z : 0.0f;
    // A second point on the ray, at depth 1; its difference from the camera position gives the
    // direction, which need not have unit length.
    const engine::Vector3 through = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 1.0f});
    const engine::Vector3 direction = through - origin;
    const float denominator = direction.z; // dot with the plane's normal (0, 0, 1)
    // A ray parallel to the plane never meets it, and dividing would give an infinite or undefined
    // point, so the camera's position is returned.
    if (std::fabs(denominator) < 8.0f * std::numeric_limits<float>::min()) return origin;
    // The number of direction lengths to the plane: from z = -7 to a plane at 0 with a direction z
    // of 1, t is 7.
    const float t = (planeZ - origin.z) / denominator;
    return origin + direction * t;
}

} // namespace Korvan
