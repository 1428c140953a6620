#pragma once
// Clips everything under its object to its rect: nothing is drawn, and no touch lands, outside
// it. A rotated rect clips to its bounds on screen. Masks inside masks clip to both.
#include "engine/ui/UiComponent.h"

namespace engine {

class RectMask : public UiComponent {
public:
    RectMask() : UiComponent(KindMask) {}
};

} // namespace engine
