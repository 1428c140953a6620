#pragma once
// What the command line asks for. Parsing never exits the process; errors come back as text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    double seconds = 0.0;        // headless: simulated seconds to run (0 = until quit in a window)
    std::uint32_t seed = 12345;
    bool seedGiven = false;
    std::string dataDir;         // empty: the default data folder
    std::string settingsFile;    // empty: settings.json in the data folder
    std::vector<std::string> settingOverrides; // "key=value"
    std::string screenshotFile;  // render one frame to this PNG and stop
    double screenshotAt = 0.0;   // simulated seconds before the screenshot
    std::string recordFile;      // write every input read, with its frame, to this file
    std::string replayFile;      // feed the inputs of this recording back at the same frames
    long long clockStart = 0;    // > 0: the calendar clock starts at this Unix time (seconds) and
                                 // runs with the engine's clock, so saved times repeat run to run
    bool bot = false;
    bool uiGallery = false;
    bool showHelp = false;
};

struct ParsedLaunch {
    LaunchOptions options;
    std::optional<std::string> error;
};

ParsedLaunch ParseLaunchOptions(const std::vector<std::string>& arguments);
// The options' help text, headed with the application's name.
std::string LaunchUsage(std::string_view appName);

} // namespace engine
