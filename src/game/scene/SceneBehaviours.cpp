/*
 * Keeps scene objects in step with the camera and the train, and fades the score in and out. The
 * two followers work in LateUpdate, after the frame's Update calls, and leave their object where
 * it is when the target is missing.
 */
#include "game/scene/SceneBehaviours.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/items/ItemManager.h"
#include "game/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/scenery/TrainManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {

void FollowCameraX::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main;
    if (!camera) return;
    engine::Vector3 p = Object().Position();
    p.x = camera->Object().Position().x;
    Object().SetPosition(p);
}

void TrainHead::LateUpdate() {
    const TrainManager* train = TrainManager::instance;
    if (!train || !train->rightMostVagon || !train->rightMostVagon->go) return;
    const engine::Vector3 end = train->rightMostVagon->go->Position();
    Object().SetPosition({end.x + lead, end.y, end.z});
}

// A started story run shows the score only until the intro is completed, and a missing
// StoryManager counts as not completed. At game over, an open item screen or a gift being received
// hides it.
bool ScoreDisplay::ShouldShow() {
    const SceneManager* scene = SceneManager::instance;
    if (!scene) return false;
    const bool introOver = StoryManager::instance && StoryManager::instance->introCompleted;
    if (scene->gameStarted && (scene->isEndless || !introOver)) return true;
    return scene->currentState == SceneManager::State::gameOver && !ItemManager::ScreensOpen() && !scene->gettingItem;
}

void ScoreDisplay::Update() {
    if (group) group->FadeShown(ShouldShow(), engine::Time::DeltaTime());
}

} // namespace Korvan
