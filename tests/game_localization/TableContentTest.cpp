// The ten shipped tables against what the game looks up: every key in every language, with the
// placeholders its callers fill, and no line the reader would have to skip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <map>
#include <set>
#include <sstream>

#include "engine/resources/Resources.h"
#include "game/items/ItemCatalogue.h"
#include "game/localization/LanguageManager.h"
#include "game/localization/LanguageTable.h"
#include "game/localization/TextKeys.h"

namespace {

using Korvan::LanguageManager;
using Korvan::LanguageTable;

// Loads each language's table once and checks the tables against one another, against the keys the
// game asks for and against the literal lookups in its source. ShippedTables parses on first use
// and hands the same constant result to the tests that need it. Placeholders and PluralBase reduce
// a text or a key to the part being compared, and CatalogueKeys derives the item names' keys from
// the catalogue. Several tests also check a minimum count, so that a loop with nothing to look at
// cannot pass.
struct Tables {
    std::map<std::string, LanguageTable> byLanguage;
    std::map<std::string, std::vector<std::string>> problems;
};

const Tables& ShippedTables() {
    // A function-local static is filled on the first call only, so the tables are read and parsed
    // once per process.
    static const Tables tables = [] {
        engine::Resources::ConfigureSearchRoots("");
        Tables t;
        for (const char* language : LanguageManager::availableLanguages) {
            const auto text = engine::Resources::LoadText(std::string(LanguageManager::TablePrefix) + language);
            std::vector<std::string> problems;
            // A language whose file does not load gets no entry here but still gets an empty
            // problem list below, so a missing table shows only as an absent entry in byLanguage.
            if (text) t.byLanguage.emplace(language, LanguageTable::Parse(*text, &problems));
            t.problems[language] = problems;
        }
        return t;
    }();
    return tables;
}

// Placeholder numbers ("{0}", "{1}") written in a text.
std::set<int> Placeholders(const std::string& text) {
    // The optional middle part accepts an alignment, so "{0}" and "{0,-5}" both yield 0; only the
    // number is captured.
    static const std::regex pattern(R"(\{(\d+)(?:,-?\d+)?\})");
    // As a set, it ignores order and repeats: "{1} of {0}, {1}" gives 0 and 1.
    std::set<int> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(std::stoi((*it)[1].str()));
    return found;
}

std::vector<Korvan::TextKey> CatalogueKeys() {
    const auto text = engine::Resources::LoadText(Korvan::ItemCatalogue::ResourcePath);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. On a failed
    // load the code goes on with an empty object.
    EXPECT_TRUE(text.has_value());
    std::string error;
    const auto root = Korvan::ParseConfigRoot(text.value_or("{}"), error);
    EXPECT_TRUE(root.has_value()) << error;
    std::vector<Korvan::TextKey> keys;
    if (!root) return keys;
    for (const auto& category : root->weaponCategories) {
        keys.push_back({Korvan::WeaponTypeKey(category.categoryName), 0});
        // Name keys are built from the position in the list, not from the item's own id, so
        // reordering weapons or hats in the catalogue changes which name each one gets. The 0 says
        // that the text takes no arguments.
        for (std::size_t j = 0; j < category.weapons.size(); ++j)
            keys.push_back({Korvan::WeaponNameKey(category.id, static_cast<int>(j)), 0});
    }
    for (std::size_t k = 0; k < root->hats.size(); ++k) keys.push_back({Korvan::HatNameKey(static_cast<int>(k)), 0});
    return keys;
}

TEST(TableContentTest, EveryLanguageHasAWellFormedTable) {
    const Tables& tables = ShippedTables();
    for (const char* language : LanguageManager::availableLanguages) {
        ASSERT_TRUE(tables.byLanguage.count(language)) << "no table for " << language;
        EXPECT_TRUE(tables.problems.at(language).empty())
            << language << ": " << (tables.problems.at(language).empty() ? "" : tables.problems.at(language).front());
    }
}

TEST(TableContentTest, EveryKeyTheGameLooksUpIsInEveryTableWithItsPlaceholders) {
    std::vector<Korvan::TextKey> keys = Korvan::GameTextKeys();
    const auto fromCatalogue = CatalogueKeys();
    keys.insert(keys.end(), fromCatalogue.begin(), fromCatalogue.end());
    // An empty or unread catalogue would make the loop below check too little, so it fails here.
    ASSERT_GT(fromCatalogue.size(), 60u);
    for (const auto& [language, table] : ShippedTables().byLanguage) {
        for (const Korvan::TextKey& key : keys) {
            const std::string* text = table.Find(key.key);
            if (!text) {
                ADD_FAILURE() << language << " lacks " << key.key;
                // Going on after a gap lists all missing keys in a single run.
                continue;
            }
            // A key with two arguments needs exactly 0 and 1: a text that leaves one out fails
            // just as one that asks for a third.
            std::set<int> needed;
            for (int i = 0; i < key.arguments; ++i) needed.insert(i);
            EXPECT_EQ(Placeholders(*text), needed) << language << " " << key.key << ": " << *text;
            EXPECT_FALSE(text->empty()) << language << " " << key.key;
        }
    }
}

TEST(TableContentTest, KeysWrittenInTheSourceAreKnown) {
    // The game's own literal lookups, found in the source tree next to the assets folder.
    const auto& roots = engine::Resources::SearchRoots();
    ASSERT_FALSE(roots.empty());
    // The last search root is taken as the assets folder, whose sibling src holds the game's
    // source.
    const std::filesystem::path source = roots.back().parent_path() / "src" / "game";
    ASSERT_TRUE(std::filesystem::is_directory(source)) << source;
    std::set<std::string> known;
    for (const auto& key : Korvan::GameTextKeys()) known.insert(key.key);
    // The character before the name must not belong to an identifier, so Text("hat") matches but
    // SetText("hat") does not. Only a literal as first argument is seen; keys put together at run
    // time are not. The closing quote is escaped because a bare one right after the parenthesis
    // would end the raw string.
    static const std::regex lookup(
        R"((?:^|[^A-Za-z0-9_])(?:GetString|GameText|Text|CountText|GetCountString|LevelToBeltString)\(\s*"([A-Za-z0-9_]+)\")");
    // The first argument may hold no comma or parenthesis, so Localize(label, "hat") matches,
    // while a call nested in that place does not.
    static const std::regex setter(R"(Localize\([^,()]+,\s*"([A-Za-z0-9_]+)\")");
    // Matches an assignment only: in a comparison with == a second equals sign stands where the
    // quote is expected.
    static const std::regex setterKey(R"(->key\s*=\s*"([A-Za-z0-9_]+)\")");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        std::ifstream file(entry.path());
        std::stringstream buffer;
        buffer << file.rdbuf();
        const std::string text = buffer.str();
        for (const std::regex* pattern : {&lookup, &setter, &setterKey}) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *pattern); it != std::sregex_iterator(); ++it) {
                ++found;
                const std::string key = (*it)[1].str();
                EXPECT_TRUE(known.count(key)) << entry.path().filename().string() << " looks up \"" << key
                                              << "\", which the key list does not hold";
            }
        }
    }
    // Guards against patterns that no longer match the code, which would leave nothing to check.
    EXPECT_GT(found, 10);
}

