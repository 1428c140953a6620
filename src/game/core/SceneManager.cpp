/*
 * Drives the one scene from launch to menu to run and back. Start schedules either JustStart,
 * which leads into StartGame on a first launch, or JustArrive, which opens the menu. StartGame
 * enters the run through ChangeState and tells the managers; GameOver shuts the input and calls or
 * schedules Reset, which closes the run and brings the menu back. OnRevive goes back into play
 * without passing StartGame. Managers and wired references may be null and are tested before use.
 */
#include "game/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/core/AudioManager.h"
#include "game/core/CharacterManager.h"
#include "game/core/ScreenFade.h"
#include "game/core/StartBeltBadge.h"
#include "game/scoring/EndlessManager.h"
#include "game/core/MenuManager.h"
#include "game/core/NpcManager.h"
#include "game/scoring/RunTally.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/online/LeaderboardsManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scenery/AmbientLight.h"
#include "game/scenery/TestMovement.h"
#include "game/scenery/TrainManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppUpdater.h"
#include "game/services/FrameRateGovernor.h"
#include "game/services/MonetizationManager.h"
#include "game/services/TidewalkerPromo.h"
#include "game/story/StoryManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

SaveLoadManager* Save() { return SaveLoadManager::instance; }

} // namespace

// Gives "?" for a value outside the enum.
const char* ToString(SceneManager::State state) {
    switch (state) {
    case SceneManager::State::waiting: return "waiting";
    case SceneManager::State::justStarted: return "justStarted";
    case SceneManager::State::trainArrived: return "trainArrived";
    case SceneManager::State::gameStarted: return "gameStarted";
    case SceneManager::State::gameOver: return "gameOver";
    }
    return "?";
}

void SceneManager::Awake() {
    const int width = engine::Screen::Width();
    // Keeps the screen's proportions at a width of 1280: a 2560 by 1440 screen gives 0.5 * 1440 =
    // 720. The cast drops any fraction.
    const int height = static_cast<int>(1280.0f / static_cast<float>(width) * static_cast<float>(engine::Screen::Height()));
    engine::Screen::SetResolution(1280, height, true);
    engine::Screen::SetTargetFrameRate(60);
    engine::Screen::SetVSyncCount(0);
    engine::Screen::SetSleepTimeout(-1);
    Object().AddComponent<FrameRateGovernor>();
    targetCameraZ = MenuCameraZ;
}

// Chooses the way in. The saved first-start flag is cleared at once, so the next launch opens the
// menu, while the field keeps its value for the rest of this first start.
void SceneManager::Start() {
    firstStart = Save() ? Save()->playerData.firstStart : false;
    inputStarted = false;
    gameStarted = false;
    isBeltExamReady = Save() ? Save()->missionData.beltExamReady : false;
    if (firstStart) {
        // firstStart can be true here only if Save() was not null, so the pointer needs no test of
        // its own.
        Save()->playerData.firstStart = false;
        Invoke(&SceneManager::JustStart, 0.5f);
        Save()->SavePlayerData();
    } else {
        Invoke(&SceneManager::JustArrive, 0.5f);
    }
    PlayAnimator(fadeAnim, "faderOpen");
    SetStartBeltState();
    if (AnalyticsManager::instance) AnalyticsManager::instance->LoadingDone();
    AppUpdater::Begin(GetScene());
    TidewalkerPromo::Begin(GetScene());
}

void SceneManager::JustStart() {
    // A first launch goes into a run without passing trainArrived; the train arrives all the
    // same, or it would roll on and leave the fighter standing on nothing.
    if (trainMover) trainMover->SetEnabled(false);
    if (trainManager) trainManager->SetEnabled(true);
    PlayAnimator(headingAnim, "headingStart");
    // Counted from Start, the first run begins after 0.5 + 3.5 = 4 seconds.
    Invoke(&SceneManager::JustStart2, 3.5f);
}

void SceneManager::JustStart2() { StartGame(); }

void SceneManager::JustArrive() {
    ChangeState(State::trainArrived);
    PlayAnimator(menu, "menuOpen");
    PlayAnimator(headingAnim, "headingStart");
}

// The position is relative to the player object: one unit below it when the train arrives, level
// with it in a run. If either object is missing, nothing moves.
void SceneManager::AttachChaser(engine::Vector3 localPosition) {
    if (!chaserObject || !playerObject) return;
    chaserObject->SetParent(playerObject, false);
    chaserObject->SetLocalPosition(localPosition);
}

