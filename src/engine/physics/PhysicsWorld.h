#pragma once
// Box2D world of the scene, stepped at a fixed rate in step 7 of the frame.

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by deltaTime seconds of scaled time in fixed sub-steps.
    void Step(float deltaTime);

    static constexpr float FixedStep = 1.0f / 60.0f;

private:
    float accumulator = 0.0f;
};

} // namespace engine
