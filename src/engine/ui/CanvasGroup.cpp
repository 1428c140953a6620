/*
 * Works out what the groups above an object add up to, and fades a single group step by step. The
 * three static queries share one walk from the object to its root and differ only in the visitor
 * they pass. The result is computed afresh each time, so a changed field counts at the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

template <class Visit>
void WalkGroups(const SceneObject& object, Visit visit) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        // By the type tag: asked for every selectable in every layout, up its whole chain.
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            const UiComponent* ui = o->ComponentAt(i)->AsUi();
            if (!ui || ui->IsDestroyed() || !(ui->KindFlags() & UiComponent::KindGroup)) continue;
            const auto* group = static_cast<const CanvasGroup*>(ui);
            if (!group->Enabled()) continue;
            if (!visit(*group)) return;
            // Stopping waits until the whole object is done, so a second group on the same object
            // still counts.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

bool CanvasGroup::FadeTowards(float target, float step) {
    if (alpha == target) return true;
    // Landing exactly on target ends the fade: from 0.9 towards 1 with step 0.25, alpha becomes 1,
    // not 1.15.
    if (std::fabs(target - alpha) <= step) {
        alpha = target;
        return true;
    }
    alpha += target > alpha ? step : -step;
    return false;
}

void CanvasGroup::FadeShown(bool shown, float step, bool fromZero) {
    SceneObject& object = Object();
    if (shown) {
        if (!object.ActiveSelf()) {
            if (fromZero) alpha = 0.0f;
            object.SetActive(true);
        }
        // An alpha above 1 would otherwise be faded downwards.
        if (alpha > 1.0f) alpha = 1.0f;
        FadeTowards(1.0f, step);
    } else if (object.ActiveSelf()) {
        if (alpha < 0.0f) alpha = 0.0f;
        if (FadeTowards(0.0f, step)) object.SetActive(false);
    }
}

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
        // Returning false ends the walk at the first group that is switched off.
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
