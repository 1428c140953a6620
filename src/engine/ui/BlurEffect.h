#pragma once
// A full-screen blur of everything drawn before the canvas on the same object: the world, the
// overlay and the canvases of lower sorting order. While enabled with a blurSize above 0 the
// renderer reads back the frame so far, shrinks it to a quarter, blurs it with a separable
// Gaussian whose spread grows with blurSize, and lays it back over the whole screen; small
// sizes fade the blurred picture in, so growing from 0 shows no jump.
//
// Both the window and offscreen renders (screenshots) apply it.
#include "engine/core/Component.h"

namespace engine {

class BlurEffect : public Component {
public:
    static constexpr float MaxSize = 10.0f;
    // 0 (no blur) to MaxSize; larger values are treated as MaxSize.
    float blurSize = 0.0f;
};

} // namespace engine
