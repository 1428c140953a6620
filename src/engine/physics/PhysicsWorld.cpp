#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float deltaTime) {
    accumulator += deltaTime;
    while (accumulator >= FixedStep) accumulator -= FixedStep;
}

} // namespace engine
