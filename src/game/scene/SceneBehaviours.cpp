#include "game/scene/SceneBehaviours.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/items/ItemManager.h"
#include "game/core/SceneManager.h"
#include "game/core/WorldOrigin.h"
#include "game/story/StoryManager.h"

namespace Korvan {

void ScrollingLayer::LateUpdate() {
    if (!cameraObject || period <= 0.0f) return;
    scroll += speed * engine::Time::DeltaTime();
    if (scroll > period * 64.0f) scroll -= period * 64.0f; // keeps the float small
    const float camX = cameraObject->Position().x;
    // In the session's first coordinates, so the pattern does not jump when the world is moved.
    const double absoluteCamX = camX + WorldOriginKeeper::totalShift;
    double offset = std::fmod(absoluteCamX * (factor - 1.0) - scroll, static_cast<double>(period));
    if (offset < -period * 0.5) offset += period;
    if (offset >= period * 0.5) offset -= period;
    engine::Vector3 p = Object().Position();
    p.x = camX + static_cast<float>(offset);
    Object().SetPosition(p);
}

void TrainRoofFollower::LateUpdate() {
    if (!cameraObject || spacing <= 0.0f) return;
    engine::Vector3 p = Object().Position();
    p.x = std::round(cameraObject->Position().x / spacing) * spacing;
    Object().SetPosition(p);
}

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
