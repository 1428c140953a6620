/*
 * Checks how rich text markup turns into styled characters, and how UTF-8 is decoded, encoded and
 * trimmed. The parser tests feed a source string to RichText::Parse and look at the result in two
 * ways: Visible turns the characters back into a string to show which tags were consumed, and the
 * style tests index the characters to read colour and size. A tag vanishes from the output when it
 * is well formed and has its partner; otherwise its characters stay as ordinary text. The UTF-8
 * tests fix what broken bytes become and that editing works on whole characters.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Drops colour and size and re-encodes the code points, so a case can be compared as a plain UTF-8
// string.
std::string Visible(const std::vector<StyledChar>& chars) {
    std::string out;
    for (const StyledChar& c : chars) Utf8::Append(out, c.code);
    return out;
}

struct TagCase {
    const char* source;
    const char* visible;
};

class RichTextVisibleTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextVisibleTest, ShowsTextWithoutKnownTagsAndKeepsTheRest) {
    EXPECT_EQ(Visible(RichText::Parse(GetParam().source)), GetParam().visible) << GetParam().source;
}

// A closing tag pairs with the nearest open one. In "<color=#ffffff><color=#000000>a</color>" the
// close takes the inner tag, which leaves the outer one without a partner and therefore visible.
INSTANTIATE_TEST_SUITE_P(
    Sources, RichTextVisibleTest,
    ::testing::Values(TagCase{"plain", "plain"},
                      TagCase{"<color=#BCFF00FF>R</color>", "R"},
                      TagCase{"a<color=#ffffff>b</color>c", "abc"},
                      TagCase{"<size=24>big</size>", "big"},
                      TagCase{"<color=#ffffff><size=24>x</size></color>", "x"},
                      TagCase{"<COLOR=#FFFFFF>x</Color>", "x"},
                      // unknown tags
                      TagCase{"<b>bold</b>", "<b>bold</b>"},
                      TagCase{"<color=red>x</color>", "<color=red>x</color>"},
                      TagCase{"<color=#12345>x</color>", "<color=#12345>x</color>"},
                      TagCase{"<size=big>x</size>", "<size=big>x</size>"},
                      TagCase{"<size=-3>x</size>", "<size=-3>x</size>"},
                      // unbalanced tags
                      TagCase{"<color=#ffffff>open", "<color=#ffffff>open"},
                      TagCase{"close</color>", "close</color>"},
                      TagCase{"<size=20>a</color>", "<size=20>a</color>"},
                      TagCase{"<color=#ffffff>a</color></color>", "a</color>"},
                      TagCase{"<color=#ffffff><color=#000000>a</color>", "<color=#ffffff>a"},
                      // not tags at all
                      TagCase{"a < b > c", "a < b > c"},
                      TagCase{"<", "<"},
                      TagCase{"x <color=#ffffff", "x <color=#ffffff"},
                      TagCase{"中文<color=#ff0000>红</color>", "中文红"}));

TEST(RichTextStyleTest, ColourAndSizeApplyInsideTheirTagsAndNest) {
    // The tags take no slots in the result, so a, b, c, d and e sit at indices 0 to 4.
    const auto chars = RichText::Parse("a<color=#ff000080>b<size=30>c</size>d</color>e");
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_FALSE(chars[0].hasColor);
    EXPECT_TRUE(chars[1].hasColor);
    EXPECT_FLOAT_EQ(chars[1].color.r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(chars[1].color.a, 128 / 255.0f, 1e-6f);
    // A size of 0 means that no size tag applies here. It returns at index 3, once the inner tag
    // has closed.
    EXPECT_FLOAT_EQ(chars[1].size, 0.0f);
    EXPECT_TRUE(chars[2].hasColor);
    EXPECT_FLOAT_EQ(chars[2].size, 30.0f);
    EXPECT_FLOAT_EQ(chars[3].size, 0.0f);
    EXPECT_TRUE(chars[3].hasColor);
    EXPECT_FALSE(chars[4].hasColor);
}

TEST(RichTextStyleTest, AnInnerColourWinsUntilItCloses) {
    const auto chars = RichText::Parse("<color=#ff0000>a<color=#00ff00>b</color>c</color>");
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].color, Color::Red());
    EXPECT_EQ(chars[1].color, Color::Green());
    EXPECT_EQ(chars[2].color, Color::Red());
}

TEST(RichTextStyleTest, TagsAreLiteralWhenRichTextIsOff) {
    EXPECT_EQ(Visible(RichText::Parse("<color=#ffffff>x</color>", false)), "<color=#ffffff>x</color>");
}

TEST(RichTextStyleTest, ALiteralTagKeepsTheStyleAroundIt) {
    const auto chars = RichText::Parse("<color=#ff0000><b></color>");
    // The three characters are '<', 'b' and '>', each of which takes the red of the enclosing tag.
    ASSERT_EQ(chars.size(), 3u);
    for (const StyledChar& c : chars) EXPECT_EQ(c.color, Color::Red());
}

TEST(Utf8Test, DecodesEveryScriptAndMarksBrokenBytes) {
    EXPECT_EQ(Utf8::Decode("Aя中한"), (std::u32string{U'A', U'я', U'中', U'한'}));
    EXPECT_EQ(Utf8::Decode("\xF0\x9F\x98\x80"), std::u32string{U'\U0001F600'});
    // The literal is split because a hex escape takes as many hex digits as follow it, and 'b' is
    // one.
    EXPECT_EQ(Utf8::Decode("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    // A sequence that is cut short gives one U+FFFD per byte, while the over-long pair below gives
    // a single one for both bytes.
    EXPECT_EQ(Utf8::Decode("\xE4\xB8"), (std::u32string{0xFFFD, 0xFFFD})) << "cut short";
    EXPECT_EQ(Utf8::Decode("\xC0\xAF"), std::u32string{0xFFFD}) << "over-long form";
    EXPECT_EQ(Utf8::Length("日本語"), 3u);
}

TEST(Utf8Test, BackspaceRemovesOneWholeCharacter) {
    std::string text = "ab中";
    Utf8::PopBack(text);
    EXPECT_EQ(text, "ab");
    Utf8::PopBack(text);
    EXPECT_EQ(text, "a");
    std::string empty;
    // Removing from an empty string must leave it empty, so a caller need not check first.
    Utf8::PopBack(empty);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(Utf8::Prefix("한국어", 2), "한국");
    EXPECT_EQ(Utf8::Encode(U"Жx"), "Жx");
}

} // namespace
} // namespace engine