// A count text's plural forms: key + ".one", ".few", ".many" (the plain key is the other form).
std::string PluralBase(const std::string& key) {
    for (const char* suffix : {".one", ".few", ".many"}) {
        const std::string s(suffix);
        // The key must be longer than the suffix, so the base is never empty for a real form:
        // "coinsCount.few" gives "coinsCount".
        if (key.size() > s.size() && key.compare(key.size() - s.size(), s.size(), s) == 0) return key.substr(0, key.size() - s.size());
    }
    // The empty string means that the key is not a plural form, and callers test for just that.
    return "";
}

TEST(TableContentTest, TheTablesAgreeOnTheirKeys) {
    // Plural forms differ by language; every other key is in every table.
    const auto& english = ShippedTables().byLanguage.at("english");
    for (const auto& [language, table] : ShippedTables().byLanguage) {
        for (const std::string& key : english.Keys())
            if (PluralBase(key).empty()) {
                EXPECT_TRUE(table.Contains(key)) << language << " lacks " << key;
            }
        // The reverse direction finds keys that English lacks. With both directions held against
        // English, all tables share the same set of plain keys.
        for (const std::string& key : table.Keys())
            if (PluralBase(key).empty()) {
                EXPECT_TRUE(english.Contains(key)) << "only " << language << " has " << key;
            }
    }
}

