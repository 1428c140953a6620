/*
 * Converts between UTF-8 and code points. Next is the one decoder, and the functions that count or
 * cut step through text with it, so they agree on where a character starts, even in malformed
 * text.
 */
#include "engine/ui/Utf8.h"

namespace engine::Utf8 {
namespace {
constexpr char32_t Replacement = 0xFFFD;
}

// The index must be inside the text. It moves on by at least one byte, so loops over it end.
char32_t Next(std::string_view text, std::size_t& index) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(index);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    int extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++index;
        return Replacement;
    }
    // Cut off at the end: only the lead byte is consumed. A final E2 82 gives two replacements,
    // one for E2 and one for the stray 82.
    if (index + static_cast<std::size_t>(extra) >= text.size()) {
        ++index;
        return Replacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(index + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++index;
            return Replacement;
        }
        code = (code << 6) | (c & 0x3F);
    }
    index += static_cast<std::size_t>(extra) + 1;
    // Overlong forms, surrogates and values past 10FFFF have a valid shape, so the whole sequence
    // is consumed for one replacement.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return Replacement;
    return code;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

// Splits the code into six-bit groups from the top: 20AC becomes E2 82 AC. Codes that UTF-8 cannot
// carry are written as the replacement.
void Append(std::string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = Replacement;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Encode(std::u32string_view codes) {
    std::string out;
    out.reserve(codes.size());
    for (char32_t c : codes) Append(out, c);
    return out;
}

std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) Next(text, i);
    return count;
}

// Decodes from the front to find where the last character starts: for "a" plus a three-byte
// character, last ends at 1 and "a" remains.
void PopBack(std::string& text) {
    if (text.empty()) return;
    std::size_t start = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < text.size();) {
        last = i;
        Next(text, i);
        start = last;
    }
    text.erase(start);
}

// A count beyond the length returns the whole text.
std::string Prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) Next(text, i);
    return std::string(text.substr(0, i));
}

} // namespace engine::Utf8
