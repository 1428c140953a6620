/*
 * Keeps settings as text in one map and converts them only when they are read. The constructor
 * puts in the built-in defaults, LoadFile hands a file's text to LoadText to be merged, and
 * ApplyOverride writes single assignments. A later write replaces an earlier one, so the order of
 * the calls sets the precedence; SetDefault alone gives way to what is there. The typed getters
 * share Find and return the fallback for text they cannot convert in full.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"
#include "engine/data/TextFile.h"

namespace engine {

Settings::Settings() {
    values = {
        {"assetsDir", ""},
        {"onlineEnabled", "false"},
        {"advertNetwork", "local"},
        {"advertsDisabled", "false"},
    };
}

bool Settings::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::string error;
    const std::optional<std::string> text = ReadTextFile(file, error);
    if (!text) {
        Log::Error("[Settings] " + error + "; using the defaults");
        return false;
    }
    return LoadText(*text, file.string());
}

bool Settings::LoadText(std::string_view text, const std::string& name) {
    std::string error;
    std::optional<nlohmann::json> json = ParseJson(text, error);
    // Checked before the map is touched, so a bad document leaves the earlier values whole.
    if (!json || !json->is_object()) {
        Log::Error("[Settings] " + name + " is not a JSON object" + (json ? "" : " (" + error + ")") +
                   "; using the defaults");
        return false;
    }
    for (const auto& [key, value] : json->items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            // Stored as JSON writes it: 3 becomes "3", but 3.0 becomes "3.0", which GetInt does
            // not accept.
            values[key] = value.dump();
        } else {
            // A null, array or object leaves the value from the earlier layer in place.
            Log::Warning("[Settings] ignoring " + key + " in " + name + ": not a string, number or boolean");
        }
    }
    return true;
}

bool Settings::ApplyOverride(std::string_view assignment) {
    const auto eq = assignment.find('=');
    // Splits at the first '=', so "a=b=c" sets a to "b=c" and "a=" sets it to empty text; "=b" is
    // refused for its empty key.
    if (eq == std::string_view::npos || eq == 0) {
        Log::Error("[Settings] expected key=value, got \"" + std::string(assignment) + "\"");
        return false;
    }
    values[std::string(assignment.substr(0, eq))] = std::string(assignment.substr(eq + 1));
    return true;
}

void Settings::SetDefault(const std::string& key, std::string value) {
    values.try_emplace(key, std::move(value));
}

std::optional<std::string> Settings::Find(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    // The fallback is for missing keys only: a key set to empty text returns that empty text.
    return Find(key).value_or(std::string(fallback));
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const auto text = Find(key);
    if (!text) return fallback;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used up: "60" gives 60, while "60fps", " 60" and a number too large
    // for int give the fallback.
    return ec == std::errc() && ptr == text->data() + text->size() ? value : fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    const auto text = Find(key);
    if (!text) return fallback;
    std::istringstream in(*text);
    // Keeps '.' as the decimal point whatever the program's global locale is.
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    // The stream is tested before peek, because peeking once the number has reached the end of the
    // text sets the fail bit. "1.5x" leaves an x behind and gives the fallback.
    return in && in.peek() == std::char_traits<char>::eof() ? value : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    auto text = Find(key);
    if (!text) return fallback;
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 0x7F can be as plain char.
    std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return std::tolower(c); });
    if (*text == "true" || *text == "1" || *text == "yes" || *text == "on") return true;
    if (*text == "false" || *text == "0" || *text == "no" || *text == "off") return false;
    return fallback;
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    return keys;
}

} // namespace engine
