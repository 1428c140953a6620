#include "engine/render/RenderSystem.h"

namespace engine {

void RenderSystem::Present() {}

} // namespace engine