// Carries out what entering gameStarted or trainArrived involves; the other states are only
// recorded. currentState is written last because the gameStarted branch still needs to know which
// state is being left.
void SceneManager::ChangeState(State newState) {
    if (newState == State::gameStarted) {
        // Hidden until the saved tutorial index reaches TutorialPassed, and also when there is no
        // save manager.
        if (pauseButton) pauseButton->SetActive(Save() && Save()->playerData.tutorialIndex >= TutorialManager::TutorialPassed);
        if (groundCollider) groundCollider->SetEnabled(false);
        AttachChaser({0, 0, 0});
        // The enemies of the demo fight fly off.
        if (NpcManager::instance)
            NpcManager::instance->KillAll({-15.0f, 15.0f}, {-5.0f, 10.0f}, nullptr);
        // Coming from a game over, by a restart or a revive, the menu plays its restart animation;
        // from the start screen the heading and the menu close instead.
        if (currentState == State::gameOver) {
            PlayAnimator(menu, "menuRestart");
        } else {
            PlayAnimator(headingAnim, "headingClose");
            // On a first launch JustStart never opened the menu, so there is nothing to close.
            if (!firstStart) PlayAnimator(menu, "menuClose");
        }
    } else if (newState == State::trainArrived) {
        if (trainMover) trainMover->SetEnabled(false);
        if (trainManager) trainManager->SetEnabled(true);
        AttachChaser({0, -1, 0});
    }
    currentState = newState;
}

// Only x follows the player; the ground keeps its height and depth.
void SceneManager::MoveGroundToPlayer() {
    if (!ground || !playerObject) return;
    engine::Vector3 p = ground->Position();
    p.x = playerObject->Position().x;
    ground->SetPosition(p);
}

void SceneManager::RecentreFade() {
    if (fade) fade->RecentreIfMoved();
}

void SceneManager::SaveAmbientTime() {
    if (!Save() || !ambientLight) return;
    Save()->playerData.ambientTime = ambientLight->t;
    // Stored now: the game over's save came a second earlier, and the sky should go on from
    // here after a restart even if the game is closed on the game-over screen.
    Save()->SavePlayerData();
}

// Does nothing while a gift or an item screen is open or a run is already on. Otherwise it
// finishes any pending reset, fixes the kind of run, and then tells the managers. The reset has to
// come first, since it clears gameStarted and sets the menu's view.
void SceneManager::StartGame() {
    if (gettingItem || ItemManager::ScreensOpen() || gameStarted) return;
    // The demo fight behind the menu felled the fighter: its game over has not put the scene
    // back yet (or never will, if the striker was blown away first). That happens now, or the
    // run would start with the fighter down and the enemies frozen, and the late reset would
    // end it half way.
    const bool fighterDown = CharacterManager::instance && CharacterManager::instance->currentState == CharacterManager::State::Falling;
    if (IsInvoking(&SceneManager::Reset) || fighterDown) {
        CancelInvoke(&SceneManager::Reset);
        Reset();
    }
    if (MenuManager::instance) MenuManager::instance->ressedOnce = false;
    MoveGroundToPlayer();
    RecentreFade();
    if (ui2) ui2->SetActive(false);
    AttachChaser({0, 0, 0});
    // Fixed before any manager hears of the start; Reset reads it at the end to decide whether
    // endless points count.
    isEndless = !isBeltExamReady;
    ChangeState(State::gameStarted);
    if (MonetizationManager::instance) MonetizationManager::instance->OnGameStart();
    if (AudioManager::instance) AudioManager::instance->OnGameStart();
    if (NpcManager::instance) NpcManager::instance->OnGameStart();
    if (isEndless) {
        if (EndlessManager::instance) EndlessManager::instance->OnStarted();
        // Only an endless run schedules its input here; a belt exam is handed to StartLevel
        // instead.
        Invoke(&SceneManager::StartInput, 0.5f);
    } else if (StoryManager::instance) {
        StoryManager::instance->StartLevel();
    }
    // From here on further calls are turned away at the top, until Reset clears the flag.
    gameStarted = true;
    runInProgress = true;
    if (MonetizationManager::instance && MonetizationManager::instance->gameOverCount == 1 && AnalyticsManager::instance)
        AnalyticsManager::instance->PlayedFirstGame();
}

void SceneManager::StartInput() { inputStarted = true; }

// Ends the fight, with the scene put back at once or a second later. During that second
// gameStarted keeps its value, so after a run StartGame is still refused until Reset has run.
void SceneManager::GameOver(bool instant) {
    if (AudioManager::instance) AudioManager::instance->OnGameOver();
    if (AnalyticsManager::instance) AnalyticsManager::instance->FlushRunCoins(isEndless);
    if (TutorialManager::instance && TutorialManager::instance->tutorialIndex == TutorialManager::AllDone) {
        TutorialManager::instance->tutorialIndex = TutorialManager::TutorialPassed;
        if (Save()) Save()->playerData.tutorialIndex = 5;
    }
    inputStarted = false;
    ChangeState(State::gameOver);
    engine::Time::SetTimeScale(1.0f);
    if (instant) {
        Reset();
    } else {
        Invoke(&SceneManager::Reset, 1.0f);
    }
    if (Save()) Save()->SavePlayerData();
}

