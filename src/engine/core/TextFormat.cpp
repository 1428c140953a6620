#include "engine/core/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A broken pattern is usually re-formatted every time its text is refreshed; one line each.
void ReportOnce(std::string_view pattern, const std::string& problem) {
    static std::set<std::string, std::less<>> reported;
    if (reported.size() > 256) reported.clear();
    std::string key(pattern);
    if (!reported.insert(key).second) return;
    Log::Warning("[TextFormat] " + problem + " in \"" + key + "\"; the placeholder is shown as written");
}

std::string Shortest(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

bool ParseInt(std::string_view text, int& out) {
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

std::string TextFormat::ToText(float value) { return Shortest(value, 7); }
std::string TextFormat::ToText(double value) { return Shortest(value, 15); }

std::string TextFormat::FormatList(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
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
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        const std::size_t nextOpen = pattern.find('{', i + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ReportOnce(pattern, "a '{' without its '}'");
            out += '{';
            ++i;
            continue;
        }
        const std::string_view item = pattern.substr(i + 1, close - i - 1);
        const std::string_view written = pattern.substr(i, close - i + 1);
        i = close + 1;

        std::string_view indexPart = item;
        std::string_view alignPart;
        bool hasFormat = false;
        bool hasAlignment = false;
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
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CodepointCount(value);
        const std::size_t pad = width > length ? width - length : 0;
        if (alignment > 0) out.append(pad, ' ');
        out += value;
        if (alignment < 0) out.append(pad, ' ');
    }
    return out;
}

} // namespace engine
