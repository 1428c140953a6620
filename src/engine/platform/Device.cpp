/*
 * Answers questions about the machine and the installation: language, identifier, app version,
 * network and data folder. The state is a few variables in this file; a non-empty override wins
 * over the detected or default value, and the identifier is cached after its first use. The
 * identifier lives in the data folder, so SetDataFolder should come before the first call of
 * UniqueIdentifier. ResolveDataFolder only works out a path; the caller has to pass it on to
 * SetDataFolder.
 */
#include "engine/platform/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Until the application sets its own (tests that never do write to a scratch folder).
std::filesystem::path dataFolder = std::filesystem::temp_directory_path() / "engine-data";
std::string languageOverride;
std::string cachedId;
std::string versionOverride;
// Counts only while versionOverride is not empty.
int versionCodeOverride = 0;

struct LanguageCode {
    const char* code;
    const char* name;
};

// ISO 639-1 codes to the language names the game expects.
constexpr LanguageCode Languages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"hi", "Hindi"},
};

} // namespace

// Cuts encoding and modifier first, then the region: "pt_BR.UTF-8" becomes "pt_BR", then "pt", and
// gives "Portuguese".
std::string Device::LanguageFromLocale(std::string locale) {
    if (const auto dot = locale.find_first_of(".@"); dot != std::string::npos) locale.resize(dot);
    std::string code = locale.substr(0, locale.find_first_of("_-"));
    // The cast to unsigned char matters: tolower is undefined for negative char values other than
    // EOF.
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (code == "zh") {
        // The region starts after "zh" and its separator: "zh_TW" gives "TW". A bare "zh" has none
        // and ends as simplified.
        const std::string region = locale.size() > 3 ? locale.substr(3) : "";
        const bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "Hant";
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    // "C.UTF-8" arrives here as "c", since the encoding is already cut off.
    if (code.empty() || code == "c" || code == "posix") return "English";
    for (const auto& entry : Languages)
        if (code == entry.code) return entry.name;
    return "Unknown";
}

std::string Device::SystemLanguage() {
    if (!languageOverride.empty()) return languageOverride;
    // The order follows POSIX, where LC_ALL overrides LC_MESSAGES and that overrides LANG. An
    // empty variable counts as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) return LanguageFromLocale(value);
    }
    return "English";
}

void Device::OverrideSystemLanguage(std::string language) { languageOverride = std::move(language); }

std::string Device::UniqueIdentifier() {
    if (!cachedId.empty()) return cachedId;
    const auto file = dataFolder / "device-id";
    {
        std::ifstream in(file);
        std::string id;
        // Only the length is checked. An empty or cut-off file fails the test and is replaced by a
        // new identifier below.
        if (in && std::getline(in, id) && id.size() == 32) return cachedId = id;
    }
    std::random_device device;
    std::mt19937_64 gen((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static const char* hex = "0123456789abcdef";
    std::string id;
    // The low four bits pick one hex digit, so 32 rounds give the length the check above expects.
    for (int i = 0; i < 32; ++i) id += hex[gen() & 15];
    std::error_code ec;
    // The error is not looked at because a missing folder makes the write below fail, and that is
    // reported.
    std::filesystem::create_directories(dataFolder, ec);
    std::ofstream out(file, std::ios::trunc);
    // A failed write does not fail the call: the identifier holds for this run, but the next start
    // will find no stored copy.
    if (!(out << id << '\n')) Log::Warning("[Device] cannot keep the device identifier in " + file.string());
    return cachedId = id;
}

std::string Device::AppVersion() { return versionOverride.empty() ? "1.0.0" : versionOverride; }

// Tests the version string, not the code, so an override with code 0 returns 0. An empty version
// string brings back both defaults.
int Device::AppVersionCode() { return versionOverride.empty() ? 100 : versionCodeOverride; }

void Device::OverrideAppVersion(std::string version, int versionCode) {
    versionOverride = std::move(version);
    versionCodeOverride = versionCode;
}

// Looks for a running interface with an IP address. It sends nothing, so true does not mean that a
// server can be reached.
bool Device::HasNetworkConnection() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        // getifaddrs can list interfaces without an address, so the pointer is tested before the
        // family is read.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING)) continue;
        // Loopback is normally up even on a machine with no network, so it must not count.
        if (entry->ifa_flags & IFF_LOOPBACK) continue;
        const int family = entry->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

void Device::SetDataFolder(const std::filesystem::path& folder) {
    dataFolder = folder;
    // Makes the next UniqueIdentifier call read the new folder's file instead of returning the old
    // folder's identifier.
    cachedId.clear();
}

const std::filesystem::path& Device::DataFolder() { return dataFolder; }

// The first match wins: the explicit folder as given, then XDG_DATA_HOME, then HOME, then the
// working directory. With HOME=/home/me and the name "game" the result is
// /home/me/.local/share/game. Nothing is created here.
std::filesystem::path ResolveDataFolder(const std::string& explicitFolder, std::string_view appName) {
    if (!explicitFolder.empty()) return explicitFolder;
    const std::string name(appName);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / name;
    return std::filesystem::current_path() / (name + "-data");
}

} // namespace engine
