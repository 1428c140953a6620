#pragma once
// One entry of the item menu's carousel: a weapon or a hat, the entry's visual (its alpha hides
// or shows the picture) and its position in catalogue order. The visual belongs to the scene and
// lives until the carousel is filled again.
#include "engine/ui/CanvasGroup.h"
#include "engine/core/SceneObject.h"

namespace Korvan {

class Weapon;
class Hat;

struct ScrollItem {
    Weapon* weapon = nullptr;
    Hat* hat = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    int index = 0;

    ScrollItem(Weapon* item, engine::CanvasGroup* visual, int i) : weapon(item), canvasGroup(visual), index(i) {}
    ScrollItem(Hat* item, engine::CanvasGroup* visual, int i) : hat(item), canvasGroup(visual), index(i) {}

    // The visual's local x on the carousel content.
    float LocalX() const { return canvasGroup ? canvasGroup->Object().LocalPosition().x : 0.0f; }
    void SetLocalX(float x) {
        if (canvasGroup) canvasGroup->Object().SetLocalPosition({x, 0.0f, 0.0f});
    }
    void SetAlpha(float alpha) {
        if (canvasGroup) canvasGroup->alpha = alpha;
    }
};

} // namespace Korvan
