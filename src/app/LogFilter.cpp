/*
 * Raises the log filter to errors when NDEBUG is defined; otherwise does nothing.
 */
#include "LogFilter.h"

#include "engine/core/Log.h"

namespace app {

void DisableDebugLogsInRelease() {
#ifdef NDEBUG
    engine::Log::SetFilter(engine::Log::Level::Error);
#endif
}

} // namespace app
