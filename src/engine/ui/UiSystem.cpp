#include "engine/ui/UiSystem.h"

namespace engine {

void UiSystem::RouteInput() {}

} // namespace engine
