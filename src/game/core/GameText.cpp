#include "game/core/GameText.h"

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/localization/LanguageManager.h"

namespace Korvan {
namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

const std::map<std::string, std::string, std::less<>>& EnglishTable() {
    static const std::map<std::string, std::string, std::less<>> table = [] {
        std::map<std::string, std::string, std::less<>> entries;
        const std::optional<std::string> text = engine::Resources::LoadText("Languages/english");
        if (!text) {
            engine::Log::Error("[GameText] the English language table is missing; texts show their keys");
            return entries;
        }
        std::size_t lineStart = 0;
        while (lineStart < text->size()) {
            std::size_t lineEnd = text->find('\n', lineStart);
            if (lineEnd == std::string::npos) lineEnd = text->size();
            std::string_view line(text->data() + lineStart, lineEnd - lineStart);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // The value may hold commas itself: only the first one separates.
            const std::size_t comma = line.find(',');
            if (comma != std::string_view::npos && comma > 0)
                entries.emplace(std::string(line.substr(0, comma)), std::string(line.substr(comma + 1)));
            lineStart = lineEnd + 1;
        }
        return entries;
    }();
    return table;
}

} // namespace

std::string GameText(std::string_view key) {
    if (LanguageManager::instance) return LanguageManager::instance->GetString(key);
    const auto& table = EnglishTable();
    const auto it = table.find(key);
    if (it == table.end()) return "!!(" + std::string(key) + ")!!";
    return ReplaceAll(it->second, "{satir}", "\n");
}

std::string FormatText(std::string_view format, std::string_view argument) {
    return ReplaceAll(std::string(format), "{0}", argument);
}

std::string LowerText(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace Korvan
