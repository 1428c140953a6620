#pragma once
// What the command line asks for. Parsing never exits the process; errors come back as text.
#include <cstdint>
#include <optional>
#include <string>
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
    bool bot = false;
    bool uiGallery = false;
    bool showHelp = false;
};

struct ParsedLaunch {
    LaunchOptions options;
    std::optional<std::string> error;
};

ParsedLaunch ParseLaunchOptions(const std::vector<std::string>& arguments);
const char* LaunchUsage();

} // namespace engine
