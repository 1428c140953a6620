#pragma once
// Advances every skeleton animation of the scene in step 6 of the frame.

namespace engine {

class AnimationSystem {
public:
    void Step(float deltaTime);
};

} // namespace engine
