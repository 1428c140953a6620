#include "game/localization/TextLanguageSetter.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"

namespace Korvan {

std::string TextLanguageSetter::Compose() const {
    std::string text = LanguageManager::Text(key);
    if (isUpper) text = UpperText(text);
    std::string result = prefix + text + suffix;
    static constexpr std::string_view lineBreak = "</br>";
    for (std::size_t at = result.find(lineBreak); at != std::string::npos; at = result.find(lineBreak, at + 1))
        result.replace(at, lineBreak.size(), "\n");
    return result;
}

void TextLanguageSetter::Apply() {
    if (engine::Text* label = Object().GetComponent<engine::Text>()) label->text = Compose();
}

void TextLanguageSetter::Start() { Apply(); }

} // namespace Korvan