TEST(TableContentTest, PluralFormsAreTheLanguagesOwnAndKeepTheirCountKeysPlaceholders) {
    // The forms each language may use. An empty set means that the plain key serves for every
    // count.
    const std::map<std::string, std::set<std::string>> forms = {
        {"english", {".one"}}, {"german", {".one"}},  {"dutch", {".one"}},   {"spanish", {".one"}},
        {"italian", {".one"}}, {"french", {".one"}},  {"russian", {".one", ".few", ".many"}},
        {"chinese", {}},       {"japanese", {}},      {"korean", {}}};
    int formCount = 0;
    for (const auto& [language, table] : ShippedTables().byLanguage) {
        for (const std::string& key : table.Keys()) {
            const std::string base = PluralBase(key);
            if (base.empty()) continue;
            ++formCount;
            // Cutting off the base leaves the suffix with its dot, so "coinsCount.few" is looked
            // up as ".few", which only Russian allows.
            EXPECT_TRUE(forms.at(language).count(key.substr(base.size()))) << language << " has no such plural form: " << key;
            const std::string* plain = table.Find(base);
            // This must stop the test, because the plain text is dereferenced on the next line.
            ASSERT_NE(plain, nullptr) << language << ": " << key << " without " << base;
            // The caller fills in the same arguments whichever form the count selects, so the
            // forms must agree on their placeholders.
            EXPECT_EQ(Placeholders(*table.Find(key)), Placeholders(*plain)) << language << " " << key;
        }
    }
    EXPECT_GT(formCount, 20);
    // Russian count texts with a number in the sentence have all three forms.
    const auto& russian = ShippedTables().byLanguage.at("russian");
    for (const char* key : {"remainingCoinsToGo", "pointsCount", "coinsCount", "coinsWonCount"})
        for (const char* form : {".one", ".few", ".many"})
            EXPECT_TRUE(russian.Contains(std::string(key) + form)) << key << form;
}

TEST(TableContentTest, TranslationsAreNotLeftInEnglish) {
    // Names and short labels may be the same word in two languages; a whole run of identical
    // sentences would mean a table was copied rather than written.
    const auto& english = ShippedTables().byLanguage.at("english");
    for (const auto& [language, table] : ShippedTables().byLanguage) {
        if (language == "english") continue;
        int same = 0, sentences = 0;
        for (const std::string& key : english.Keys()) {
            const std::string& text = *english.Find(key);
            // Leaves out single words and texts under 16 bytes, which can rightly be the same in
            // two languages.
            if (text.find(' ') == std::string::npos || text.size() < 16) continue;
            ++sentences;
            // A key missing from the table still counts as a sentence but not as a match.
            if (table.Find(key) && *table.Find(key) == text) ++same;
        }
        // Fewer than one in ten may match, written without division: of 50 sentences 4 pass (40 <
        // 50) and 5 fail. With no sentences at all, 0 < 0 fails as well.
        EXPECT_LT(same * 10, sentences) << language << ": " << same << " of " << sentences << " sentences are English";
    }
}

} // namespace
