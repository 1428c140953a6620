#include "game/localization/LanguageManager.h"

namespace Korvan {

void LanguageManager::Awake() { instance = this; }

void LanguageManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LanguageManager::Initialize(const std::string& language) {
    currentLanguage = language == "chinesesimplified" || language == "chinesetraditional" ? "chinese" : language;
}

} // namespace Korvan
