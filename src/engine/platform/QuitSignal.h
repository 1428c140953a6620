#pragma once
// SIGTERM and SIGINT end the frame loops like a window close, so the program's normal ending
// (pause, final save, store flush) runs instead of the process dying mid-frame.
namespace engine::QuitSignal {

// Installs the handlers; a second signal of either kind ends the process at once.
void Install();
// True once one of the signals arrived.
bool Received();
// For tests: as if a signal had arrived (or forget that one did).
void Set(bool received);

} // namespace engine::QuitSignal
