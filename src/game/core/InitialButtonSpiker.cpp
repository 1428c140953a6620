/*
 * Sends one button a whole press, with pointer and press position equal: its RectTransform's
 * screen position, or the event's default when it has none.
 */
#include "game/core/InitialButtonSpiker.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Korvan {

void InitialButtonSpiker::Start() {
    if (!button) return;
    engine::PointerEvent e;
    if (const auto* rect = button->Object().GetComponent<engine::RectTransform>()) e.position = rect->ScreenPosition();
    e.pressPosition = e.position;
    button->OnPointerEnter(e);
    button->OnSubmit(e);
    button->OnPointerDown(e);
    button->OnPointerUp(e);
}

} // namespace Korvan
