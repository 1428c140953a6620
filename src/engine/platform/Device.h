#pragma once
// Facts about the device the game runs on.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Device {
public:
    // The system language by its English name ("English", "German", "ChineseSimplified",
    // "ChineseTraditional", ..., "Unknown"), read from the locale environment on desktop.
    static std::string SystemLanguage();
    // Maps a locale name such as "de_DE.UTF-8" or "zh_TW" to the name above.
    static std::string LanguageFromLocale(std::string locale);
    // A random identifier made once and kept in the data folder.
    static std::string UniqueIdentifier();
    static std::string AppVersion();
    // The store's whole-number version of the application (what an update compares against).
    static int AppVersionCode();
    // Test hook: another application version and code ("" restores the built-in ones).
    static void OverrideAppVersion(std::string version, int versionCode);
    // Whether any network interface other than loopback is up with an address.
    static bool HasNetworkConnection();

    // Platform side: where the data folder is (the identifier lives there).
    static void SetDataFolder(const std::filesystem::path& folder);
    static const std::filesystem::path& DataFolder();
    // Test hook: a fixed system language instead of the environment's ("" to clear).
    static void OverrideSystemLanguage(std::string language);
};

// $XDG_DATA_HOME/ronin-rush, else ~/.local/share/ronin-rush; an explicit folder wins.
std::filesystem::path ResolveDataFolder(const std::string& explicitFolder, std::string_view appName);

} // namespace engine
