/*
 * Looks up texts by key, and lowers ASCII letters by hand so that no locale changes the result.
 */
#include "game/core/GameText.h"

#include "game/localization/LanguageManager.h"

namespace Korvan {

std::string GameText(std::string_view key) { return LanguageManager::Text(key); }

std::string LowerText(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace Korvan
