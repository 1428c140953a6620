/*
 * Answers from a comma-separated setting, scanned entry by entry without copying; a configured
 * error is thrown before the list is looked at.
 */
#include "engine/platform/PackageQuery.h"

#include <string>

#include "engine/platform/Settings.h"

namespace engine {

bool PackageQuery::HasLaunchIntent(const Settings& settings, std::string_view package) {
    if (const std::string error = settings.GetString("packageQueryError"); !error.empty()) throw std::runtime_error(error);
    const std::string list = settings.GetString("installedPackages");
    std::size_t start = 0;
    // For "a.b, c.d" (8 characters) start goes 0, 4, then 9, which ends the loop; the last entry
    // needs no comma after it.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string_view entry(list.data() + start, end - start);
        while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        // Empty entries are skipped, so an empty package name never matches, even in "a.b,,c.d".
        if (!entry.empty() && entry == package) return true;
        start = end + 1;
    }
    return false;
}

} // namespace engine
