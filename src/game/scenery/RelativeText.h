#pragma once
// A user-interface element that follows a world object's screen position (the hit markers).
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
class RectTransform;
} // namespace engine

namespace Korvan {

class RelativeText : public engine::Component {
public:
    // Scene data (set by whoever makes the label): what it follows (the label goes when it does),
    // and how. onlyY: only the height follows; fullChase: no easing.
    engine::SceneObject* target = nullptr;
    engine::Vector3 offset{};   // screen pixels
    float followSpeed = 10.0f;  // fraction of the gap per second when easing
    bool onlyY = false;
    bool fullChase = false;

    // Jumps to the target at once.
    void Snap();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool TargetScreenPoint(engine::Vector3& screen) const;
    void PlaceAtScreen(engine::Vector3 screen);
    engine::Vector3 CurrentScreen() const;

    engine::RectTransform* rect = nullptr; // its own, looked up at start
};

} // namespace Korvan
