#pragma once
// Small behaviours of the scene's own objects: the far scenery following the camera, the
// locomotive, and the score display.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class CanvasGroup;
} // namespace engine

namespace Korvan {

// Keeps its object's x on the main camera's (the far scenery, which is too far off to move
// against the fighter's dashes).
class FollowCameraX : public engine::Component {
protected:
    void LateUpdate() override;
};

// Keeps the locomotive in front of the train's right-most wagon, wherever the chain has grown.
class TrainHead : public engine::Component {
public:
    float lead = 2.21f; // from the wagon's slot end to the locomotive's middle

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
