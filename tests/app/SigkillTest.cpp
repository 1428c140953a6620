// A bot session killed with SIGKILL after 10 simulated minutes keeps, in its store, at least the
// kills and coins it had a few simulated seconds before the kill. The game prints its live
// figures once a simulated second; the kill lands wherever the game has got to when that line
// for 600 s is read, which is a moment of its own choosing, as a real kill's would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

struct Figures {
    int coins = 0;
    int kills = 0;
};

class SigkillTest : public ::testing::TestWithParam<const char*> {};

// The careful bot, and one that dies often (game overs, offers, retries around the kill).
TEST_P(SigkillTest, AKilledBotSessionKeepsWhatItHadSecondsBefore) {
    const std::string mistakeRate = std::string("botMistakeRate=") + GetParam();
    constexpr int KillAfter = 600;
    // The kill moment lies within the second after the last line read; checking against the
    // figures 4 s before the last line covers 5 s before the kill.
    constexpr int Window = 4;
    const fs::path folder =
        fs::temp_directory_path() / ("rr-sigkill-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::remove_all(folder);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string dataDir = folder.string();
        execl(RR_APP_PATH, RR_APP_PATH, "--headless", "--bot", "--seconds", "3600", "--seed", "11", "--data-dir",
              dataDir.c_str(), "--set", "progressLines=true", "--set", mistakeRate.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    ASSERT_NE(lines, nullptr);

    std::map<int, Figures> seen;
    bool killed = false;
    char line[256];
    while (std::fgets(line, sizeof line, lines)) {
        int second = 0;
        Figures f;
        if (std::sscanf(line, "progress simulated_s=%d coins=%d kills=%d", &second, &f.coins, &f.kills) != 3) continue;
        seen[second] = f;
        if (!killed && second >= KillAfter) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    std::fclose(lines);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the session ended before " << KillAfter << " s";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const int last = seen.rbegin()->first;
    const Figures before = seen.at(last - Window);
    // Coins are spent as well as earned: the store must hold no less than the lowest balance
    // of the window (the balance itself when nothing was spent).
    int lowestCoins = before.coins;
    for (int s = last - Window; s <= last; ++s) lowestCoins = std::min(lowestCoins, seen.at(s).coins);

    engine::Log::SetConsoleEnabled(false);
    auto store = engine::SqliteStore::Open(folder / "store.db");
    engine::Log::SetConsoleEnabled(true);
    const nlohmann::json player = nlohmann::json::parse(store->GetString("new_playerData", "{}"));
    const int savedCoins = player.value("coins", -1);
    const int savedKills = player.contains("stats") && player["stats"].size() > 2 ? player["stats"][2].get<int>() : -1;
    std::printf("%s: killed after %d s: saved coins=%d kills=%d; %d s earlier coins=%d kills=%d; at the last line coins=%d kills=%d\n",
                mistakeRate.c_str(), last, savedCoins, savedKills, Window, before.coins, before.kills, seen.at(last).coins, seen.at(last).kills);

    EXPECT_GT(before.kills, 50) << "the bot played";
    EXPECT_GE(savedKills, before.kills);
    EXPECT_GE(savedCoins, lowestCoins);
    // Nothing counted twice: no more than the session had reached.
    EXPECT_LE(savedKills, seen.at(last).kills + 5);
    store.reset();
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Bots, SigkillTest, ::testing::Values("0", "0.05"),
                         [](const auto& param) { return std::string(param.index == 0 ? "Careful" : "Sloppy"); });

} // namespace
