/*
 * Keeps the marker's alpha and circle colour in its own fields and copies each change to the
 * canvas group or image if set, so the getters work without either.
 */
#include "game/core/HitMarkers.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/scenery/RelativeText.h"

namespace Korvan {

void HitMarkers::SetAlpha(float value) {
    alpha = value;
    if (cGroup) cGroup->alpha = value;
}

void HitMarkers::SetCircleColor(engine::Color color) {
    circleColor = color;
    if (circle) circle->color = color;
}

void HitMarkers::Initialize() {
    SetAlpha(1.0f);
    if (relativeText) relativeText->Snap();
    SetCircleColor(OutOfRangeColor);
}

void HitMarkers::InRange() { SetCircleColor(InRangeColor); }

void HitMarkers::OutOfRange() { SetCircleColor(OutOfRangeColor); }

} // namespace Korvan
