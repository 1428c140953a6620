// The whole game, twice, in fresh processes: the bot plays with one seed and a pinned calendar
// clock, and both runs must end with the same summary and the same fingerprint of every saved
// record (state_hash). A value that leaks from one run into the next through a static, or any
// unseeded randomness, shows up as a difference here even when the in-process test agrees.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::map<std::string, std::string> fields;
};

// Runs the game in its own process and reads its key=value summary line.
GameRun RunGame(const fs::path& dataDir) {
    const std::string command = std::string("\"") + RR_APP_PATH + "\" --headless --bot --seconds 240 --seed 7" +
                                " --clock-start 1798000000 --data-dir \"" + dataDir.string() + "\" 2>/dev/null";
    GameRun run;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return run;
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) output += buffer.data();
    run.status = pclose(pipe.release());
    std::istringstream words(output);
    for (std::string word; words >> word;)
        if (const auto eq = word.find('='); eq != std::string::npos) run.fields[word.substr(0, eq)] = word.substr(eq + 1);
    return run;
}

TEST(DeterminismTest, TwoFreshProcessesWithOneSeedSaveTheSameState) {
    const fs::path root = fs::temp_directory_path() / ("rr-determinism-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const GameRun first = RunGame(root / "first");
    const GameRun second = RunGame(root / "second");
    fs::remove_all(root);

    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    ASSERT_TRUE(first.fields.count("state_hash")) << "the summary carries the saved state's fingerprint";
    ASSERT_GT(std::stoi(first.fields.at("runs")), 0) << "the bot played";
    for (const auto& [key, value] : first.fields) {
        if (key == "wall_s" || key == "fps") continue; // real time
        ASSERT_TRUE(second.fields.count(key)) << key;
        EXPECT_EQ(second.fields.at(key), value) << key;
    }
}

} // namespace
