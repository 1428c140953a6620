/*
 * Open checks a link, records it and, in a window, queues it. Tick then turns the queue into one
 * question at a time, and the "Open" action passes the address to the launcher. The desktop
 * launcher starts a child process without waiting for it, so each Tick also collects the children
 * that have finished. The dialog pointer marks an open question and holds back the next one until
 * it is cleared.
 */
#include "engine/platform/StoreOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/PlatformDialog.h"

extern char** environ;

namespace engine {
namespace {

// Children of the URL opener, collected once they have finished.
std::vector<pid_t> children;

void ReapChildren() {
    for (auto it = children.begin(); it != children.end();) {
        int status = 0;
        const pid_t done = waitpid(*it, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays in the list; ECHILD means there
        // is no such child left to wait for, so it is dropped without a warning.
        if (done == *it || (done < 0 && errno == ECHILD)) {
            if (done == *it && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
                Log::Warning("[StoreOpener] the desktop's URL opener could not open the link");
            it = children.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

StoreOpener::StoreOpener(bool windowedValue) : launcher(LaunchWithDesktop), windowed(windowedValue) {}

StoreOpener::~StoreOpener() {
    if (dialog) dialog->onDismissed = nullptr;
}

bool StoreOpener::Acceptable(std::string_view url) {
    const bool scheme = url.starts_with("market://") || url.starts_with("https://") || url.starts_with("http://");
    if (!scheme || url.size() > 2048) return false;
    // Read as unsigned char so that bytes from 0x80 up pass; as negative chars they would fall
    // under the 0x20 limit.
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool StoreOpener::Open(const std::string& url) {
    if (!Acceptable(url)) {
        Log::Error("[StoreOpener] refused a link that is not a store or web address: " + url.substr(0, 200));
        return false;
    }
    // Recorded before the window check, so headless links and links the player later cancels are
    // kept too.
    recorded.push_back(url);
    Log::Info("[StoreOpener] " + url);
    if (onRecorded) onRecorded(url);
    if (windowed) waiting.push_back(url);
    return true;
}

bool StoreOpener::LaunchWithDesktop(const std::string& url) {
    // The address is the opener's only argument: nothing in it is read by a shell.
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself. Zero only means the child was started; a link it fails to
    // open shows up later in ReapChildren as a non-zero exit status.
    const int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("[StoreOpener] could not start xdg-open: ") + std::strerror(error));
        return false;
    }
    children.push_back(pid);
    return true;
}

void StoreOpener::Answer(bool open) {
    if (dialog) dialog->Choose(open ? 0 : 1);
}

void StoreOpener::Tick(Scene* scene) {
    ReapChildren();
    if (dialog || waiting.empty()) return;
    if (!scene) {
        // With no scene to ask in, the waiting questions are dropped, not postponed; the links
        // remain recorded.
        waiting.clear();
        return;
    }
    const std::string url = waiting.front();
    // Taken off the queue before the answer is known, so a link is asked about once, even if a
    // scene reload closes the question.
    waiting.erase(waiting.begin());
    dialog = PlatformDialog::Build(*scene, "StoreLinkQuestion", "Open this page outside the game?", url,
                                   {{"Open",
                                     [this, url] {
                                         // Cleared here because a pressed choice skips
                                         // onDismissed; left set, it would block every later
                                         // question.
                                         dialog = nullptr;
                                         if (launcher && launcher(url)) ++launched;
                                     }},
                                    {"Cancel", [this] { dialog = nullptr; }}});
    dialog->onDismissed = [this] { dialog = nullptr; };
}

} // namespace engine
