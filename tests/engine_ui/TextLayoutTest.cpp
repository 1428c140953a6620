/*
 * Measures real text with the fonts installed on the machine and checks wrapping, truncation,
 * alignment, best fit and font lookup. The measuring tests call the layout function directly
 * through one helper and build their expected sizes from other measured strings, so few numbers
 * depend on the exact font. The component tests create labels in a headless engine, where a frame
 * step applies fitted sizes to the rectangles. The last tests build a font library of their own
 * over a temporary folder, apart from the shared one the others use.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

class TextMeasureTest : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so a machine without the fonts
    // reports the package to install rather than a string of wrong measurements.
    void SetUp() override {
        ASSERT_TRUE(FontLibrary::Shared().HasLatinFont()) << "install fonts-dejavu-core";
        ASSERT_TRUE(FontLibrary::Shared().HasCjkFont()) << "install fonts-wqy-microhei";
    }
    // Bound when the fixture is constructed, before SetUp runs. The reference owns nothing, so it
    // relies on the shared library keeping its regular font alive.
    Font& font = *FontLibrary::Shared().Regular();

    // Lays text out at size 24. The default height of 1000 leaves room for every short sample, so
    // height matters only to tests that pass their own.
    TextLayout::Result Lay(std::string_view text, float width, float height = 1000, bool wrap = true,
                           bool truncate = false, TextLayout::Alignment alignment = TextLayout::Alignment::UpperLeft) {
        TextLayout::Settings s;
        s.fontSize = 24;
        s.rectSize = {width, height};
        s.wrap = wrap;
        s.truncate = truncate;
        s.alignment = alignment;
        return TextLayout::Layout(font, text, s);
    }
    // Wrapping is off, so the zero width cannot break the text and the result is its natural
    // width.
    float Width(std::string_view text) { return Lay(text, 0, 0, false).fullSize.x; }
    // The 24 must match the font size set in Lay, or every height expectation drifts from the
    // layout it checks.
    float LineHeight() { return static_cast<float>(font.Metrics(24).lineHeight); }
};

// Four equal letters must measure exactly four times one, so nothing may be added between them,
// such as kerning or rounding of the running total.
TEST_F(TextMeasureTest, WidthIsTheSumOfAdvances) {
    const float n = Width("n");
    EXPECT_GT(n, 5.0f);
    EXPECT_FLOAT_EQ(Width("nnnn"), 4 * n);
    EXPECT_FLOAT_EQ(Width("nn nn"), 4 * n + static_cast<float>(font.GetGlyph(U' ', 24).advance)) << "a space inside counts";
    EXPECT_FLOAT_EQ(Width("nn   "), 2 * n) << "trailing spaces do not";
    EXPECT_FLOAT_EQ(Lay("nn", 0, 0, false).fullSize.y, LineHeight());
    EXPECT_EQ(Lay("", 100).fullSize, (Vector2{0, 0}));
}

// With room for two words the lines are "aaa bbb" and "ccc"; the space at the break adds nothing
// to the width. With room for one word, each word takes its own line.
TEST_F(TextMeasureTest, WrapsAtTheLastSpaceThatFits) {
    const float twoWords = Width("aaa bbb");
    // The limit equals the measured width exactly, so a line that just fits must not wrap.
    const auto fits = Lay("aaa bbb ccc", Width("aaa bbb ccc"));
    EXPECT_EQ(fits.lineCount, 1);
    const auto wrapped = Lay("aaa bbb ccc", twoWords + 1);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_FLOAT_EQ(wrapped.size.x, twoWords);
    EXPECT_FLOAT_EQ(wrapped.size.y, 2 * LineHeight());
    EXPECT_EQ(Lay("aaa bbb ccc", Width("aaa") + 1).lineCount, 3);
    EXPECT_EQ(Lay("aaa bbb ccc", twoWords + 1, 1000, false).lineCount, 1) << "overflow: no wrapping";
}

// With no space to break at, the word is cut where room runs out: "abcde" and then "fghij". The
// extra half unit keeps float rounding from deciding the fifth letter.
TEST_F(TextMeasureTest, BreaksAWordLongerThanTheLine) {
    const auto result = Lay("abcdefghij", Width("abcde") + 0.5f);
    EXPECT_EQ(result.lineCount, 2);
    EXPECT_FLOAT_EQ(result.size.x, Width("abcde"));
}

TEST_F(TextMeasureTest, ChineseAndJapaneseWrapBetweenCharacters) {
    const float one = Width("中");
    EXPECT_GT(one, 15.0f);
    // Six characters at three to a line give two lines; below, ten at five to a line do the same.
    EXPECT_EQ(Lay("中文中文中文", one * 3 + 0.5f).lineCount, 2);
    EXPECT_EQ(Lay("コインを集めてコンボ", one * 5 + 0.5f).lineCount, 2);
    // Closing punctuation never starts a line: the character before it moves down with it.
    const auto punct = Lay("中文。", one * 2 + 0.5f);
    EXPECT_EQ(punct.lineCount, 2);
    // Guards the indexing below: glyph 0 is 中, glyph 1 is 文 and glyph 2 the full stop.
    ASSERT_EQ(punct.glyphs.size(), 3u);
    // Y grows downwards. Half a character is more than the ink tops of two characters on one line
    // should differ by, so passing means a real line step.
    EXPECT_GT(punct.glyphs[1].min.y, punct.glyphs[0].min.y + one * 0.5f) << "文 starts the second line";
    // Korean keeps its words whole.
    const auto korean = Lay("동전을 모아 콤보", Width("동전을 모아") + 1);
    EXPECT_EQ(korean.lineCount, 2);
    EXPECT_FLOAT_EQ(korean.size.x, Width("동전을 모아"));
}

// An empty line between two breaks still counts: "a", "b", "" and "c" make four.
TEST_F(TextMeasureTest, LineBreaksAndTruncation) {
    EXPECT_EQ(Lay("a\nb\n\nc", 500).lineCount, 4);
    EXPECT_FLOAT_EQ(Lay("a\nb", 500).fullSize.y, 2 * LineHeight());
    // Room for two lines and one unit more: the third line is dropped from lineCount and size, yet
    // stays in totalLineCount and fullSize.
    const auto cut = Lay("one\ntwo\nthree", 500, 2 * LineHeight() + 1, true, true);
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_EQ(cut.totalLineCount, 3);
    EXPECT_FLOAT_EQ(cut.size.y, 2 * LineHeight());
    EXPECT_FLOAT_EQ(cut.fullSize.y, 3 * LineHeight()) << "the preferred height counts every line";
    // One unit short of a single line shows no line at all, not a partly cut one.
    EXPECT_EQ(Lay("one\ntwo", 500, LineHeight() - 1, true, true).lineCount, 0);
}

// The tag doubles the size from 24 to 48, so the line should be nearly twice as tall; 1.7 leaves
// slack for metrics rounded to whole pixels.
TEST_F(TextMeasureTest, SizeTagsMakeTheirLineTaller) {
    const float plain = Lay("ab", 500).fullSize.y;
    const float tall = Lay("a<size=48>b</size>", 500).fullSize.y;
    EXPECT_GT(tall, plain * 1.7f);
    EXPECT_GT(Width("a<size=48>b</size>"), Width("ab"));
    EXPECT_FLOAT_EQ(Width("<color=#ff0000>ab</color>"), Width("ab")) << "colour tags take no room";
}

TEST_F(TextMeasureTest, AlignmentMovesLinesInsideTheRect) {
    const float w = Width("nn");
    const auto left = Lay("nn", 200, 100, true, false, TextLayout::Alignment::UpperLeft);
    const auto centre = Lay("nn", 200, 100, true, false, TextLayout::Alignment::MiddleCenter);
    const auto right = Lay("nn", 200, 100, true, false, TextLayout::Alignment::LowerRight);
    ASSERT_FALSE(left.glyphs.empty());
    // Centred offsets land on whole units: a text 27 wide in 200 would give 86.5, rounded to 87.
    // Comparing with the left-aligned glyph cancels the glyph's own side bearing.
    EXPECT_NEAR(centre.glyphs[0].min.x - left.glyphs[0].min.x, std::round((200 - w) / 2), 0.01f);
    EXPECT_NEAR(right.glyphs[0].min.x - left.glyphs[0].min.x, 200 - w, 0.01f);
    EXPECT_NEAR(centre.glyphs[0].min.y - left.glyphs[0].min.y, std::round((100 - LineHeight()) / 2), 0.01f);
    EXPECT_NEAR(right.glyphs[0].min.y - left.glyphs[0].min.y, 100 - LineHeight(), 0.01f);
}

TEST_F(TextMeasureTest, MeasuresInCanvasUnitsAtAnyScale) {
    TextLayout::Settings s;
    s.fontSize = 24;
    s.rectSize = {1000, 100};
    const float atOne = TextLayout::Layout(font, "Measure me", s).fullSize.x;
    s.pixelsPerUnit = 2.0f;
    const auto atTwo = TextLayout::Layout(font, "Measure me", s);
    // Glyph metrics at 48 pixels need not be exactly twice those at 24, hence the tolerance of
    // five percent.
    EXPECT_NEAR(atTwo.fullSize.x, atOne, atOne * 0.05f) << "rasterised at 48 px, measured in canvas units";
    EXPECT_FLOAT_EQ(atTwo.pixelsPerUnit, 2.0f);
}

// Face 0 is the primary font and face 1 the fallback. The width checks make sure that a glyph with
// visible ink was found, not just a face number.
TEST_F(TextMeasureTest, EachScriptComesFromAFontThatHasIt) {
    for (char32_t latin : {U'A', U'é', U'Ж', U'я'}) {
        const Glyph& g = font.GetGlyph(latin, 24);
        EXPECT_EQ(g.face, 0) << "primary font for U+" << std::hex << static_cast<unsigned>(latin);
        EXPECT_GT(g.width, 0);
    }
    for (char32_t cjk : {U'中', U'日', U'コ', U'한'}) {
        const Glyph& g = font.GetGlyph(cjk, 24);
        EXPECT_EQ(g.face, 1) << "CJK fallback for U+" << std::hex << static_cast<unsigned>(cjk);
        EXPECT_GT(g.width, 10);
    }
    // Compares addresses, not values: the second lookup must return the same stored glyph.
    EXPECT_EQ(&font.GetGlyph(U'中', 24), &font.GetGlyph(U'中', 24)) << "rasterised once";
}

TEST_F(TextMeasureTest, TheTallestGlyphsFitAnAtlasPageAtTheLargestSizeAndAnyLargerAsk) {
    // A glyph taller than a page would draw nothing at all.
    for (Font* f : {&font, FontLibrary::Shared().Bold().get()})
        for (char32_t tall : {U'\u01FA', U'\u1EA4', U'\u222B', U'g', U'\u9F8D', U'\uD55C'})
            for (int size : {Font::MaxPixelSize, 4000}) {
                const Glyph& g = f->GetGlyph(tall, size);
                // A request for 4000 has to be brought down to a size that fits a page, but not
                // shrunk away: even a plain "g" must stay taller than half the maximum.
                EXPECT_GT(g.height, Font::MaxPixelSize / 2) << "U+" << std::hex << static_cast<unsigned>(tall);
                // A page below zero would mean the glyph got no place in the atlas.
                EXPECT_GE(g.page, 0) << "U+" << std::hex << static_cast<unsigned>(tall) << std::dec << " at " << size;
            }
}

TEST_F(UiFixture, TextPreferredSizeAndFitFollowItsContent) {
    Text* text = nullptr;
    Load([&](SceneObject& root) {
        text = UiFactory::CreateText(root, "Label", "Hello world", 24, {60, 30});
        text->fitWidth = true;
    });
    // Read before any step: the preferred width comes from the content, while the rectangle
    // changes only when the layout runs.
    const float width = text->PreferredWidth();
    EXPECT_GT(width, 100.0f);
    Step();
    EXPECT_FLOAT_EQ(text->Rect()->Size().x, width) << "fitted at layout";
    // Width fitting has to go off first, or the next layout would undo the narrower width. At 60
    // percent the text breaks into its two words, and the height follows.
    text->fitWidth = false;
    text->fitHeight = true;
    text->Rect()->sizeDelta.x = width * 0.6f;
    Step();
    EXPECT_EQ(text->LineCount(), 2);
    EXPECT_FLOAT_EQ(text->Rect()->Size().y, text->PreferredHeight());
    EXPECT_FLOAT_EQ(text->RenderedSize().y, text->PreferredHeight());
}

TEST_F(UiFixture, BestFitShrinksToTheBoxWrapsFirstAndStopsAtTheFloor) {
    Text* line = nullptr;
    Text* box = nullptr;
    Text* tagged = nullptr;
    Load([&](SceneObject& root) {
        line = UiFactory::CreateText(root, "Line", "TIPPEN ZUM SPIELEN", 40, {200, 30});
        box = UiFactory::CreateText(root, "Box", "TIPPEN ZUM SPIELEN", 40, {200, 110});
        tagged = UiFactory::CreateText(root, "Tagged", "Axt\n<size=24>Waffengattung Axt</size>", 40, {160, 100});
    });
    // Shows first that each label really overflows at size 40, so that the later fits are due to
    // shrinking.
    for (Text* t : {line, box, tagged}) {
        t->bestFit = false;
        EXPECT_FALSE(t->Fits()) << t->text << ": too big at its size";
        t->bestFit = true;
        t->minFontSize = 12;
    }
    Step();
    // One line high: it can only shrink, to the largest whole pixel size that fits.
    Vector2 needed;
    EXPECT_TRUE(line->Fits(&needed));
    EXPECT_LT(line->ShownFontSize(), 40.0f);
    // Half a unit of tolerance over the 200 wide box.
    EXPECT_LE(needed.x, 200.5f);
    EXPECT_EQ(line->LineCount(), 1);
    // Takes the shrunk size while best fit is still on, then fixes the text one larger to show
    // that the chosen size was the largest possible.
    line->fontSize = line->ShownFontSize() + 1;
    line->bestFit = false;
    EXPECT_FALSE(line->Fits()) << "one pixel more would not fit";
    // Two lines high: wrapped between words at a larger size than the single line.
    EXPECT_TRUE(box->Fits());
    EXPECT_EQ(box->LineCount(), 2);
    // The fontSize of the line was raised by one above, so subtracting one gives back the size
    // best fit had chosen for it.
    EXPECT_GT(box->ShownFontSize(), line->fontSize - 1);
    EXPECT_EQ(box->CurrentLayout().brokenWords, 0);
    // Size tags shrink with the text.
    EXPECT_TRUE(tagged->Fits());
    EXPECT_LT(tagged->ShownFontSize(), 40.0f);
    // Text that fits stays at its size; one that cannot fit stops at the floor and says so.
    box->text = "OK";
    // No step in between: the shown size follows the new text as soon as it is asked for.
    EXPECT_FLOAT_EQ(box->ShownFontSize(), 40.0f);
    // Restores best fit and the size of 40 that the check above changed; the floor of 12 was set
    // in the loop.
    line->bestFit = true;
    line->fontSize = 40;
    line->text = "EINSEHRSEHRLANGESWORTOHNEENDE UND NOCH MEHR";
    EXPECT_FLOAT_EQ(line->ShownFontSize(), 12.0f);
    EXPECT_FALSE(line->Fits());
}

TEST(FontLibraryTest, MissingFontsNameThePackagesAndDrawNothing) {
    const auto empty = std::filesystem::temp_directory_path() / "rr-no-fonts-here";
    std::filesystem::create_directories(empty);
    // Opened before the library is built, so that errors logged during construction are captured
    // too.
    LogCapture capture;
    FontLibrary library({{empty}, false});
    EXPECT_FALSE(library.HasLatinFont());
    EXPECT_FALSE(library.HasCjkFont());
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "fonts-dejavu-core"));
    EXPECT_TRUE(capture.Contains(Log::Level::Error, "fonts-wqy-microhei"));
    // Even without any font file the library returns a font object, which callers can lay out
    // with: it yields no glyphs and a zero size.
    auto font = library.Regular();
    EXPECT_FALSE(font->Available());
    TextLayout::Settings s;
    s.rectSize = {300, 100};
    const auto result = TextLayout::Layout(*font, "Nothing to see", s);
    EXPECT_TRUE(result.glyphs.empty());
    EXPECT_EQ(result.fullSize, (Vector2{0, 0}));
    EXPECT_EQ(font->GetGlyph(U'A', 20).width, 0);
}

TEST(FontLibraryTest, AFontsDirectoryIsSearchedFirst) {
    const auto dir = std::filesystem::temp_directory_path() / "rr-fonts-dir";
    std::filesystem::create_directories(dir);
    const std::filesystem::path system = FontLibrary::Shared().LatinFontPath();
    ASSERT_FALSE(system.empty());
    // The folder stays behind after a run, so an existing copy must be overwritten or the next run
    // would throw.
    std::filesystem::copy_file(system, dir / system.filename(), std::filesystem::copy_options::overwrite_existing);
    // The false limits the search to the given folder, which is why the CJK font installed on the
    // system is not found below.
    FontLibrary library({{dir}, false});
    EXPECT_EQ(library.LatinFontPath(), dir / system.filename());
    EXPECT_TRUE(library.Regular()->Available());
    EXPECT_GT(library.Regular()->GetGlyph(U'Ж', 20).width, 0);
    EXPECT_FALSE(library.HasCjkFont()) << "only what that folder holds";
}

} // namespace
} // namespace engine::testing
