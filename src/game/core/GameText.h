#pragma once
// Small text helpers of the fight screens. Every text comes from LanguageManager, so it follows
// the chosen language.
#include <string>
#include <string_view>

namespace Korvan {

// LanguageManager::Text(key): the chosen language, then English; a missing key shows as
// "!!(key)!!". Kept for the menus' labels, which are built with it.
std::string GameText(std::string_view key);

// Lower case of ASCII letters, leaving other bytes alone.
std::string LowerText(std::string_view text);

} // namespace Korvan
