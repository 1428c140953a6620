/*
 * Builds a label's text from key, prefix and suffix and writes it into the Text component of the
 * same object. The order matters: the looked-up text is upper-cased first, then joined, so prefix
 * and suffix keep their case; break tags are replaced last, so one in the prefix or suffix counts
 * too.
 */
#include "game/localization/TextLanguageSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"

namespace Korvan {

namespace {

// "</br>" in any letter case: upper-casing the text must not hide its line breaks.
std::size_t FindLineBreak(const std::string& text, std::size_t from) {
    static constexpr std::string_view tag = "</br>";
    for (std::size_t at = text.find("</", from); at != std::string::npos; at = text.find("</", at + 1)) {
        // Later hits lie even closer to the end, so one without room for the whole tag ends the
        // search.
        if (text.size() - at < tag.size()) return std::string::npos;
        bool same = true;
        for (std::size_t i = 2; i < tag.size() && same; ++i) {
            const char c = text[at + i];
            same = (c == tag[i]) || (c >= 'A' && c <= 'Z' && c - 'A' + 'a' == tag[i]);
        }
        if (same) return at;
    }
    return std::string::npos;
}

} // namespace

std::string TextLanguageSetter::Compose() const {
    std::string text = LanguageManager::Text(key);
    if (isUpper) text = UpperText(text);
    const std::string joined = prefix + text + suffix;
    std::string result;
    result.reserve(joined.size());
    std::size_t from = 0;
    for (std::size_t at = FindLineBreak(joined, 0); at != std::string::npos; at = FindLineBreak(joined, from)) {
        result.append(joined, from, at - from);
        result.push_back('\n');
        // Skips the five characters of the tag: "a</br>b" has it at 1, so copying resumes at 6.
        from = at + 5;
    }
    result.append(joined, from, std::string::npos);
    return result;
}

void TextLanguageSetter::Apply() {
    if (engine::Text* label = Object().GetComponent<engine::Text>()) label->text = Compose();
}

void TextLanguageSetter::Start() { Apply(); }

} // namespace Korvan
