/*
 * Computes the final draw colour; node alpha fades without darkening it.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UiDraw.h"

namespace engine {

Color Graphic::DrawColor(const UiNode& node) const {
    Color c = color * stateTint;
    c.a *= node.alpha;
    return c;
}

} // namespace engine
