// The analytics stand-in: what reaches the log file, and what happens when the file cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsService.h"

namespace {

namespace fs = std::filesystem;
using engine::AnalyticsService;

// Gives each test an empty folder of its own and deletes it afterwards. Declared before the
// service in each test, it is destroyed after it, so the folder outlives its user.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // current_test_info is null outside a running test, so a TempFolder can be made only
        // within one.
        path = fs::temp_directory_path() / ("rr-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; old log lines would
        // upset the line counts.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// parse throws on a line that is not JSON, so a damaged line fails the calling test. A missing
// file simply gives no lines.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

int Errors(const engine::LogCapture& capture) {
    int count = 0;
    // The comparison adds 1 for an error and 0 for other levels.
    for (const auto& entry : capture.Entries()) count += entry.level == engine::Log::Level::Error;
    return count;
}

TEST(AnalyticsServiceTest, EveryKindIsOneJsonLineWithTimeAndSession) {
    TempFolder folder;
    AnalyticsService service(folder.path, "s1");
    service.Initialize();
    service.Design("boot:loading_done", 1.5);
    service.Design("rate:tap");
    service.ProgressionEvent(AnalyticsService::Progression::fail, "belt", "eclipse", 23);
    service.AdvertEvent(AnalyticsService::AdAction::rewardReceived, AnalyticsService::AdType::rewardedVideo, "local",
                        "revive");
    service.Resource(AnalyticsService::Flow::sink, "coins", 200, "item", "random_item");

    // Read while the service is still alive, so an event has to be in the file by the time its
    // call returns and not just when the service ends.
    const auto lines = ReadLines(folder.path / AnalyticsService::LogFileName);
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& line : lines) {
        EXPECT_EQ(line["session"], "s1");
        EXPECT_TRUE(line["time"].is_string());
    }
    EXPECT_EQ(lines[0]["value"], 1.5);
    // An event without a value leaves the key out, so a reader can tell it from a value of 0.
    EXPECT_FALSE(lines[1].contains("value"));
    EXPECT_EQ(lines[2]["names"], nlohmann::json::array({"belt", "eclipse"}));
    EXPECT_EQ(lines[2]["score"], 23);
    EXPECT_EQ(lines[3]["action"], "reward_received");
    EXPECT_EQ(lines[3]["adType"], "rewarded_video");
    EXPECT_EQ(lines[4]["flow"], "sink");
    EXPECT_EQ(lines[4]["amount"], 200);
    // Recent keeps events that are already written, unlike the pending ones, which are those still
    // waiting for the file.
    EXPECT_EQ(service.Recent().size(), 5u);
}

TEST(AnalyticsServiceTest, LogIsRotatedOnceItPassesTheLimit) {
    TempFolder folder;
    const fs::path log = folder.path / AnalyticsService::LogFileName;
    {
        std::ofstream big(log, std::ios::binary);
        // With the newline the file is one byte over the limit. Its content is not JSON, so
        // ReadLines would throw below if the new event were added to it.
        big << std::string(AnalyticsService::RotateBytes, 'x') << "\n";
    }
    AnalyticsService service(folder.path, "s");
    service.Design("a:b");
    fs::path old = log;
    // += appends to the file name itself, where / would look for a file inside a folder.
    old += ".1";
    EXPECT_TRUE(fs::exists(old));
    EXPECT_EQ(ReadLines(log).size(), 1u);
}

// Blocks the log, sends events, then clears the way and checks that nothing was lost or reordered.
TEST(AnalyticsServiceTest, UnwritableFolderKeepsEventsInMemoryAndLogsOnce) {
    TempFolder folder;
    // A file where the folder should be: no user, root included, can create the log inside it.
    const fs::path blocked = folder.path / "blocked";
    // The stream is a temporary and closes at the end of the statement, so the file is in place
    // before the service looks.
    std::ofstream(blocked) << "not a folder";
    engine::LogCapture capture;
    AnalyticsService service(blocked, "s");
    for (int i = 0; i < 3; ++i) service.Design("x:y");
    EXPECT_EQ(service.PendingCount(), 3u);
    // Three failed writes give one error: a lasting fault must not fill the log with a line per
    // event.
    EXPECT_EQ(Errors(capture), 1);

    // Once the folder exists, the waiting events go out in order with the next one.
    fs::remove(blocked);
    fs::create_directories(blocked);
    // This new event sets off the retry. The three held back go first and it follows, which makes
    // four lines with this one last.
    service.Design("x:last");
    EXPECT_EQ(service.PendingCount(), 0u);
    const auto lines = ReadLines(blocked / AnalyticsService::LogFileName);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back()["id"], "x:last");
}

TEST(AnalyticsServiceTest, RemoteConfigurationReadsValuesAndSurvivesJunk) {
    TempFolder folder;
    const fs::path file = folder.path / AnalyticsService::RemoteConfigFileName;
    std::ofstream(file) << R"({"AppUpdateSettings":{"immediateBelow":110},"Plain":"text"})";
    AnalyticsService service(folder.path, "s");
    EXPECT_FALSE(service.RemoteConfigReady());
    service.Initialize();
    EXPECT_TRUE(service.RemoteConfigReady());
    // An object comes back as JSON text that the caller parses, while a plain string comes back
    // without quotes.
    EXPECT_EQ(nlohmann::json::parse(service.RemoteConfigValue("AppUpdateSettings"))["immediateBelow"], 110);
    EXPECT_EQ(service.RemoteConfigValue("Plain"), "text");
    EXPECT_EQ(service.RemoteConfigValue("Missing", "dflt"), "dflt");

    std::ofstream(file, std::ios::trunc) << "{not json";
    engine::LogCapture capture;
    // Initialize reads the file again and replaces what it knew.
    service.Initialize();
    // Ready means that the reading is over, not that it worked. After bad data the earlier values
    // are gone and callers get their fallback, so waiting for readiness never blocks on a broken
    // file.
    EXPECT_TRUE(service.RemoteConfigReady());
    EXPECT_EQ(service.RemoteConfigValue("AppUpdateSettings", ""), "");
    EXPECT_EQ(Errors(capture), 1);

    // A folder where the file should be is bad data too, not a thrown stream error.
    fs::remove(file);
    fs::create_directories(file);
    service.Initialize();
    EXPECT_TRUE(service.RemoteConfigReady());
    // The capture is still the one from the broken JSON, so this is the second error in it and not
    // two new ones.
    EXPECT_EQ(Errors(capture), 2);
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "is not a file"));
}

TEST(AnalyticsServiceTest, OnlyDeclaredDimensionValuesAreTaken) {
    AnalyticsService service;
    service.ConfigureCustomDimensions01({"new", "updater"});
    // Not among the declared values, so the dimension stays empty. The list has to be declared
    // before a value is set.
    service.SetCustomDimension01("bogus");
    EXPECT_EQ(service.CustomDimension01(), "");
    service.SetCustomDimension01("updater");
    EXPECT_EQ(service.CustomDimension01(), "updater");
}

} // namespace
