#pragma once
// Composite formatting for the language tables: "{0}" and "{1}" take the arguments by position,
// "{0,6}" pads to six characters (right-aligned; "{0,-6}" left-aligned), "{{" and "}}" are
// literal braces.
//
//   TextFormat::Format("{0} coins for {1}", 200, "a gift")   ->  "200 coins for a gift"
//
// A broken pattern never throws: a placeholder that is malformed or names a missing argument
// is kept as it was written, the rest is still filled in, and a warning naming the pattern is
// logged (once per pattern). Format items after ':' (as in "{0:N0}") are not supported; the
// argument is inserted as it is and that too is logged.
// Limits: a padding is at most MaxPadWidth characters wide, and a formatted text is cut at
// MaxFormattedBytes (at a whole character); both are logged. A language line of
// "{0,999999}" repeated would otherwise ask for gigabytes.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class TextFormat {
public:
    static constexpr std::size_t MaxPadWidth = 256;
    static constexpr std::size_t MaxFormattedBytes = 16 * 1024;

    static std::string FormatList(std::string_view pattern, const std::vector<std::string>& arguments);

    template <class... Args>
    static std::string Format(std::string_view pattern, const Args&... arguments) {
        return FormatList(pattern, std::vector<std::string>{ToText(arguments)...});
    }

    // How an argument reads: integers in decimal, floats with up to 7 significant digits
    // (doubles 15), booleans "True" / "False".
    static std::string ToText(std::string_view text) { return std::string(text); }
    static std::string ToText(const char* text) { return text ? std::string(text) : std::string(); }
    static std::string ToText(const std::string& text) { return text; }
    static std::string ToText(bool value) { return value ? "True" : "False"; }
    static std::string ToText(float value);
    static std::string ToText(double value);
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    static std::string ToText(T value) {
        return std::to_string(value);
    }
};

} // namespace engine
