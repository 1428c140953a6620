#include "engine/platform/Screen.h"

namespace engine {

Screen::State Screen::state{};

} // namespace engine
