#pragma once
// Text tables by language. This first form only records which language the saved settings ask
// for; loading the tables and looking keys up come with the localization work.
#include <string>

#include "engine/core/Component.h"

namespace Korvan {

class LanguageManager : public engine::Component {
public:
    static inline LanguageManager* instance = nullptr;

    // Called once per scene load by SaveLoadManager after it has read the settings record.
    void Initialize(const std::string& language);
    const std::string& CurrentLanguage() const { return currentLanguage; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string currentLanguage;
};

} // namespace Korvan
