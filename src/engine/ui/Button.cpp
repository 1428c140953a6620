/*
 * Click and submit share one gate, tested when the event arrives, before onClick's listeners run.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit(const PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

} // namespace engine
