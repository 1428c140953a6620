/*
 * Converts numbers to text and fills patterns whose placeholders are an index in braces,
 * optionally followed by a comma and a width. FormatList makes one pass from left to right and
 * copies arguments in as finished text, so braces inside an argument are not interpreted. A
 * placeholder that is malformed or has no argument is kept as written and logged through
 * ReportOnce instead of failing. Output beyond MaxFormattedBytes is cut at a character boundary.
 */
#include "engine/core/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A broken pattern is usually re-formatted every time its text is refreshed; one line each.
// The same pattern can have more than one problem; each is reported once.
void ReportOnce(std::string_view pattern, const std::string& problem, bool shownAsWritten = true) {
    static std::set<std::string, std::less<>> reported;
    // Bounds the memory used by patterns built at run time. After a clear, a known problem can be
    // logged once more.
    if (reported.size() > 256) reported.clear();
    // Only the first 24 bytes of the problem enter the key. "a malformed placeholder " is exactly
    // that long, so several malformed placeholders in one pattern give a single line, while
    // missing arguments {5} and {6} differ within the 24 bytes and are logged separately.
    const std::string_view kind(problem.data(), std::min<std::size_t>(problem.size(), 24));
    std::string key = std::string(kind) + '\n' + std::string(pattern.substr(0, 4096));
    if (!reported.insert(std::move(key)).second) return;
    constexpr std::size_t Shown = 120;
    const std::string quoted = pattern.size() > Shown ? std::string(pattern.substr(0, Shown)) + "..." : std::string(pattern);
    Log::Warning("[TextFormat] " + problem + " in \"" + quoted + "\"" +
                 (shownAsWritten ? "; the placeholder is shown as written" : ""));
}

std::string Shortest(double value, int digits) {
    // Spelled out here because printf's own text for these values is different and varies between
    // platforms.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // The precision counts significant digits and trailing zeros are dropped: 0.5 stays "0.5",
    // while 1234567890 at 7 digits becomes "1.234568e+09".
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

bool ParseInt(std::string_view text, int& out) {
    // Six characters including the sign limit the result to -99999 through 999999, so neither the
    // sum nor the negation can overflow. On failure out is left untouched.
    if (text.empty() || text.size() > 6) return false;
    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '-') {
        negative = true;
        i = 1;
        if (text.size() == 1) return false;
    }
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = negative ? -value : value;
    return true;
}

// Cut back to a whole UTF-8 sequence, so a text cut at the length limit stays valid.
void CutToLength(std::string& text, std::size_t length) {
    if (text.size() <= length) return;
    // The byte at end is the first one dropped. If it continues a sequence, the cut moves back to
    // the lead byte: "aé" takes three bytes, and cut to two it becomes "a", not "a" plus half a
    // character.
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

// Counts the bytes that do not continue a UTF-8 sequence, so "é" is one although it takes two
// bytes. Padding by bytes would misalign such text.
std::size_t CodepointCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

} // namespace

// A float carries about 7 reliable digits. Printed with the 15 used for double, 0.1f would show as
// 0.100000001490116.
std::string TextFormat::ToText(float value) { return Shortest(value, 7); }
std::string TextFormat::ToText(double value) { return Shortest(value, 15); }

std::string TextFormat::FormatList(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Stops early on oversized output. The last append may overshoot the limit, which the cut
        // after the loop corrects.
        if (out.size() > MaxFormattedBytes) break;
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                ReportOnce(pattern, "a lone '}'");
                out += '}';
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Tested before looking for a placeholder, so "{{0}}" yields the literal text {0}.
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        const std::size_t nextOpen = pattern.find('{', i + 1);
        // Another '{' before the next '}' means this one was never closed. Only this brace is
        // copied, so in "{a {0}" the later placeholder is still filled.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ReportOnce(pattern, "a '{' without its '}'");
            out += '{';
            ++i;
            continue;
        }
        const std::string_view item = pattern.substr(i + 1, close - i - 1);
        const std::string_view written = pattern.substr(i, close - i + 1);
        // Moves past the placeholder now, so that each continue below resumes behind it.
        i = close + 1;

        std::string_view indexPart = item;
        std::string_view alignPart;
        bool hasFormat = false;
        bool hasAlignment = false;
        // The format is split off before the comma is sought; otherwise the comma in "{0:#,0}"
        // would be read as an alignment.
        if (const auto colon = indexPart.find(':'); colon != std::string_view::npos) {
            hasFormat = true;
            indexPart = indexPart.substr(0, colon);
        }
        if (const auto comma = indexPart.find(','); comma != std::string_view::npos) {
            hasAlignment = true;
            alignPart = Trim(indexPart.substr(comma + 1));
            indexPart = indexPart.substr(0, comma);
        }
        indexPart = Trim(indexPart);
        int index = -1;
        int alignment = 0;
        // A comma must be followed by a number: "{0,}" is malformed, because ParseInt rejects
        // empty text.
        if (!ParseInt(indexPart, index) || index < 0 || (hasAlignment && !ParseInt(alignPart, alignment))) {
            ReportOnce(pattern, "a malformed placeholder " + std::string(written));
            out += written;
            continue;
        }
        if (static_cast<std::size_t>(index) >= arguments.size()) {
            ReportOnce(pattern, "placeholder " + std::string(written) + " has no argument (" +
                                    std::to_string(arguments.size()) + " given)");
            out += written;
            continue;
        }
        if (hasFormat) ReportOnce(pattern, "an unsupported format item in " + std::string(written));
        const std::string& value = arguments[static_cast<std::size_t>(index)];
        // The sign picks the side and the size gives the width: "ab" with 5 gets three spaces in
        // front, with -5 three behind.
        std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (width > MaxPadWidth) {
            ReportOnce(pattern, "a padding wider than " + std::to_string(MaxPadWidth) + " in " + std::string(written) +
                                    " (padded to " + std::to_string(MaxPadWidth) + ")",
                       false);
            width = MaxPadWidth;
        }
        const std::size_t length = CodepointCount(value);
        // Guards the unsigned subtraction; a value longer than the width is inserted whole,
        // without padding.
        const std::size_t pad = width > length ? width - length : 0;
        if (alignment > 0) out.append(pad, ' ');
        out += value;
        if (alignment < 0) out.append(pad, ' ');
    }
    if (out.size() > MaxFormattedBytes) {
        ReportOnce(pattern, "a text longer than " + std::to_string(MaxFormattedBytes) + " bytes (cut there)", false);
        CutToLength(out, MaxFormattedBytes);
    }
    return out;
}

} // namespace engine
