/*
 * Checks the text functions beneath the language manager with plain inputs and outputs: parsing a
 * table, expanding line breaks, changing case and naming languages. No scene is started, and the
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "game/localization/LanguageManager.h"
#include "game/localization/LanguageTable.h"

namespace {

using Korvan::ExpandLineBreaks;
using Korvan::LanguageTable;

TEST(LanguageTableTest, KeyRunsToTheFirstCommaAndTheTextKeepsTheRest) {
    // Spaces around a key belong to it, a key with nothing after its comma holds an empty text,
    // and Keys returns the order of the lines.
    const LanguageTable table = LanguageTable::Parse("greeting,Hello, world, again\n spaced key ,x\nempty,\n");
    ASSERT_NE(table.Find("greeting"), nullptr);
    EXPECT_EQ(*table.Find("greeting"), "Hello, world, again");
    ASSERT_NE(table.Find(" spaced key "), nullptr);
    EXPECT_EQ(table.Find("spaced key"), nullptr);
    ASSERT_NE(table.Find("empty"), nullptr);
    EXPECT_EQ(*table.Find("empty"), "");
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"greeting", " spaced key ", "empty"}));
}

TEST(LanguageTableTest, BrokenLinesAreSkippedAndReported) {
    std::vector<std::string> problems;
    // The byte order mark is a literal of its own because a following "a" would be read as another
    // hex digit of the escape. The last line has no line end and must still be read.
    const LanguageTable table =
        LanguageTable::Parse("\xEF\xBB\xBF" "a,1\r\nno comma here\r\n\r\na,2\r\nb,3", &problems);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(*table.Find("a"), "1");
    EXPECT_EQ(*table.Find("b"), "3");
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "line 2 has no comma");
    EXPECT_EQ(problems[1], "line 3 is empty");
    EXPECT_EQ(problems[2], "line 4 repeats the key a");
}

TEST(LanguageTableTest, SatirBecomesALineBreak) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"two{satir}lines", "two\nlines"},
        {"{satir}", "\n"},
        {"a{satir}{satir}b{satir}", "a\n\nb\n"},
        {"no break", "no break"},
        {"{sat ir}", "{sat ir}"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandLineBreaks(c.text), c.expected) << c.text;
}

TEST(LanguageTableTest, UpperCaseCoversTheScriptsOfTheTables) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Letters outside ASCII take several bytes in UTF-8, so changing byte by byte would not do;
    // scripts without case pass through unchanged.
    const Case cases[] = {
        {"play again", "PLAY AGAIN"},
        {"jugar otra vez, ñandú", "JUGAR OTRA VEZ, ÑANDÚ"},
        {"schön größer", "SCHÖN GRÖßER"},
        {"œuvre à côté", "ŒUVRE À CÔTÉ"},
        {"ещё раз", "ЕЩЁ РАЗ"},
        {"もう一度 다시 再来", "もう一度 다시 再来"},
        {"#ninja 7", "#NINJA 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(Korvan::UpperText(c.text), c.expected) << c.text;
    // Lower case undoes it wherever a letter has both forms (ß has no upper form here).
    for (const Case& c : cases) {
        if (std::string(c.text).find("ß") == std::string::npos) {
            EXPECT_EQ(Korvan::LowerText(c.expected), c.text);
        }
    }
    // Ÿ is U+0178 but ÿ is U+00FF, so this pair does not follow the distance of 0x20 between Ü and
    // ü.
    EXPECT_EQ(Korvan::LowerText("MÜNZEN ПУНКТЫ Ÿ"), "münzen пункты ÿ");
}

TEST(LanguageTableTest, LanguageKeysShowTheirOwnNames) {
    struct Case {
        const char* key;
        const char* name;
    };
    // A key without a name of its own is shown in upper case, as the last two rows do.
    const Case cases[] = {
        {"english", "ENGLISH"},   {"spanish", "ESPAÑOL"},    {"german", "DEUTSCH"}, {"french", "FRANÇAIS"},
        {"italian", "ITALIANO"},  {"russian", "РУССКИЙ"},    {"dutch", "NEDERLANDS"}, {"chinese", "中文"},
        {"japanese", "日本語"},   {"korean", "한국어"},       {"turkish", "TÜRKÇE"},  {"klingon", "KLINGON"},
        {"chinesesimplified", "CHINESESIMPLIFIED"},
    };
    for (const Case& c : cases) EXPECT_EQ(Korvan::LanguageManager::GetLanguageString(c.key), c.name) << c.key;
}

} // namespace
