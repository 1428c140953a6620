#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

template <class Visit>
void WalkGroups(const SceneObject& object, Visit visit) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            if (!visit(*group)) return;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        result = g.interactable;
        return result;
    });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool result = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        result = g.blocksRaycasts;
        return result;
    });
    return result;
}

} // namespace engine
