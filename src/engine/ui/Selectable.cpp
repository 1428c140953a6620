/*
 * Keeps two flags, pointer inside and pressed, and tints a graphic by the state they give. Each
 * handler updates its flag and calls UpdateVisual, which works the state out afresh, so a change
 * of interactable shows at the next call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(Object()); }

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Pressed needs both flags: sliding off while holding shows Normal, and sliding back shows
    // Pressed again, because only a release or disabling clears pressed.
    if (pressed && pointerInside) return State::Pressed;
    if (pointerInside) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    pointerInside = true;
    UpdateVisual();
}
void Selectable::OnPointerExit(const PointerEvent&) {
    pointerInside = false;
    UpdateVisual();
}
void Selectable::OnPointerDown(const PointerEvent&) {
    if (IsInteractable()) pressed = true;
    UpdateVisual();
}
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed = false;
    UpdateVisual();
}

void Selectable::OnDisable() {
    pointerInside = false;
    pressed = false;
    UpdateVisual();
}

void Selectable::UpdateVisual() {
    Graphic* target = targetGraphic ? targetGraphic : Object().GetComponent<Graphic>();
    if (!target) return;
    if (transition == Transition::None) {
        // Clears any tint left from before the transition was switched to None.
        target->SetStateTint(Color::White());
        return;
    }
    switch (CurrentState()) {
    case State::Normal: target->SetStateTint(colors.normal); break;
    case State::Highlighted: target->SetStateTint(colors.highlighted); break;
    case State::Pressed: target->SetStateTint(colors.pressed); break;
    case State::Disabled: target->SetStateTint(colors.disabled); break;
    }
}

} // namespace engine
