// Two copies of the game on one data folder: the second stops with a clear message and a
// non-zero status instead of overwriting the first one's runs, and a holder killed with
// SIGKILL leaves the folder free.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/FolderLock.h"

namespace {

namespace fs = std::filesystem;
using engine::FolderLock;

struct Result {
    int status = -1;
    std::string output;
};

Result RunGame(const fs::path& dataDir) {
    const std::string command = std::string("\"") + RR_APP_PATH + "\" --headless --seconds 1 --data-dir \"" +
                                dataDir.string() + "\" 2>&1";
    Result result;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) result.output += buffer.data();
    const int raw = pclose(pipe.release());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

// A process of its own holding the folder until killed.
pid_t HoldInChild(const fs::path& folder) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        FolderLock lock(folder);
        const char held = lock.Result() == FolderLock::Outcome::Held ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(ready[1]);
    char held = 'n';
    if (read(ready[0], &held, 1) != 1) held = 'n';
    close(ready[0]);
    return held == 'y' ? child : -1;
}

TEST(FolderLockTest, ASecondCopyOnTheSameFolderStopsWithAClearMessage) {
    const fs::path folder = fs::temp_directory_path() / ("rr-lock-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    const pid_t holder = HoldInChild(folder);
    ASSERT_GT(holder, 0);
    const Result blocked = RunGame(folder);
    EXPECT_EQ(blocked.status, 5);
    EXPECT_NE(blocked.output.find("is in use by another copy of the game (process " + std::to_string(holder) + ")"),
              std::string::npos)
        << blocked.output;
    EXPECT_FALSE(fs::exists(folder / "store.db")) << "the second copy wrote nothing";

    // The kernel lets go of a killed holder's lock: the folder is usable at once.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    const Result free = RunGame(folder);
    EXPECT_EQ(free.status, 0) << free.output;
    EXPECT_TRUE(fs::exists(folder / "store.db"));
    fs::remove_all(folder);
}

TEST(FolderLockTest, OneHolderAtATimeWithinAProcessToo) {
    const fs::path folder = fs::temp_directory_path() / ("rr-lock-inproc-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        FolderLock first(folder);
        ASSERT_EQ(first.Result(), FolderLock::Outcome::Held);
        FolderLock second(folder);
        EXPECT_EQ(second.Result(), FolderLock::Outcome::InUse);
        EXPECT_EQ(second.Holder(), std::to_string(::getpid()));
    }
    EXPECT_EQ(FolderLock(folder).Result(), FolderLock::Outcome::Held) << "released with its owner";
    EXPECT_EQ(FolderLock(folder / "missing").Result(), FolderLock::Outcome::Failed);
    fs::remove_all(folder);
}

} // namespace
