#include "game/core/Helpers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Korvan {

void Helpers::UpdateCanvasVisibilty(engine::CanvasGroup* cg, float speed, bool isOpen, bool isButton) {
    if (!cg) return;
    engine::SceneObject& object = cg->Object();
    const float step = speed * engine::Time::UnscaledDeltaTime();
    if (isOpen) {
        if (!object.ActiveSelf()) {
            cg->alpha = 0.0f;
            object.SetActive(true);
        }
        if (cg->alpha < 1.0f) cg->alpha += step;
        if (cg->alpha > 1.0f) cg->alpha = 1.0f;
    } else if (object.ActiveSelf()) {
        if (cg->alpha > 0.0f) cg->alpha -= step;
        if (cg->alpha < 0.0f) cg->alpha = 0.0f;
        if (cg->alpha == 0.0f) object.SetActive(false);
    }
    if (isButton) {
        if (cg->interactable != isOpen) cg->interactable = isOpen;
        if (cg->blocksRaycasts != isOpen) cg->blocksRaycasts = isOpen;
    }
}

} // namespace Korvan
