#pragma once
// Every text the game shows, by key, in the chosen language with English behind it; the
// language popup; switching the language (saved, then the scene is built again).
//
// Tables are "Languages/" + language key. Initialize runs once per scene load, from the saved
// records' creation step; lookups before it see no tables and show keys marked.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "game/localization/LanguageTable.h"

namespace engine {
class Text;
class Image;
class Button;
class SceneObject;
} // namespace engine

namespace Korvan {

class LanguageManager : public engine::Singleton<LanguageManager> {
public:
    static constexpr int LanguageCount = 10;
    // The languages of the popup; the position is the button index.
    static constexpr std::array<const char*, LanguageCount> availableLanguages = {
        "english", "spanish", "german", "french", "italian", "russian", "dutch", "chinese", "japanese", "korean"};
    static constexpr const char* TablePrefix = "Languages/";
    static constexpr const char* IconPrefix = "LanguageIcons/";

    // Nothing when the resource is missing; the current table is also nothing for English.
    std::optional<LanguageTable> englishDictionary;
    std::optional<LanguageTable> currentDictionary;

    // Scene references (all optional).
    engine::Text* languageNameText = nullptr;
    engine::SceneObject* languagePopup = nullptr;
    std::array<engine::Image*, LanguageCount> languageImages{};
    std::array<engine::Button*, LanguageCount> languageNameColliders{};

    // Loads English and the language's table (the two Chinese system languages use "chinese";
    // a language without a table, or a key that is not a plain lower-case word, uses English),
    // marks the current language's button and shows its name.
    void Initialize(const std::string& language);
    // The language in use after Initialize: a key of a table that exists, or "english".
    const std::string& CurrentLanguage() const { return currentLanguage; }

    // The chosen table's text, else English, else "!!(" + key + ")!!"; "{satir}" becomes a line break.
    std::string GetString(std::string_view key) const;
    // GetString of the live instance; the marked key when there is none.
    static std::string Text(std::string_view key);
    // The text of a count key in the plural form the language uses for n (key + ".one", ".few"
    // or ".many", see PluralRules.h), falling back to the plain key, then to English; the
    // caller formats n into it.
    std::string GetCountString(std::string_view key, long long n) const;
    static std::string CountText(std::string_view key, long long n);
    // Display names of the language keys; other keys in upper case.
    static std::string GetLanguageString(std::string_view key);
    // Index of a language key in availableLanguages, or -1.
    static int IndexOf(std::string_view key);

    // Saves the language at index as the setting and rebuilds the scene after this frame.
    // An index outside the list does nothing.
    void ChangeLanguage(int index);
    void ToggleLanguagePopup();
    void OpenLanguagePopup();
    void CloseLanguagePopup();
    bool LanguagePopupOpen() const;

    static std::string MissingKey(std::string_view key) { return "!!(" + std::string(key) + ")!!"; }


private:
    std::string currentLanguage = "english";
};

// Upper case for the scripts of the tables (Latin with its accents, Greek, Cyrillic); other
// characters are kept.
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);

} // namespace Korvan
