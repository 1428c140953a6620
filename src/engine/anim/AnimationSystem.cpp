#include "engine/anim/AnimationSystem.h"

namespace engine {

void AnimationSystem::Step(float /*deltaTime*/) {}

} // namespace engine
