/*
 * Turns the first SIGTERM or SIGINT into a flag to be polled through Received; the handler does
 * nothing else that time.
 */
#include "engine/platform/QuitSignal.h"

#include <csignal>

namespace engine::QuitSignal {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int signalNumber) {
    if (received) {
        // Asked twice: the player really wants out now.
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    received = 1;
}

} // namespace

void Install() {
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);
}

bool Received() { return received != 0; }

// Setting true also makes the next real signal count as the second one, which ends the process;
// setting false makes it a first one again.
void Set(bool value) { received = value ? 1 : 0; }

} // namespace engine::QuitSignal
