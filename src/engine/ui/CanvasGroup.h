#pragma once
// Fades and locks a whole subtree. What a group sets holds for every object under it, combined
// with the groups above: alpha multiplies, and interactable or blocksRaycasts switched off
// anywhere above wins. ignoreParentGroups makes a group start afresh. A disabled group has no
// effect.
//  - alpha: multiplies the colour alpha of everything drawn below (0 draws nothing, but the
//    subtree still takes touches unless blocksRaycasts is off).
//  - interactable: buttons and other controls below take no clicks or typing.
//  - blocksRaycasts: the subtree is invisible to touches, which pass to what lies beneath.
#include "engine/ui/UiComponent.h"

namespace engine {

class SceneObject;

class CanvasGroup : public UiComponent {
public:
    CanvasGroup() : UiComponent(KindGroup) {}

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Moves alpha towards target by at most step (no overshoot); true once it is there.
    //   group->FadeTowards(1.0f, 3.0f * Time::UnscaledDeltaTime());
    bool FadeTowards(float target, float step);
    // Fades the group's object in or out by step per call. Showing activates an inactive object
    // (first setting alpha 0 when fromZero) and raises alpha to 1; hiding lowers alpha while the
    // object is active and deactivates it once alpha reaches 0.
    //   scoreGroup->FadeShown(runGoing, Time::DeltaTime());
    void FadeShown(bool shown, float step, bool fromZero = false);

    // The combined state of the groups on `object` and above it.
    static float AlphaOf(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);
};

} // namespace engine
