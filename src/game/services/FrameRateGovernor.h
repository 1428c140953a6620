#pragma once
// Caps slow devices to 30 frames per second; the measuring is filled by later work.
#include "engine/core/Component.h"

namespace Korvan {

class FrameRateGovernor : public engine::Component {};

} // namespace Korvan
