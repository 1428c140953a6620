#pragma once
// A picture worn in one slot of a figure (a hat, a weapon in a hand): shown or hidden, its
// sprite and its colour. A slot the figure does not have is quietly ignored.
#include <memory>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {
class SkeletonAnimation;
struct Sprite;
} // namespace engine

namespace Korvan {

class SlotPicture {
public:
    SlotPicture() = default;
    SlotPicture(engine::SkeletonAnimation* figure, std::string_view slotName);

    // The figure has the slot, so the picture is drawn.
    bool Valid() const { return figure != nullptr && slot >= 0; }
    void SetShown(bool shownValue);
    bool Shown() const { return shown; }
    void SetSprite(std::shared_ptr<const engine::Sprite> spriteValue);
    const std::shared_ptr<const engine::Sprite>& Sprite() const { return sprite; }
    void SetColor(engine::Color colorValue);
    engine::Color GetColor() const { return color; }

private:
    engine::SkeletonAnimation* figure = nullptr;
    int slot = -1;
    // Kept here as well, so the picture's state does not depend on the figure's art.
    bool shown = true;
    std::shared_ptr<const engine::Sprite> sprite;
    engine::Color color = engine::Color::White();
};

} // namespace Korvan
