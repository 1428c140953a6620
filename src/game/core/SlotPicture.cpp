/*
 * Each setter stores its value here first and then writes it into the skeleton's slot if there is
 * one, so the getters answer alike either way. The constructor finds the slot once by name and
 * keeps its index.
 */
#include "game/core/SlotPicture.h"

#include "engine/anim/SkeletonAnimation.h"

namespace Korvan {

SlotPicture::SlotPicture(engine::SkeletonAnimation* figureValue, std::string_view slotName) : figure(figureValue) {
    if (figure && figure->IsValid()) slot = figure->GetSkeleton().Data().FindSlot(slotName);
    if (slot < 0) figure = nullptr;
    if (Valid()) {
        const engine::Slot& s = figure->GetSkeleton().Slots()[static_cast<std::size_t>(slot)];
        // Starts from what the figure already shows, so creating the picture changes nothing.
        shown = !s.hidden;
        sprite = s.sprite;
        color = s.runtimeColor;
    }
}

void SlotPicture::SetShown(bool shownValue) {
    shown = shownValue;
    if (Valid()) figure->GetSkeleton().Slots()[static_cast<std::size_t>(slot)].hidden = !shown;
}

void SlotPicture::SetSprite(std::shared_ptr<const engine::Sprite> spriteValue) {
    sprite = std::move(spriteValue);
    if (Valid()) figure->GetSkeleton().Slots()[static_cast<std::size_t>(slot)].sprite = sprite;
}

void SlotPicture::SetColor(engine::Color colorValue) {
    color = colorValue;
    if (Valid()) figure->GetSkeleton().Slots()[static_cast<std::size_t>(slot)].runtimeColor = color;
}

} // namespace Korvan
