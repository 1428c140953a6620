/*
 * Takes the hold in the constructor: it opens the lock file, tries a flock without waiting, and
 * records the outcome. The descriptor stays open only while the lock is held, and closing it in
 * the destructor gives the lock up.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / FileName;
    // The file is opened before the lock is known to be free, so O_TRUNC here would wipe the
    // holder's process id. O_CLOEXEC matters because a started program that inherited the
    // descriptor would keep the flock alive after this process ends.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Copied at once, since the work below may change errno before the message is built.
        const int reason = errno;
        if (reason == EWOULDBLOCK) {
            outcome = Outcome::InUse;
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            // Stops at the newline, so "4711\n" gives "4711"; an empty or failed read leaves the
            // holder unknown.
            for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
        } else {
            error = "cannot lock " + file.string() + ": " + std::strerror(reason);
        }
        ::close(fd);
        fd = -1;
        return;
    }
    outcome = Outcome::Held;
    // Only for the other copy's message; the lock itself is the flock.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The hold stands without the note.
    }
}

FolderLock::~FolderLock() {
    if (fd >= 0) ::close(fd);
}

} // namespace engine
