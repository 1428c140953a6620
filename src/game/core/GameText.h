#pragma once
// Text shown by the fight screens: the chosen language's table through LanguageManager, or
// the English table (read once) when no LanguageManager is in the scene.
#include <string>
#include <string_view>

namespace Korvan {

// The text of a key: English, "{satir}" as a line break; a missing key shows as "!!(key)!!".
std::string GameText(std::string_view key);

// Replaces every "{0}" in format with argument.
std::string FormatText(std::string_view format, std::string_view argument);

// Lower case of ASCII letters, leaving other bytes alone.
std::string LowerText(std::string_view text);

} // namespace Korvan
