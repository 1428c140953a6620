#include "game/scenery/RelativeText.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace Korvan {

bool RelativeText::TargetScreenPoint(engine::Vector3& screen) const {
    const engine::Camera* camera = engine::Camera::main;
    if (!camera || !target) return false;
    screen = camera->WorldToScreenPoint(target->Position()) + offset;
    return true;
}

engine::Vector3 RelativeText::CurrentScreen() const {
    if (rect) {
        const engine::Vector2 p = rect->ScreenPosition();
        return {p.x, p.y, 0.0f};
    }
    return Object().LocalPosition();
}

void RelativeText::PlaceAtScreen(engine::Vector3 screen) {
    // Placed through the parent's rect, whose local space has its origin at the anchor point.
    // Labels share a parent (the markers' layer), so its map is worked out once per frame.
    const engine::SceneObject* parent = Object().Parent();
    struct ParentMap {
        const engine::SceneObject* parent = nullptr;
        int frame = -1;
        engine::Affine2 fromScreen;
        bool valid = false;
    };
    // Shared by every instance and keyed by parent and frame. Labels under different parents still
    // get correct results, but alternating between them recomputes the map each time. A parent
    // moved later in the same frame is not noticed until the next one.
    static ParentMap cache;
    const int frame = engine::Time::FrameCount();
    if (cache.parent != parent || cache.frame != frame) {
        const auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
        cache = {parent, frame, parentRect ? parentRect->ComputeNode().toScreen.Inverse() : engine::Affine2{},
                 parentRect != nullptr};
    }
    // Without a rect on the parent there is no map, so the label stays where it is.
    if (!cache.valid) return;
    const engine::Vector2 local = cache.fromScreen.Apply({screen.x, screen.y});
    engine::Vector3 p = Object().LocalPosition();
    Object().SetLocalPosition({local.x, local.y, p.z});
}

void RelativeText::Snap() {
    engine::Vector3 screen;
    if (TargetScreenPoint(screen)) PlaceAtScreen(screen);
}

void RelativeText::Start() {
    rect = Object().GetComponent<engine::RectTransform>();
    Snap();
}

void RelativeText::LateUpdate() {
    if (!target || target->IsDestroyed()) {
        GetScene().Destroy(Object());
        return;
    }
    // A label that chases fully keeps nothing from frame to frame: where it goes is worked out
    // from its target alone, so a run that draws nothing need not place it (a frame that is drawn
    // after all finds it placed by that frame's LateUpdate).
    if (fullChase && !onlyY && GetEngine().Render().NothingDrawn()) return;
    engine::Vector3 goal;
    if (!TargetScreenPoint(goal)) return;
    if (fullChase && !onlyY) {
        PlaceAtScreen(goal);
        return;
    }
    const engine::Vector3 now = CurrentScreen();
    const float k = engine::Mathf::Clamp01(engine::Time::DeltaTime() * followSpeed);
    if (onlyY && fullChase) {
        PlaceAtScreen({now.x, goal.y, now.z});
    } else if (onlyY) {
        PlaceAtScreen({now.x, now.y + (goal.y - now.y) * k, now.z});
    } else {
        PlaceAtScreen(now + (goal - now) * k);
    }
}

} // namespace Korvan
