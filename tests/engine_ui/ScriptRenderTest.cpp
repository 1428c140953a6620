/*
 * Renders text through the whole engine and judges the result by counting pixels, with no
 * reference images. Render builds a scene with a black background and one text, steps a frame and
 * returns the pixels; the tests then count bright, differing or coloured ones. The counts are
 * loose bounds, so they hold for different glyph shapes but fail when nothing draws, when a box is
 * filled or when text leaves its rect.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

struct Script {
    const char* name;
    const char* text;
};

class ScriptRenderTest : public UiFixture, public ::testing::WithParamInterface<Script> {
protected:
    static constexpr int W = 640;
    static constexpr int H = 240;

    // White text on a black canvas; the text's rect is the middle of the screen.
    std::vector<std::uint32_t> Render(const std::string& text) {
        // The canvas reference resolution equals the screen size, so one canvas unit is one pixel.
        // The centred 600 x 120 text then covers x 20 to 620 and y 60 to 180, the numbers the
        // tests below use.
        Screen::SetSize(W, H);
        Load([&](SceneObject& root) {
            canvas->referenceResolution = {W, H};
            Image* back = UiFactory::CreateImage(root, "Back", {}, Color::Black());
            back->Rect()->Stretch();
            UiFactory::CreateText(root, "Text", text, 40, {600, 120}, {}, Text::Alignment::MiddleCenter);
        });
        Step();
        return engine->Render().RenderToPixels(W, H);
    }
    // Counts bright pixels in a half-open region: x1 and y1 are excluded. The bounds are not
    // checked, so they must lie within W x H. One channel is enough because the text is white on
    // black.
    static int Lit(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Channel(pixels[static_cast<std::size_t>(y) * W + x], 0) > 128) ++lit;
        return lit;
    }
};

TEST_P(ScriptRenderTest, DrawsVisibleGlyphsInsideTheTextRect) {
    const auto pixels = Render(GetParam().text);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(W * H));
    const int inside = Lit(pixels, 20, 60, 620, 180);
    EXPECT_GT(inside, 600) << GetParam().name << ": the text draws";
    // Half of the rect is 36000 pixels, more than glyph strokes should cover.
    EXPECT_LT(inside, 600 * 120 / 2) << "glyphs, not a filled box";
    // The bands above and below stop 5 pixels short of the rect, at 55 and 185 instead of 60 and
    // 180, which leaves a little slack at the edges.
    EXPECT_EQ(Lit(pixels, 0, 0, W, 55), 0) << "nothing above the rect";
    EXPECT_EQ(Lit(pixels, 0, 185, W, H), 0) << "nothing below it";
}

// The script name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRenderTest,
                         ::testing::Values(Script{"Latin", "Ronin Rush: Night"}, Script{"Cyrillic", "Ночной страж"},
                                           Script{"Chinese", "夜之哨兵"}, Script{"Japanese", "ナイトセンチネル"},
                                           Script{"Korean", "나이트 센티넬"}),
                         [](const ::testing::TestParamInfo<Script>& param) { return std::string(param.param.name); });

TEST_F(ScriptRenderTest, DifferentCharactersDrawDifferentShapes) {
    // A missing glyph would come out as the same replacement box for every character.
    const auto a = Render("夜之");
    const auto b = Render("哨兵");
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) ++differing;
    EXPECT_GT(differing, 200);
}

TEST_F(ScriptRenderTest, ColourTagsColourTheirGlyphs) {
    const auto pixels = Render("<color=#FF0000FF>RRRR</color> <color=#00FF00FF>GGGG</color>");
    int red = 0, green = 0;
    for (std::uint32_t p : pixels) {
        // White is high in both channels, so glyphs that ignored their tag would count as neither
        // red nor green. Blended edge pixels mostly fall between the two thresholds.
        if (Channel(p, 0) > 200 && Channel(p, 1) < 60) ++red;
        if (Channel(p, 1) > 200 && Channel(p, 0) < 60) ++green;
    }
    EXPECT_GT(red, 300);
    EXPECT_GT(green, 300);
}

} // namespace
} // namespace engine::testing
