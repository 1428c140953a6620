/*
 * Checks how numbered placeholders in a pattern are filled, padded and limited, and when a warning
 * is logged. The table runs patterns with ready-made string arguments through FormatList; the
 * later tests use Format, which also turns numbers and booleans into text. A faulty placeholder
 * never fails the call: the rest of the pattern is still filled and a warning reports it. Each
 * test that expects a warning opens its LogCapture before it formats.
 */
#include "engine/core/TextFormat.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct FormatCase {
    const char* pattern;
    std::vector<std::string> arguments;
    const char* expected;
    bool logged;
};

class TextFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TextFormatTest, FillsPlaceholdersOrKeepsThemAsWritten) {
    const FormatCase& c = GetParam();
    LogCapture capture;
    EXPECT_EQ(TextFormat::FormatList(c.pattern, c.arguments), c.expected);
    // Compared in both directions, so an unexpected warning on a good pattern fails as well.
    EXPECT_EQ(capture.Contains(Log::Level::Warning, "[TextFormat]"), c.logged) << c.pattern;
    if (c.logged) {
        EXPECT_TRUE(capture.Contains(c.pattern)) << "the warning names the pattern";
    }
}

// In "{{0} {1}" the doubled brace becomes a literal '{', the single '}' after 0 is kept with a
// warning, and {1} is still filled, giving "{0} b". Padding counts characters, not bytes: "中文" in
// width 4 gets two spaces although it is six bytes long. A pattern warns once, so a case that
// expects a warning needs a pattern of its own.
INSTANTIATE_TEST_SUITE_P(
    Patterns, TextFormatTest,
    ::testing::Values(
        FormatCase{"Collect {0} coins", {"10"}, "Collect 10 coins", false},
        FormatCase{"{1} beat {0}", {"Aiko", "Kenji"}, "Kenji beat Aiko", false},
        FormatCase{"{0}{0}", {"ab"}, "abab", false},
        FormatCase{"no placeholders", {"x"}, "no placeholders", false},
        FormatCase{"{{0}} is literal", {"x"}, "{0} is literal", false},
        FormatCase{"[{0,5}] [{0,-5}]", {"ab"}, "[   ab] [ab   ]", false},
        FormatCase{"{0,4}", {"中文"}, "  中文", false},
        FormatCase{"{ 0 }", {"x"}, "x", false},
        FormatCase{"{2} missing", {"a", "b"}, "{2} missing", true},
        FormatCase{"unclosed {0", {"a"}, "unclosed {0", true},
        FormatCase{"a } alone", {}, "a } alone", true},
        FormatCase{"{x} word", {"a"}, "{x} word", true},
        FormatCase{"{-1} negative", {"a"}, "{-1} negative", true},
        FormatCase{"{0,} empty width", {"a"}, "{0,} empty width", true},
        FormatCase{"{0:N0} format", {"1500"}, "1500 format", true},
        FormatCase{"{0} then {", {"a"}, "a then {", true},
        FormatCase{"{{0} {1}", {"a", "b"}, "{0} b", true}));

TEST(TextFormatArgumentsTest, NumbersAndTextReadAsTheGameWritesThem) {
    EXPECT_EQ(TextFormat::Format("{0}/{1}", 10, 48), "10/48");
    EXPECT_EQ(TextFormat::Format("{0} {1} {2}", 1.5f, -3, true), "1.5 -3 True");
    // The shortest text that identifies the float is wanted, not the digits that appear when 0.1f
    // is widened to double.
    EXPECT_EQ(TextFormat::Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(TextFormat::Format("{0}", std::string("text")), "text");
    EXPECT_EQ(TextFormat::Format("{0}", 7u), "7");
}

TEST(TextFormatArgumentsTest, ABrokenPatternIsReportedOnceNotEveryFrame) {
    LogCapture capture;
    for (int i = 0; i < 5; ++i) TextFormat::Format("row {3} repeated", 1);
    int warnings = 0;
    // The warning contains the pattern, which singles it out from other messages.
    for (const auto& entry : capture.Entries())
        if (entry.message.find("row {3} repeated") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// A language line can ask for any padding; what it gets is bounded, and the text stays valid.
TEST(TextFormatArgumentsTest, PaddingAndLengthAreCapped) {
    LogCapture capture;
    // The width includes the text itself, so the result is "x" and MaxPadWidth - 1 spaces.
    EXPECT_EQ(TextFormat::Format("{0,999999}", "x").size(), TextFormat::MaxPadWidth);
    EXPECT_EQ(TextFormat::Format("{0,-99999}|", "x"), "x" + std::string(TextFormat::MaxPadWidth - 1, ' ') + "|");
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "a padding wider than 256"));

    std::string repeated;
    // Each field is within the padding cap, but 20000 of them together far exceed the total limit,
    // so this reaches the second cap. The result may fall short of the limit by less than one
    // padded field.
    for (int i = 0; i < 20000; ++i) repeated += "{0,999999}";
    const std::string padded = TextFormat::Format(repeated, "x");
    EXPECT_LE(padded.size(), TextFormat::MaxFormattedBytes);
    EXPECT_GT(padded.size(), TextFormat::MaxFormattedBytes - TextFormat::MaxPadWidth);
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "a text longer than 16384 bytes"));

    // Cut at a whole character: three-byte characters never end half-way.
    std::string wide;
    // 10000 characters of three bytes make 30000 bytes. The limit of 16384 is not a multiple of
    // three, so the cut has to fall back to 16383, which is 5461 whole characters.
    for (int i = 0; i < 10000; ++i) wide += "\u65e5";
    const std::string cut = TextFormat::Format("{0}", wide);
    EXPECT_EQ(cut.size() % 3, 0u);
    EXPECT_LE(cut.size(), TextFormat::MaxFormattedBytes);
    EXPECT_GT(cut.size(), TextFormat::MaxFormattedBytes - 3);
}

} // namespace
} // namespace engine
