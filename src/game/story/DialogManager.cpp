/*
 * Shifts the speech box sideways after the base class has updated it, so that it stays within the
 * screen margins.
 */
#include "game/story/DialogManager.h"

#include <algorithm>

#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/scenery/RelativeText.h"

namespace Korvan {

void DialogManager::LateUpdate() {
    TypedTextBox::LateUpdate();
    if (!isOpen || !relativeText || !container || !container->Rect()) return;
    const engine::Rect box = container->Rect()->ScreenRect();
    const float width = static_cast<float>(engine::Screen::Width());
    const float half = box.width * 0.5f;
    // A box without width, or one too wide for both margins, is left alone; std::clamp needs its
    // lower bound not above its upper.
    if (half <= 0.0f || 2.0f * (half + ScreenMargin) >= width) return;
    // Where the box would stand without a shift, and the nearest place on screen.
    const float unshifted = box.Center().x - relativeText->offset.x;
    // On a screen 800 wide, a box 300 wide centred at 100 is clamped to 162, giving an offset of
    // 62. The next frame subtracts that 62 first and arrives at the same result, so the box does
    // not jitter.
    const float placed = std::clamp(unshifted, ScreenMargin + half, width - ScreenMargin - half);
    relativeText->offset.x = placed - unshifted;
}

} // namespace Korvan
