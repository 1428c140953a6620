/*
 * Turns a language resource into a map from key to raw text plus a list of keys in file order, and
 * replaces the line-break token in texts. Parse makes one pass and carries on after a bad line, so
 * one mistake costs one entry. Token replacement is left to the callers of Find.
 */
#include "game/localization/LanguageTable.h"

namespace Korvan {

LanguageTable LanguageTable::Parse(std::string_view text, std::vector<std::string>* problems) {
    LanguageTable table;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    table.entries.reserve(512);
    table.keys.reserve(512);
    int lineNumber = 0;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        // A last line without a line break still counts; a final line break adds no empty line, as
        // the loop ends there.
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            if (problems) problems->push_back("line " + std::to_string(lineNumber) + " is empty");
            continue;
        }
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            if (problems) problems->push_back("line " + std::to_string(lineNumber) + " has no comma");
            continue;
        }
        std::string key(line.substr(0, comma));
        // try_emplace leaves an existing entry alone. The key is passed as a copy, so it can still
        // be moved into keys below, which gets added keys only and stays the same size as entries.
        auto [it, added] = table.entries.try_emplace(key, line.substr(comma + 1));
        if (!added) {
            if (problems) problems->push_back("line " + std::to_string(lineNumber) + " repeats the key " + key);
            continue;
        }
        table.keys.push_back(std::move(key));
    }
    return table;
}

const std::string* LanguageTable::Find(std::string_view key) const {
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

std::string ExpandLineBreaks(std::string text) {
    static constexpr std::string_view token = "{satir}";
    std::size_t at = text.find(token);
    if (at == std::string::npos) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find(token, from)) {
        result.append(text, from, at - from);
        result.push_back('\n');
        // For "A{satir}B" the token is at 1, so "A" and a line break are written and copying
        // resumes at 1 + 7 = 8, with "B".
        from = at + token.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

} // namespace Korvan
