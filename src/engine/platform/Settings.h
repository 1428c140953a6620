#pragma once
// Settings: named values with defaults, then a settings file, then command-line overrides,
// each layer replacing the one before. Values are kept as text and read typed.
//
// Known settings (defaults in Settings.cpp; an application adds its own with SetDefault):
//   assetsDir              where the application's assets are, before the built-in search places
//   onlineEnabled          whether online services may send requests (false)
//   advertNetwork          name of the advert network the stand-in pretends to be
//   advertsDisabled        no adverts at all (false)
//   fontsDir               a folder searched for fonts before the system font folders
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings {
public:
    Settings();

    // A JSON object whose members are strings, numbers or booleans. A missing file is fine
    // (returns true); an unreadable or malformed one is logged and changes nothing.
    bool LoadFile(const std::filesystem::path& file);
    // The same for text already read; name says where it came from in the log.
    bool LoadText(std::string_view text, const std::string& name);
    // "key=value"; false (and a logged error) for anything else.
    bool ApplyOverride(std::string_view assignment);
    void Set(std::string key, std::string value) { values[std::move(key)] = std::move(value); }
    // Only sets the value when nothing has set it yet.
    void SetDefault(const std::string& key, std::string value);

    bool Has(std::string_view key) const { return values.find(std::string(key)) != values.end(); }
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    // "true", "1", "yes", "on" are true; "false", "0", "no", "off" are false; else the fallback.
    bool GetBool(std::string_view key, bool fallback = false) const;
    std::vector<std::string> Keys() const;

private:
    std::optional<std::string> Find(std::string_view key) const;
    std::map<std::string, std::string, std::less<>> values;
};

} // namespace engine
