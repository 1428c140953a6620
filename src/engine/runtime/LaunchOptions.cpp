/*
 * Turns command-line arguments into launch options, or into one error message at the first
 * problem. A single pass compares each argument with the known names; options that take a value
 * pull in the next argument, and numbers must use up their whole text. Rules about combinations
 * are checked after the pass, so they hold whatever order the options came in.
 */
#include "engine/runtime/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// The longest run a command line may ask for: a year of simulated time. Beyond it (or infinite,
// as "1e400" parses) the frame count would not fit its integer.
constexpr double MaxSeconds = 365.0 * 24.0 * 3600.0;

// Needs the whole text to be a number from 0 to MaxSeconds: "2.5" passes, "5s" stops strtod before
// the end, and "1e400" becomes infinity and is refused. The output is overwritten even when the
// result is false.
bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0 && out <= MaxSeconds;
}

// from_chars takes no leading space or minus sign here and reports overflow, so 4294967295 is the
// largest seed. "12x" reads 12 but leaves ptr short of the end, which fails too.
bool ParseSeed(const std::string& text, std::uint32_t& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

} // namespace

// Written by hand: an option added to ParseLaunchOptions needs its line here too.
std::string LaunchUsage(std::string_view appName) {
    return "usage: " + std::string(appName) + " [options]\n"
           "  --headless            run without a window at a fixed frame time, as fast as possible\n"
           "  --seconds N           simulated seconds to run (headless), then print a summary\n"
           "  --bot                 let the auto-play bot play endless runs\n"
           "  --seed S              seed of the game's random numbers\n"
           "  --data-dir DIR        where saved records and service files live\n"
           "  --settings FILE       settings file (default: settings.json in the data folder)\n"
           "  --set KEY=VALUE       override one setting (repeatable)\n"
           "  --screenshot FILE     render one frame to a PNG and stop (works headless)\n"
           "  --at SECONDS          simulated seconds before the screenshot (default 0)\n"
"  --clock-start T       the calendar clock starts at Unix time T and runs with the game's clock\n"
"  --record FILE         record every input with its frame (replayable with --replay)\n"
           "  --replay FILE         play a recording back (its seed and starting records; headless\n"
           "                        runs to its end unless --seconds is given)\n"
           "  --ui-gallery          show the user-interface widget gallery instead of the game\n"
           "  --help                this text\n";
}

// The arguments must not include the program name, since the loop starts at index 0 and would
// reject it as unknown. A repeated value option overwrites the earlier value, except --set, which
// collects.
ParsedLaunch ParseLaunchOptions(const std::vector<std::string>& args) {
    ParsedLaunch result;
    LaunchOptions& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i past the value, so the loop does not read it again as an option; false when the
        // option came last.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--ui-gallery") {
            o.uiGallery = true;
        } else if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
        } else if (arg == "--seconds") {
            if (!value(text) || !ParseDouble(text, o.seconds)) return fail("--seconds needs a number of seconds");
        } else if (arg == "--at") {
            if (!value(text) || !ParseDouble(text, o.screenshotAt)) return fail("--at needs a number of seconds");
        } else if (arg == "--seed") {
            if (!value(text) || !ParseSeed(text, o.seed)) return fail("--seed needs a whole number");
            o.seedGiven = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a folder");
        } else if (arg == "--settings") {
            if (!value(o.settingsFile)) return fail("--settings needs a file");
        } else if (arg == "--set") {
            // "volume=" passes with an empty value, "=5" does not. The search for = runs before
            // front(), which must not be called on an empty string.
            if (!value(text) || text.find('=') == std::string::npos || text.front() == '=')
                return fail("--set needs KEY=VALUE");
            o.settingOverrides.push_back(text);
        } else if (arg == "--clock-start") {
            long long start = 0;
            const bool read = value(text);
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), start);
            // A missing value leaves the text empty, which from_chars rejects as well. It does
            // accept a minus sign, so the test against 1 is what refuses "-5" and 0.
            if (!read || ec != std::errc() || ptr != text.data() + text.size() || start < 1)
                return fail("--clock-start needs a Unix time in whole seconds");
            o.clockStart = start;
        } else if (arg == "--record") {
            if (!value(o.recordFile)) return fail("--record needs a file name");
        } else if (arg == "--replay") {
            if (!value(o.replayFile)) return fail("--replay needs a file name");
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotFile)) return fail("--screenshot needs a file name");
        } else {
            return fail("unknown option " + arg);
        }
    }
    if (!o.recordFile.empty() && !o.replayFile.empty()) return fail("--record and --replay do not go together");
    // A headless run has no window to close, so something else must end it. Zero seconds counts as
    // not given: "--headless --seconds 0" fails.
    if (o.headless && o.seconds <= 0.0 && o.screenshotFile.empty() && o.replayFile.empty())
        return fail("--headless needs --seconds N (or --screenshot FILE, or --replay FILE)");
    return result;
}

} // namespace engine
