/*
 * Runs LanguageManager in a small scene built by hand and checks which table answers a lookup,
 * what the labels and buttons show, and what is stored. A test first picks its tables with
 * UseTables and its saved setting with SetLanguage, then calls Boot, since both are read while the
 * scene starts. Tests that skip UseTables run on the tables found under the default search roots.
 * The search roots, the resource cache and the system language are shared by the whole process, so
 * TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/TextLanguageSetter.h"
#include "game/persistence/SaveLoadManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::LanguageManager;
using Korvan::SaveLoadManager;

// Pointers to the parts of the scene that Boot last built. The scene owns them, so they must not
// be kept across another Boot.
struct LanguageScene {
    engine::Text* languageName = nullptr;
    std::array<engine::Button*, LanguageManager::LanguageCount> buttons{};
    std::array<engine::Image*, LanguageManager::LanguageCount> icons{};
    engine::Text* label = nullptr;
    Korvan::TextLanguageSetter* setter = nullptr;
};

class LanguageManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Resources::ConfigureSearchRoots("");
        engine::Resources::ClearCache();
        engine::Device::OverrideSystemLanguage("English");
    }

    // Only these tables exist (file name without ".txt" -> content).
    void UseTables(const std::map<std::string, std::string>& tables) {
        // The test's name is part of the folder, so two tests do not write into the same one.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("rr_languages_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left behind; a leftover table would answer in a test that
        // relies on its absence.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Languages");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before anything loads them.
        for (const auto& [name, text] : tables) std::ofstream(folder / "Languages" / (name + ".txt")) << text;
        engine::Resources::SetSearchRoots({folder});
        // Without this, a table already loaded under the same name could be served from the cache
        // in place of the new file.
        engine::Resources::ClearCache();
    }

    // Call this before Boot. The language goes into the JSON without escaping, so it must hold no
    // quote or backslash.
    void SetLanguage(const std::string& language) {
        h.Store().SetString(SaveLoadManager::ResetStringKey, SaveLoadManager::resetString);
        h.Store().SetString(SaveLoadManager::SettingsDataKey, "{\"language\":\"" + language + "\"}");
    }

    // The builder reads setterKey when it runs, so a test that wants another key has to assign it
    // before calling Boot.
    void Boot() {
        h.Boot([this](engine::Scene& scene) {
            auto& managers = scene.CreateObject("Managers");
            auto* languages = managers.AddComponent<LanguageManager>();
            managers.AddComponent<SaveLoadManager>();
            auto& ui = scene.CreateObject("Ui");
            parts.languageName = ui.CreateChild("Name").AddComponent<engine::Text>();
            languages->languageNameText = parts.languageName;
            // The index is the language's number, the same one ChangeLanguage takes: 0 is English,
            // 2 German and 7 Chinese.
            for (int i = 0; i < LanguageManager::LanguageCount; ++i) {
                auto& button = ui.CreateChild("Language" + std::to_string(i));
                parts.buttons[static_cast<std::size_t>(i)] = button.AddComponent<engine::Button>();
                parts.icons[static_cast<std::size_t>(i)] = button.AddComponent<engine::Image>();
            }
            languages->languageNameColliders = parts.buttons;
            languages->languageImages = parts.icons;
            auto& popup = ui.CreateChild("Popup");
            // Starts closed, which the popup test takes as its first state.
            popup.SetActive(false);
            languages->languagePopup = &popup;
            auto& label = ui.CreateChild("Label");
            parts.label = label.AddComponent<engine::Text>();
            parts.setter = label.AddComponent<Korvan::TextLanguageSetter>();
            parts.setter->key = setterKey;
            parts.setter->prefix = "<";
            parts.setter->suffix = ">";
            parts.setter->isUpper = true;
        });
    }

    LanguageManager& Languages() { return *LanguageManager::instance; }

    rrtest::Harness h;
    LanguageScene parts;
    std::string setterKey = "hello";
    std::filesystem::path folder;
};

// Each key has its part: "hello" differs between the tables, "onlyEnglish" forces the fall-back,
// "split" and "lines" carry the two line break marks.
const std::map<std::string, std::string> SmallTables = {
    {"english", "hello,Hello\nonlyEnglish,English only\nboth,English both\nsplit,first</br>second\n"
                "lines,one{satir}two\n"},
    {"german", "hello,Hallo\nboth,Beide auf Deutsch\nlines,eins{satir}zwei\n"},
};

TEST_F(LanguageManagerTest, LooksInTheChosenTableThenInEnglishThenMarksTheKey) {
    UseTables(SmallTables);
    SetLanguage("german");
    Boot();
    EXPECT_EQ(Languages().CurrentLanguage(), "german");
    EXPECT_EQ(Languages().GetString("hello"), "Hallo");
    // The German table lacks this key, so the English text is returned; a key in neither table
    // comes back between marks, as on the next line.
    EXPECT_EQ(Languages().GetString("onlyEnglish"), "English only");
    EXPECT_EQ(Languages().GetString("nowhere"), "!!(nowhere)!!");
    EXPECT_EQ(Languages().GetString("lines"), "eins\nzwei");
    EXPECT_EQ(LanguageManager::Text("both"), "Beide auf Deutsch");
}

TEST_F(LanguageManagerTest, TheSavedLanguageChoosesTheTable) {
    struct Case {
        const char* saved;
        const char* used;
        const char* hello;
    };
    const Case cases[] = {
        {"german", "german", "Hallo"},
        {"english", "english", "Hello"},
        {"klingon", "english", "Hello"},       // no such table
        {"../Languages/german", "english", "Hello"}, // a setting never names a path
        {"GERMAN", "english", "Hello"},
        {"", "english", "Hello"},
    };
    UseTables(SmallTables);
    // One harness is booted again for each case, so the setting has to be rewritten before every
    // start.
    for (const Case& c : cases) {
        SetLanguage(c.saved);
        Boot();
        EXPECT_EQ(Languages().CurrentLanguage(), c.used) << c.saved;
        EXPECT_EQ(Languages().GetString("hello"), c.hello) << c.saved;
        // The label names the language in use, not the stored one: for "klingon" it reads ENGLISH.
        EXPECT_EQ(parts.languageName->text, LanguageManager::GetLanguageString(c.used)) << c.saved;
        // The stored key stays as it was; the fall-back happens at every start.
        EXPECT_EQ(SaveLoadManager::instance->settingsData.language, c.saved);
    }
}

TEST_F(LanguageManagerTest, WithoutAnEnglishTableOnlyTheChosenOneAnswers) {
    UseTables({{"german", "hello,Hallo\n"}});
    SetLanguage("german");
    // Must exist before Boot, because the missing table is reported during the start.
    engine::LogCapture log;
    Boot();
    EXPECT_FALSE(Languages().englishDictionary.has_value());
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "English table is missing"));
    EXPECT_EQ(Languages().GetString("hello"), "Hallo");
    // With no English table there is nothing to fall back to, so a key the German table lacks is
    // marked at once.
    EXPECT_EQ(Languages().GetString("onlyEnglish"), "!!(onlyEnglish)!!");
}

TEST_F(LanguageManagerTest, ChineseSystemLanguagesUseTheChineseTable) {
    // The system's name for the language, and the key the settings then hold: the same name in
    // lower case.
    const std::pair<const char*, const char*> systems[] = {{"ChineseTraditional", "chinesetraditional"},
                                                           {"ChineseSimplified", "chinesesimplified"}};
    for (const auto& [system, stored] : systems) {
        engine::Device::OverrideSystemLanguage(system);
        // The second pass must start without saved settings, or the language stored by the first
        // would stand in the way of the new system language.
        h.Store().DeleteAll();
        Boot();
        EXPECT_EQ(SaveLoadManager::instance->settingsData.language, stored) << system;
        // Both stored keys lead to the one table "chinese", while the stored key keeps the
        // variant.
        EXPECT_EQ(Languages().CurrentLanguage(), "chinese") << system;
        EXPECT_EQ(parts.languageName->text, "中文");
        // The button of the language in use cannot be pressed; here that is number 7.
        for (int i = 0; i < LanguageManager::LanguageCount; ++i)
            EXPECT_EQ(parts.buttons[static_cast<std::size_t>(i)]->interactable, i != 7) << system << " button " << i;
    }
}

TEST_F(LanguageManagerTest, AnUnknownSystemLanguageUsesEnglish) {
    engine::Device::OverrideSystemLanguage("Unknown");
    Boot();
    EXPECT_EQ(SaveLoadManager::instance->settingsData.language, "unknown");
    EXPECT_EQ(Languages().CurrentLanguage(), "english");
    // No table was loaded for "unknown", so the texts come from the English dictionary alone.
    EXPECT_FALSE(Languages().currentDictionary.has_value());
    EXPECT_EQ(parts.languageName->text, "ENGLISH");
    EXPECT_FALSE(parts.buttons[0]->interactable);
    EXPECT_TRUE(parts.buttons[1]->interactable);
    // Every button shows its language's icon.
    for (const engine::Image* icon : parts.icons) EXPECT_NE(icon->sprite, nullptr);
}

TEST_F(LanguageManagerTest, ChangingTheLanguageSavesItAndRebuildsTheScene) {
    UseTables(SmallTables);
    SetLanguage("english");
    Boot();
    // Boot has loaded a scene already, so the test compares with this count and not with zero.
    const int loads = h.GetEngine().LoadCount();
    // The valid indices end at LanguageCount - 1, so this call and the one with -1 lie just
    // outside the range and must change nothing.
    Languages().ChangeLanguage(LanguageManager::LanguageCount);
    Languages().ChangeLanguage(-1);
    h.Step();
    EXPECT_EQ(h.GetEngine().LoadCount(), loads);
    EXPECT_EQ(SaveLoadManager::instance->settingsData.language, "english");

    Languages().ChangeLanguage(2);
    // The setting changes within the call, but the scene is loaded again in the next step, so the
    // count is checked after it.
    EXPECT_EQ(SaveLoadManager::instance->settingsData.language, "german");
    h.Step();
    EXPECT_EQ(h.GetEngine().LoadCount(), loads + 1);
    EXPECT_EQ(Languages().CurrentLanguage(), "german");
    EXPECT_EQ(Languages().GetString("hello"), "Hallo");
    EXPECT_NE(h.Store().GetString(SaveLoadManager::SettingsDataKey).find("german"), std::string::npos);
}

TEST_F(LanguageManagerTest, ThePopupOpensClosesAndToggles) {
    Boot();
    EXPECT_FALSE(Languages().LanguagePopupOpen());
    Languages().ToggleLanguagePopup();
    EXPECT_TRUE(Languages().LanguagePopupOpen());
    // Opening an open popup leaves it open; it does not toggle. Closing a closed one further down
    // is just as harmless.
    Languages().OpenLanguagePopup();
    EXPECT_TRUE(Languages().LanguagePopupOpen());
    Languages().ToggleLanguagePopup();
    EXPECT_FALSE(Languages().LanguagePopupOpen());
    Languages().CloseLanguagePopup();
    EXPECT_FALSE(Languages().LanguagePopupOpen());
}

TEST_F(LanguageManagerTest, ALabelIsFilledOnceWithPrefixUpperCaseAndLineBreaks) {
    UseTables(SmallTables);
    SetLanguage("english");
    setterKey = "split";
    Boot();
    // The label is still empty after Boot and gets its text in the first step.
    EXPECT_EQ(parts.label->text, "");
    h.Step();
    // "first</br>second" becomes two lines in upper case, with the prefix before the first and the
    // suffix after the last.
    EXPECT_EQ(parts.label->text, "<FIRST\nSECOND>");
    // Overwrites the label to show that later frames do not fill it again, so code that changes a
    // label afterwards keeps its text.
    parts.label->text = "changed";
    h.Step();
    EXPECT_EQ(parts.label->text, "changed");
}

// No Boot here: the static lookup has to cope without an instance and returns the marked key.
TEST_F(LanguageManagerTest, LookupsWithoutALanguageComponentAreMarked) {
    EXPECT_EQ(LanguageManager::instance, nullptr);
    EXPECT_EQ(LanguageManager::Text("hello"), "!!(hello)!!");
}

} // namespace
