#pragma once
// Item pictures drawn again at another resolution, for the panels that show one item big (the
// gift panel, a contact sheet): the same shapes rasterised at `scale` times the picture's pixels,
// so a large item stays sharp. The world size, pivot and insets stay those of the picture.
#include <memory>
#include <string_view>

namespace engine {
struct Sprite;
}

namespace Korvan {

// nullptr (logged) when the picture cannot be had. The last few results are kept.
std::shared_ptr<const engine::Sprite> ScaledPicture(std::string_view assetPath, float scale);

// The scale at which a picture fits a box of canvas units (its pixels count one unit each).
float FitScale(const engine::Sprite& sprite, float boxWidth, float boxHeight);

} // namespace Korvan
