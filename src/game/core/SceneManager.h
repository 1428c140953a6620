#pragma once
// The controller of the one game scene: its states (start screen, runs, game over and back),
// starting a run, ending it, a revive and the camera depth. The demo fight (DemoFight), the
// overlay fade (ScreenFade), the stars (StarField), the score texts (ScoreTexts) and the start
// screen's belt badge (StartBeltBadge) are components of their own; Shine, ShineBack,
// OverlayColor and SetStartBeltState forward.
// Scene references are wired by the scene builder and live as long as the scene.
#include <cstdint>

#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraRig.h"

namespace engine {
class SceneObject;
class Animator;
class Image;
} // namespace engine

namespace Korvan {

class AmbientLight;
class DemoFight;
class ScoreTexts;
class ScreenFade;
class StartBeltBadge;
class TrainManager;
class TestMovement;

class SceneManager : public engine::Singleton<SceneManager> {
public:
    enum class State : std::int32_t { waiting = 0, justStarted = 1, trainArrived = 2, gameStarted = 3, gameOver = 4 };

    // Camera depths (world z of the camera rig): the menus, and the close-up of a finishing move.
    static constexpr float MenuCameraZ = -9.0f;
    static constexpr float FatalityCameraZ = -6.0f;

    // The state and the flags below are set here (ChangeState, StartGame, GameOver, Reset,
    // OnRevive) and read everywhere, unless a comment names another owner.
    State currentState = State::waiting;
    bool gameStarted = false;   // a run is being played (not the menus or the game over)
    bool inputStarted = false;  // the player's taps strike (half a second into an endless run)
    bool isEndless = false;     // the run is an endless run, not a belt exam
    bool isBeltExamReady = false; // the next run is the belt exam; read from the mission record at start
    bool gettingItem = false;   // a gift is being received; set and cleared by the gift panel
    bool firstStart = true;     // the very first launch; cleared by the audio manager after its first cue
    // Where the camera rig's z eases to (world units); the story, the enemies' finishing move and
    // the item menu set it too.
    float targetCameraZ = MenuCameraZ;

    // Scene references (set by the scene builder).
    engine::Animator* headingAnim = nullptr;
    engine::Animator* fadeAnim = nullptr;
    engine::Animator* menu = nullptr;
    AmbientLight* ambientLight = nullptr;
    engine::SceneObject* playerObject = nullptr;
    engine::SceneObject* chaserObject = nullptr;
    TrainManager* trainManager = nullptr;
    TestMovement* trainMover = nullptr;
    engine::Component* groundCollider = nullptr;
    engine::SceneObject* ground = nullptr;
    engine::SceneObject* mover = nullptr; // the scenery root (ScreenFade recentres it)
    engine::SceneObject* trainFront = nullptr;
    engine::SceneObject* ui2 = nullptr;
    engine::CameraRig* cam = nullptr;
    engine::SceneObject* mainCamTransform = nullptr;
    engine::CameraShaker* shaker = nullptr;
    engine::ShakePreset shakePreset;
    engine::SceneObject* pauseButton = nullptr;
    // The scene's parts with a duty of their own.
    ScreenFade* fade = nullptr;
    DemoFight* demoFight = nullptr;
    ScoreTexts* scoreTexts = nullptr;
    StartBeltBadge* beltBadge = nullptr;

    void ChangeState(State newState);
    void StartGame();
    void StartInput();
    void GameOver(bool instant);
    void Reset();
    void OnRevive();
    void Shake();
    void Shine(engine::Color targetColor, double duration);
    void ShineBack();
    void SetStartBeltState();
    void JustStart();
    void JustStart2();
    void JustArrive();

    // A run was started and its end has not been counted yet.
    bool RunInProgress() const { return runInProgress; }

    // The overlay laid over the world (the full-screen fade).
    engine::Color OverlayColor() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void AttachChaser(engine::Vector3 localPosition);
    void MoveGroundToPlayer();
    void RecentreFade();
    void SaveAmbientTime();
    void PlayAnimator(engine::Animator* animator, const char* stateName);

    bool runInProgress = false; // a run started and its end is not yet counted
};

const char* ToString(SceneManager::State state);

} // namespace Korvan
