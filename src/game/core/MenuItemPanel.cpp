/*
 * Moves a tab title's alpha by at most one per second, so going from dim to bright takes about
 * 0.61 seconds.
 */
#include "game/core/MenuItemPanel.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"

namespace Korvan {

void MenuItemPanel::SetColor() {
    if (!titleText) return;
    const float target = isOpen ? 1.0f : ClosedTitleAlpha;
    const float alpha = engine::Mathf::MoveTowards(titleText->color.a, target, engine::Time::UnscaledDeltaTime());
    titleText->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
}

} // namespace Korvan
