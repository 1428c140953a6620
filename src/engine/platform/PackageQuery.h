#pragma once
// The desktop stand-in for asking the system whether another application is installed (a
// launch intent exists for its package). It answers from settings:
//   installedPackages    comma-separated package ids that count as installed
//   packageQueryError    non-empty: the query fails with this message (as a phone's can)
#include <stdexcept>
#include <string_view>

namespace engine {

class Settings;

class PackageQuery {
public:
    // Throws std::runtime_error when the query fails.
    static bool HasLaunchIntent(const Settings& settings, std::string_view package);
};

} // namespace engine
