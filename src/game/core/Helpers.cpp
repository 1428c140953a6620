/*
 * Moves a canvas group's fade on by one frame, on unscaled time so that it still runs while the
 * time scale is 0.
 */
#include "game/core/Helpers.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Korvan {

void Helpers::UpdateCanvasVisibilty(engine::CanvasGroup* cg, float speed, bool isOpen, bool isButton) {
    if (!cg) return;
    cg->FadeShown(isOpen, speed * engine::Time::UnscaledDeltaTime(), true);
    if (isButton) {
        if (cg->interactable != isOpen) cg->interactable = isOpen;
        if (cg->blocksRaycasts != isOpen) cg->blocksRaycasts = isOpen;
    }
}

} // namespace Korvan
