#pragma once
// The user interface: canvases, and routing of this frame's touches to their widgets.

namespace engine {

class UiSystem {
public:
    // Step 2 of the frame, after input is read.
    void RouteInput();
};

} // namespace engine
