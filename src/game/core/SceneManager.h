#pragma once
// The controller of the one game scene: start screen, runs, game over and back, the demo fight
// behind the menus, the overlay fade, the camera depth, the score texts and the star field.
// Scene references are wired by the scene builder and live as long as the scene.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/ComponentRef.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraRig.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
struct Template;
class Animator;
class Text;
class Image;
} // namespace engine

namespace Korvan {

class Npc;
class AmbientLight;
class TrainManager;
class TestMovement;
class ObjectRepeater;

class SceneManager : public engine::Singleton<SceneManager> {
public:
    enum class State : std::int32_t { waiting = 0, justStarted = 1, trainArrived = 2, gameStarted = 3, gameOver = 4 };

    
    static constexpr float MenuCameraZ = -9.0f;
    static constexpr float FatalityCameraZ = -6.0f;
    // World x beyond which the scenery root is brought back to the origin.
    static constexpr float RecentreDistance = 850.0f;

    State currentState = State::waiting;
    bool gameStarted = false;
    bool inputStarted = false;
    bool isEndless = false;
    bool isBeltExamReady = false;
    bool gettingItem = false;
    bool firstStart = true;
    float targetCameraZ = MenuCameraZ;

    // Demo fight.
    float lastHitRange = 2.5f;
    int lastNpcSpawnSide = 1;
    engine::ComponentRef<Npc> lastLeft;
    engine::ComponentRef<Npc> lastRight;

    // Overlay fade.
    engine::Color shineStep = engine::Color::Clear();
    engine::Color shineTarget = engine::Color::Clear();
    double shineEndTime = 0.0;

    // Star field (values set in the scene).
    int starCount = 0;
    float starWidth = 0.0f;
    float starHeight = 0.0f;
    std::vector<engine::SpriteRenderer*> starRenderers;
    std::vector<float> starAlphas;

    // Last values written into the score texts.
    bool scoreTextsShown = false;
    int shownPoints = 0, shownCoins = 0, shownCoinsWon = 0, shownLevel = 0;
    bool shownEndless = false, shownGameOver = false, shownLevelCompleted = false;

    // Scene references.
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
    engine::SceneObject* starHolder = nullptr;
    const engine::Template* starPrefab = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* pointsText = nullptr;
    engine::SceneObject* mover = nullptr;
    engine::SceneObject* trainFront = nullptr;
    engine::Image* beltImage = nullptr;
    engine::Image* beltAltImage = nullptr;
    engine::Image* beltRadial = nullptr;
    engine::SceneObject* ui2 = nullptr;
    engine::CameraRig* cam = nullptr;
    engine::SceneObject* mainCamTransform = nullptr;
    engine::CameraShaker* shaker = nullptr;
    engine::ShakePreset shakePreset;
    engine::SceneObject* pauseButton = nullptr;
    std::array<ObjectRepeater*, 4> treeRepeaters{};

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
    void MakeStars();
    void UpdateScoreTexts();
    void AutoNpc();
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
    void SetOverlayColor(engine::Color color);
    void AttachChaser(engine::Vector3 localPosition);
    void MoveGroundToPlayer();
    void RecentreFade();
    void SaveAmbientTime();
    void DemoHead(Npc* head, int strikeSide, engine::ComponentRef<Npc>& last);
    void PlayAnimator(engine::Animator* animator, const char* stateName);

    bool runInProgress = false; // a run started and its end is not yet counted
};

const char* ToString(SceneManager::State state);

} // namespace Korvan
