/*
 * Picks a plural form from a language key and a number, and gives the suffix that LanguageManager
 * appends to a count key. Languages not named in the code follow the last rule, that of English.
 */
#include "game/localization/PluralRules.h"

#include <cstdlib>

namespace Korvan {

PluralForm PluralFormFor(std::string_view language, long long n) {
    // The sign is dropped, so -1 takes the same form as 1.
    const long long a = std::llabs(n);
    if (language == "chinese" || language == "japanese" || language == "korean") return PluralForm::Other;
    if (language == "russian") {
        const long long last = a % 10;
        const long long lastTwo = a % 100;
        // 21 gives last 1 and lastTwo 21, so One; 111 gives 1 and 11, fails both tests and ends as
        // Many.
        if (last == 1 && lastTwo != 11) return PluralForm::One;
        if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralForm::Few;
        return PluralForm::Many;
    }
    if (language == "french") return a <= 1 ? PluralForm::One : PluralForm::Other;
    return a == 1 ? PluralForm::One : PluralForm::Other;
}

const char* PluralSuffix(PluralForm form) {
    switch (form) {
    case PluralForm::One: return ".one";
    case PluralForm::Few: return ".few";
    case PluralForm::Many: return ".many";
    case PluralForm::Other: break;
    }
    return "";
}

} // namespace Korvan
