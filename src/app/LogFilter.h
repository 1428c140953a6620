#pragma once
// The launcher's log level: only errors reach the log in a release build.
namespace app {

// Call before the first scene loads.
void DisableDebugLogsInRelease();

} // namespace app
