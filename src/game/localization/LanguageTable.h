#pragma once
// One language's text table: "key,text" per line. The key runs to the first comma, taken as it
// is; everything after it, later commas included, is the text.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Korvan {

class LanguageTable {
public:
    // Builds the table from the resource text. Lines without a comma and empty lines are skipped
    // and a repeated key keeps its first text; each such line is reported in problems (with its
    // line number), which the caller logs. A leading byte-order mark and "\r\n" endings are accepted.
    static LanguageTable Parse(std::string_view text, std::vector<std::string>* problems = nullptr);

    // The raw text of a key ("{satir}" not yet replaced), or nullptr.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t Size() const { return entries.size(); }
    // Keys in the order of the file.
    const std::vector<std::string>& Keys() const { return keys; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries;
    std::vector<std::string> keys;
};

// Replaces every "{satir}" by a line break.
std::string ExpandLineBreaks(std::string text);

} // namespace Korvan
