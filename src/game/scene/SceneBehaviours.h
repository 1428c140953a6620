#pragma once
// Small behaviours of the scene's own objects: the backdrop layers, the train under the
// fighter, and the score display.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class CanvasGroup;
} // namespace engine

namespace Korvan {

// A repeating backdrop layer: it follows `factor` of the camera's motion (1 keeps it fixed on
// screen, as if infinitely far) and scrolls left by `speed` units per second while the train
// runs, wrapping every `period` units.
class ScrollingLayer : public engine::Component {
public:
    engine::SceneObject* cameraObject = nullptr;
    float period = 40.0f;
    float factor = 0.9f;
    float speed = 0.0f;

protected:
    void LateUpdate() override;

private:
    float scroll = 0.0f;
};

// Keeps the wagons under the camera, stepping by their repeat so they seem fixed in the world.
class TrainRoofFollower : public engine::Component {
public:
    engine::SceneObject* cameraObject = nullptr;
    float spacing = 3.3f;

protected:
    void LateUpdate() override;
};

// Shows the score and coin texts during an endless run and on the game-over screen.
class ScoreDisplay : public engine::Component {
public:
    engine::CanvasGroup* group = nullptr;

    static bool ShouldShow();

protected:
    void Update() override;
};

} // namespace Korvan
