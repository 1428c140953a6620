/*
 * Loads the text tables, answers lookups by key through a chain of fallbacks, and runs the
 * language popup. Initialize sets both dictionaries and currentLanguage together; the lookups only
 * read them, so it has to run first. ChangeLanguage swaps no table itself: it stores the setting
 * and asks for a reload, and the next Initialize loads the new language. The case mapping works on
 * Unicode code points and depends on no locale.
 */
#include "game/localization/LanguageManager.h"
#include "game/localization/PluralRules.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {
namespace {

// A stored setting picks a resource path: only a plain lower-case word may do that.
bool IsPlainKey(std::string_view key) {
    if (key.empty() || key.size() > 32) return false;
    for (char c : key)
        if (c < 'a' || c > 'z') return false;
    return true;
}

std::optional<LanguageTable> LoadTable(const std::string& language) {
    // Checked before the path is built, so a key with a slash, dot, digit or capital never reaches
    // the resource loader and simply counts as a language without a table.
    if (!IsPlainKey(language)) return std::nullopt;
    const std::optional<std::string> text = engine::Resources::LoadText(LanguageManager::TablePrefix + language);
    if (!text) return std::nullopt;
    std::vector<std::string> problems;
    LanguageTable table = LanguageTable::Parse(*text, &problems);
    for (const std::string& problem : problems)
        engine::Log::Warning("[LanguageManager] Languages/" + language + ": " + problem);
    return table;
}

// Maps one code point by the fixed distance between the cases in its block, for instance é (0xE9)
// to É (0xC9). Characters outside the listed ranges come back unchanged, ß among them, since its
// capital form is not a single letter in this block.
char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, which sits among the letters but has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20; // à..þ
    if (c == 0xFF) return 0x178;                               // ÿ
    // The ranges leave out 0x130 and 0x131 (dotted capital and dotless small i), 0x138 and 0x149,
    // which do not follow the pair pattern. In these blocks ğ (0x11F, odd) becomes Ğ (0x11E).
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c - 1 : c;                            // pairs, upper case even
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;                            // pairs, upper case odd
    // 0x3C2 is the final sigma; subtracting 0x20 would land on 0x3A2, which is no letter, so it is
    // kept.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20; // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;             // а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;             // ѐ..џ
    return c;
}

// Mirrors UpperOf range by range; a change to one table of ranges needs the matching change in the
// other. 0xD7, the multiplication sign, is left out here as the division sign is there.
char32_t LowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20; // À..Þ
    if (c == 0x178) return 0xFF;                               // Ÿ
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c : c + 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20; // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;             // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;             // Ѐ..Џ
    return c;
}

// ASCII bytes skip the decoder. For the rest the loop relies on Utf8::Next to move i past the
// character it reads, so i must not be advanced again here.
std::string MapLetters(std::string_view text, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(map(byte)));
            ++i;
            continue;
        }
        engine::Utf8::Append(out, map(engine::Utf8::Next(text, i)));
    }
    return out;
}

} // namespace

std::string LowerText(std::string_view text) { return MapLetters(text, LowerOf); }

std::string UpperText(std::string_view text) { return MapLetters(text, UpperOf); }

void LanguageManager::Initialize(const std::string& requested) {
    std::string language = requested;
    if (language == "chinesesimplified" || language == "chinesetraditional") language = "chinese";

    // English is loaded whatever the requested language, because both lookups fall back to it key
    // by key.
    englishDictionary = LoadTable("english");
    if (!englishDictionary)
        engine::Log::Error("[LanguageManager] the English table is missing; keys it lacks show as !!(key)!!");

    // Emptied first so that a second run in English, or one whose table fails to load, does not
    // keep the former language's texts.
    currentDictionary.reset();
    if (language != "english") {
        currentDictionary = LoadTable(language);
        if (!currentDictionary) {
            engine::Log::Info("[LanguageManager] no table for \"" + language + "\"; using English");
            // Keeps currentLanguage in step with the texts really shown, so the button marking and
            // the name below follow the fallback too.
            language = "english";
        }
    }
    currentLanguage = language;

    for (int i = 0; i < LanguageCount; ++i) {
        const std::string key = availableLanguages[static_cast<std::size_t>(i)];
        // The current language's own button is disabled, so choosing it again cannot trigger a
        // needless reload.
        if (engine::Button* button = languageNameColliders[static_cast<std::size_t>(i)])
            button->interactable = key != currentLanguage;
        if (engine::Image* image = languageImages[static_cast<std::size_t>(i)])
            image->sprite = engine::VectorPicture::Load(IconPrefix + key);
    }
    if (languageNameText) languageNameText->text = GetLanguageString(currentLanguage);
}