// Puts the scene back behind the menu. It is reached from GameOver, directly or after the delay,
// and from StartGame when a demo fight's game over is still unfinished, so it must also work with
// no run open.
void SceneManager::Reset() {
    RecentreFade();
    if (ui2) ui2->SetActive(true);
    targetCameraZ = MenuCameraZ;
    if (cam) cam->verticalOffset = 0.0f;
    engine::Time::SetTimeScale(1.0f);
    AttachChaser({0, 0, 0});

    // A run's end is counted once. The demo fight behind the menu can fell the fighter and
    // bring another game over: counted again, it would add the last run's kills twice, count
    // a run not played and offer coins for a run whose tally was already closed.
    if (runInProgress) {
        runInProgress = false;
        // Kills and points are read before the managers' OnGameOver calls, so nothing those do to
        // their counters can alter the tally. A belt exam reports 0 points.
        const int kills = NpcManager::instance ? NpcManager::instance->killCount : 0;
        const int points = isEndless && EndlessManager::instance ? EndlessManager::instance->point : 0;
        RunTally::OnRunEnded(kills, points);
        if (NpcManager::instance) NpcManager::instance->OnGameOver();
        if (isEndless && EndlessManager::instance) EndlessManager::instance->OnGameOver();
        if (MonetizationManager::instance) MonetizationManager::instance->OnGameOver();
        StatManager::Save();
    }

    SaveAmbientTime();
    gameStarted = false;
    PlayAnimator(menu, "menuGameOver");
    SetStartBeltState();

    if (NpcManager::instance) {
        NpcManager::instance->ContinueAll();
        NpcManager::instance->KillAll({-1.0f, 10.0f}, {2.0f, 10.0f}, nullptr);
    }
    if (CharacterManager::instance) CharacterManager::instance->Reset();

    if (isBeltExamReady && StoryManager::instance && StoryManager::instance->level > 14 && LeaderboardsManager::instance)
        LeaderboardsManager::instance->GetNightSentinelData();
    // SaveAmbientTime stores nothing without an ambient light, so the record is saved here in any
    // case.
    if (Save()) Save()->SavePlayerData();
}

// Resumes play with the fighter and the enemies set going again. Unlike an endless start, input
// opens at once, without the half-second wait.
void SceneManager::OnRevive() {
    MoveGroundToPlayer();
    if (ui2) ui2->SetActive(false);
    AttachChaser({0, 0, 0});
    gameStarted = true;

    RecentreFade();
    targetCameraZ = MenuCameraZ;
    if (cam) cam->verticalOffset = 0.0f;
    engine::Time::SetTimeScale(1.0f);

    SaveAmbientTime();
    if (CharacterManager::instance) CharacterManager::instance->Reset();
    if (NpcManager::instance) NpcManager::instance->ContinueAll();
    ChangeState(State::gameStarted);
    inputStarted = true;
}

void SceneManager::Shake() {
    if (shaker) shaker->Shake(shakePreset);
}

engine::Color SceneManager::OverlayColor() const { return fade ? fade->OverlayColor() : engine::Color::Clear(); }

void SceneManager::Shine(engine::Color targetColor, double duration) {
    if (fade) fade->Shine(targetColor, duration);
}

void SceneManager::ShineBack() {
    if (fade) fade->ShineBack();
}

void SceneManager::SetStartBeltState() {
    if (beltBadge) beltBadge->Refresh(isBeltExamReady);
}

// Eases the camera's depth towards its target. In a run it sits one unit further back, so -9
// becomes -10; while the fighter is zooming the target is used as it is.
void SceneManager::Update() {
    const bool zooming = CharacterManager::instance && CharacterManager::instance->isZooming;
    const float targetZ = gameStarted && !zooming ? targetCameraZ - 1.0f : targetCameraZ;
    if (cam) {
        engine::Vector3 p = cam->Object().Position();
        // Each frame covers a share of the remaining distance equal to its length in seconds: at
        // 1/60 s, one unit to go gives a step of about 0.017. Unscaled time keeps the camera
        // moving in slow motion, and the clamp stops a frame longer than a second from
        // overshooting.
        p.z += (targetZ - p.z) * engine::Mathf::Clamp01(engine::Time::UnscaledDeltaTime());
        cam->Object().SetPosition(p);
    }
}

void SceneManager::PlayAnimator(engine::Animator* animator, const char* stateName) {
    if (animator) animator->Play(stateName);
}

} // namespace Korvan
