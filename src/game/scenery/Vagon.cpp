/*
 * Building a record also changes the scene, because it switches the wagon's lamp children on and
 * off. A second record for the same object therefore gives it a new pattern of lit windows.
 */
#include "game/scenery/Vagon.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/SceneryRandom.h"

namespace Korvan {

Vagon::Vagon(engine::SceneObject* object) : go(object) {
    if (!go) return;
    for (int i = 0; i < LampCount && static_cast<std::size_t>(i) < go->ChildCount(); ++i) {
        engine::SceneObject* child = go->Child(static_cast<std::size_t>(i));
        lights[static_cast<std::size_t>(i)] = child->GetComponent<engine::SpriteRenderer>();
        child->SetActive(true);
    }
    // Repeated draws darken one to three lamps, so a wagon with all five keeps two to four lit.
    for (int i = 0; i < 3; ++i) {
        const int dark = SceneryRandom::Range(0, LampCount);
        if (static_cast<std::size_t>(dark) < go->ChildCount()) go->Child(static_cast<std::size_t>(dark))->SetActive(false);
    }
}

} // namespace Korvan
