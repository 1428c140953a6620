/*
 * Turns tagged text into a flat list of characters, each carrying the colour and size in force at
 * its place. Parse cuts the text into tokens that are views into the caller's string, MatchTags
 * marks the tags that have a partner, and a last walk keeps a stack of colours and a stack of
 * sizes whose tops style each decoded character. Marking has to finish before the walk starts,
 * because an opening tag can only be judged once the text after it has been seen.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

struct Token {
    enum class Kind { Text, OpenColor, CloseColor, OpenSize, CloseSize } kind = Kind::Text;
    std::string_view source; // what was written
    // Set only on OpenColor tokens, as size is only on OpenSize; a closing tag carries no value
    // and just ends the innermost one.
    Color color;
    float size = 0.0f;
    bool matched = false;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::optional<float> ParseSize(std::string_view text) {
    // The length limit keeps the copy below short, however long the tag is.
    if (text.empty() || text.size() > 12) return std::nullopt;
    // strtof needs a terminated string, which a view into the middle of the text is not.
    std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // The end check refuses trailing characters, as in "12px". Writing !(value > 0) instead of
    // value <= 0 also refuses NaN, and the upper limit refuses infinity.
    if (end != copy.c_str() + copy.size() || !(value > 0.0f) || value > 1000.0f) return std::nullopt;
    return value;
}

// The tag starting at text[0] == '<', if it is one we know.
std::optional<Token> ReadTag(std::string_view text) {
    // The first '>' ends the tag. In "<b <size=20>" the first '<' therefore yields the unknown "b
    // <size=20"; Tokenize then steps on one character at a time and still finds the size tag
    // inside.
    const auto close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inner = text.substr(1, close - 1);
    Token token;
    token.source = text.substr(0, close + 1);
    if (EqualsNoCase(inner, "/color")) {
        token.kind = Token::Kind::CloseColor;
        return token;
    }
    if (EqualsNoCase(inner, "/size")) {
        token.kind = Token::Kind::CloseSize;
        return token;
    }
    if (StartsWithNoCase(inner, "color=")) {
        const std::string_view value = inner.substr(6);
        // A '#' with six or eight digits. The length tests run first, so value[0] is never read
        // from an empty value.
        if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return std::nullopt;
        const auto color = Color::FromHex(value);
        if (!color) return std::nullopt;
        token.kind = Token::Kind::OpenColor;
        token.color = *color;
        return token;
    }
    if (StartsWithNoCase(inner, "size=")) {
        const auto size = ParseSize(inner.substr(5));
        if (!size) return std::nullopt;
        token.kind = Token::Kind::OpenSize;
        token.size = *size;
        return token;
    }
    return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t runStart = 0;
    std::size_t i = 0;
    // Emits the pending run from runStart up to end. An empty run adds nothing, so adjacent tags
    // leave no empty text token between them.
    auto flushText = [&](std::size_t end) {
        if (end > runStart) {
            Token t;
            t.source = text.substr(runStart, end - runStart);
            tokens.push_back(t);
        }
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            if (auto tag = ReadTag(text.substr(i))) {
                // The text before the tag goes out first, while runStart still marks its
                // beginning.
                flushText(i);
                i += tag->source.size();
                tokens.push_back(*tag);
                runStart = i;
                continue;
            }
        }
        ++i;
    }
    flushText(text.size());
    return tokens;
}

// Pairs each closing tag with the latest unclosed opening tag of its kind.
void MatchTags(std::vector<Token>& tokens) {
    // Separate stacks let the two kinds overlap: in "<color=#FF0000><size=20>a</color>b</size>"
    // all four tags find their partner.
    std::vector<std::size_t> colors;
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        switch (tokens[i].kind) {
        case Token::Kind::OpenColor: colors.push_back(i); break;
        case Token::Kind::OpenSize: sizes.push_back(i); break;
        case Token::Kind::CloseColor:
            if (!colors.empty()) {
                tokens[colors.back()].matched = true;
                tokens[i].matched = true;
                colors.pop_back();
            }
            break;
        case Token::Kind::CloseSize:
            if (!sizes.empty()) {
                tokens[sizes.back()].matched = true;
                tokens[i].matched = true;
                sizes.pop_back();
            }
            break;
        case Token::Kind::Text: break;
        }
    }
}

} // namespace

std::vector<StyledChar> RichText::Parse(std::string_view utf8, bool richText) {
    std::vector<StyledChar> out;
    out.reserve(utf8.size());
    auto appendLiteral = [&out](std::string_view text, const std::vector<Color>& colors, const std::vector<float>& sizes) {
        for (std::size_t i = 0; i < text.size();) {
            StyledChar c;
            // Next moves i past the character it decodes; the loop has no other increment.
            c.code = Utf8::Next(text, i);
            if (!colors.empty()) {
                c.hasColor = true;
                c.color = colors.back();
            }
            if (!sizes.empty()) c.size = sizes.back();
            out.push_back(c);
        }
    };
    std::vector<Color> colors;
    std::vector<float> sizes;
    if (!richText) {
        appendLiteral(utf8, colors, sizes);
        return out;
    }
    std::vector<Token> tokens = Tokenize(utf8);
    MatchTags(tokens);
    for (const Token& t : tokens) {
        // A tag without a partner is shown as written, in the style of the tags around it.
        if (t.kind == Token::Kind::Text || !t.matched) {
            appendLiteral(t.source, colors, sizes);
            continue;
        }
        switch (t.kind) {
        case Token::Kind::OpenColor: colors.push_back(t.color); break;
        // The stack cannot be empty here: a closing tag is marked only together with an earlier
        // opening tag, which this walk has already pushed.
        case Token::Kind::CloseColor: colors.pop_back(); break;
        case Token::Kind::OpenSize: sizes.push_back(t.size); break;
        case Token::Kind::CloseSize: sizes.pop_back(); break;
        case Token::Kind::Text: break;
        }
    }
    return out;
}

} // namespace engine