// A key present with an empty text counts as found and returns an empty string; only an absent key
// moves on to the next table.
std::string LanguageManager::GetString(std::string_view key) const {
    const std::string* text = nullptr;
    if (currentDictionary) text = currentDictionary->Find(key);
    if (!text && englishDictionary) text = englishDictionary->Find(key);
    if (!text) return MissingKey(key);
    return ExpandLineBreaks(*text);
}

std::string LanguageManager::Text(std::string_view key) {
    return instance ? instance->GetString(key) : MissingKey(key);
}

std::string LanguageManager::GetCountString(std::string_view key, long long n) const {
    // The chosen language's form, else its plain text (a language without plural forms has
    // only that), else English's form, else English's plain text.
    const std::string* text = nullptr;
    if (currentDictionary) {
        // For Russian and n = 3 the form is Few, so "coinsCount" is looked up as "coinsCount.few".
        // The form Other adds no suffix and asks for the plain key directly.
        text = currentDictionary->Find(std::string(key) + PluralSuffix(PluralFormFor(currentLanguage, n)));
        if (!text) text = currentDictionary->Find(key);
    }
    if (!text && englishDictionary) {
        // The form is worked out again with English's rules, as the two can differ: 21 is One in
        // Russian but Other in English.
        text = englishDictionary->Find(std::string(key) + PluralSuffix(PluralFormFor("english", n)));
        if (!text) text = englishDictionary->Find(key);
    }
    if (!text) return MissingKey(key);
    return ExpandLineBreaks(*text);
}

std::string LanguageManager::CountText(std::string_view key, long long n) {
    return instance ? instance->GetCountString(key, n) : MissingKey(key);
}

std::string LanguageManager::GetLanguageString(std::string_view key) {
    // Written as each language names itself.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> names = {{
        {"english", "ENGLISH"},
        {"spanish", "ESPAÑOL"},
        {"german", "DEUTSCH"},
        {"french", "FRANÇAIS"},
        {"italian", "ITALIANO"},
        {"russian", "РУССКИЙ"},
        {"dutch", "NEDERLANDS"},
        {"chinese", "中文"},
        {"japanese", "日本語"},
        {"korean", "한국어"},
        {"turkish", "TÜRKÇE"},
    }};
    // Holds one name more than availableLanguages, Turkish, which has no button in the popup.
    for (const auto& [languageKey, name] : names)
        if (languageKey == key) return std::string(name);
    return UpperText(key);
}

int LanguageManager::IndexOf(std::string_view key) {
    for (int i = 0; i < LanguageCount; ++i)
        if (availableLanguages[static_cast<std::size_t>(i)] == key) return i;
    return -1;
}

void LanguageManager::ChangeLanguage(int index) {
    // Also takes in the -1 that IndexOf returns for an unknown key.
    if (index < 0 || index >= LanguageCount) return;
    SaveLoadManager* save = SaveLoadManager::instance;
    if (!save) {
        engine::Log::Warning("[LanguageManager] no saved records to keep the language in");
        // Leaves without a reload, since the choice could not be stored and a rebuilt scene would
        // not know of it.
        return;
    }
    save->settingsData.language = availableLanguages[static_cast<std::size_t>(index)];
    // The setting has to be saved before the reload is requested, because the new scene takes its
    // language from the saved records.
    save->SaveSettingsData();
    GetEngine().RequestReload();
}

void LanguageManager::ToggleLanguagePopup() {
    if (LanguagePopupOpen())
        CloseLanguagePopup();
    else
        OpenLanguagePopup();
}

void LanguageManager::OpenLanguagePopup() {
    if (languagePopup) languagePopup->SetActive(true);
}

void LanguageManager::CloseLanguagePopup() {
    if (languagePopup) languagePopup->SetActive(false);
}

// The object's active flag is the only record of whether the popup is open; with no popup set this
// is false, and opening or closing does nothing.
bool LanguageManager::LanguagePopupOpen() const { return languagePopup && languagePopup->ActiveSelf(); }

} // namespace Korvan
