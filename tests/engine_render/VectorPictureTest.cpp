/*
 * Turns JSON descriptions of pictures into pixels and sprites, and checks coverage, colours,
 * sprite data and error messages. The pixel tests go straight from text through Parse to
 * Rasterise, while the sprite tests use FromJson, Load and Prefetch, which report problems to the
 * log and may leave the painting for later. Load and Prefetch share one cache keyed by path that
 * outlives a single test, so tests that need a first read clear it beforehand. Picture coordinates
 * start at the top left, with y growing downwards, and pixel x covers the span from x to x + 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorPicture.h"

namespace engine::testing {
namespace {

// A 16x16 picture with these shapes.
std::vector<std::uint32_t> Raster(const std::string& shapes) {
    std::string error;
    // The text goes inside the array brackets, so callers pass one shape or several separated by
    // commas.
    const auto picture = VectorPicture::Parse(R"({"width": 16, "height": 16, "shapes": [)" + shapes + "]}", error);
    // Not an ASSERT, because GoogleTest's fatal checks need a function that returns void.
    EXPECT_TRUE(picture) << error;
    // After a failed parse the caller still gets 16 * 16 = 256 pixels, so its reads stay within
    // the array.
    return picture ? VectorPicture::Rasterise(*picture) : std::vector<std::uint32_t>(256, 0);
}
// Channel 3 is the lowest byte of a pixel: 0xFF8000FF has alpha 0xFF.
int Alpha(const std::vector<std::uint32_t>& pixels, int x, int y) { return Channel(PixelAt(pixels, 16, x, y), 3); }

TEST(VectorPictureTest, AFilledRectCoversExactlyItsPixels) {
    const auto pixels = Raster(R"({"type": "rect", "min": [4, 2], "max": [12, 10], "fill": "#FF8000"})");
    ASSERT_EQ(pixels.size(), 256u);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The upper bounds are left out: 4 to 12 fills columns 4 to 11, so the rect is 8 by 8
            // pixels with nothing spilling into column 12.
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 10;
            if (inside)
                EXPECT_EQ(PixelAt(pixels, 16, x, y), 0xFF8000FFu) << x << "," << y;
            else
                EXPECT_EQ(Alpha(pixels, x, y), 0) << x << "," << y;
        }
    // Transparent neighbours carry the colour so filtering leaves no dark edge.
    EXPECT_EQ(PixelAt(pixels, 16, 3, 5), 0xFF800000u);
}

// Alpha is the share of the pixel that is covered. The shapes do not meet, as the rect ends at x =
// 8.25 and the circle starts at x = 9, so each checked pixel belongs to one of them.
TEST(VectorPictureTest, EdgesThroughPixelsArePartlyCovered) {
    const auto pixels = Raster(R"({"type": "rect", "min": [2.5, 0], "max": [8.25, 16], "fill": "#FFFFFF"},
                                  {"type": "circle", "center": [12, 12], "radius": 3, "fill": "#000000"})");
    // The rect starts at 2.5 and covers half of pixel 2: 0.5 * 255 is about 128.
    EXPECT_NEAR(Alpha(pixels, 2, 8), 128, 2);
    // It ends at 8.25 and covers a quarter of pixel 8: 0.25 * 255 is about 64.
    EXPECT_NEAR(Alpha(pixels, 8, 8), 64, 2);
    EXPECT_EQ(Alpha(pixels, 5, 8), 255);
    // The circle's rim: neither empty nor full, and symmetric.
    const int rim = Alpha(pixels, 14, 12);
    EXPECT_GT(rim, 20);
    EXPECT_LT(rim, 235);
    // Pixel 9 (x 9 to 10) mirrors pixel 14 (x 14 to 15) about the centre at x = 12, in the same
    // row.
    EXPECT_NEAR(Alpha(pixels, 9, 12), rim, 6); // the flattened outline is nearly symmetric
    EXPECT_EQ(Alpha(pixels, 12, 12), 255);
}

// A stroke lies half on each side of its outline, so width 2 on radius 5 fills radius 4 to 6.
// Without a fill the inside stays empty.
TEST(VectorPictureTest, StrokesRingsAndCaps) {
    const auto ring = Raster(R"({"type": "circle", "center": [8, 8], "radius": 5, "stroke": "#00FF00", "strokeWidth": 2})");
    EXPECT_EQ(Alpha(ring, 8, 8), 0);                  // hollow
    EXPECT_EQ(PixelAt(ring, 16, 12, 8), 0x00FF00FFu); // inside the ring, radius 4 to 6
    EXPECT_EQ(Alpha(ring, 15, 8), 0);

    // The line runs from x = 5 to 11 and covers y 6 to 10. The placeholder takes the value of
    // "round", so the two pictures differ in nothing but their caps.
    const char* line = R"({"type": "line", "points": [[5, 8], [11, 8]], "width": 4, "color": "#FFFFFF", "round": %s})";
    char flat[160], round[160];
    std::snprintf(flat, sizeof flat, line, "false");
    std::snprintf(round, sizeof round, line, "true");
    const auto flatPixels = Raster(flat);
    const auto roundPixels = Raster(round);
    EXPECT_EQ(Alpha(flatPixels, 8, 7), 255);
    // A flat end stops at x = 5, so column 3 is empty.
    EXPECT_EQ(Alpha(flatPixels, 3, 7), 0);
    // The round cap has radius 2 around (5, 8). The pixel's upper left corner (3, 7) lies just
    // outside it, hence nearly full rather than 255.
    EXPECT_GT(Alpha(roundPixels, 3, 7), 200); // the cap reaches x = 3
    EXPECT_EQ(Alpha(roundPixels, 8, 9), 255);

    // A mitred corner fills the outside of the turn; a square outline stays square.
    const auto outline =
        Raster(R"({"type": "polygon", "points": [[4, 4], [12, 4], [12, 12], [4, 12]], "stroke": "#FFFFFF", "strokeWidth": 2})");
    // Width 2 pushes the outer edge from 4 to 3 and from 12 to 13. Pixels (3, 3) and (12, 12) are
    // the outermost corners, full only if the stroke is carried out to a point there.
    EXPECT_EQ(Alpha(outline, 3, 3), 255);
    EXPECT_EQ(Alpha(outline, 12, 12), 255);
    EXPECT_EQ(Alpha(outline, 8, 8), 0);
}

// None of these shapes is an error, however far out or flat. Coordinates beyond the picture must
// neither write outside it nor wrap round to the other side.
TEST(VectorPictureTest, ShapesReachingPastTheEdgesAreClipped) {
    // The big rect leaves rows 0 to 7. The circle lies wholly outside, and the huge triangle's
    // edges pass about 4500 pixels to the left and right of the picture, so its stroke leaves no
    // mark.
    const auto pixels = Raster(R"({"type": "rect", "min": [-50, -50], "max": [200, 8], "fill": "#FFFFFF"},
                                  {"type": "circle", "center": [500, -300], "radius": 40, "fill": "#FF0000"},
                                  {"type": "polygon", "points": [[0, 12], [8, 12], [16, 12]], "fill": "#FF0000"},
                                  {"type": "polyline", "points": [[12, 12], [12, 12]], "width": 3, "color": "#00FF00", "round": true},
                                  {"type": "polygon", "points": [[-9000, 9000], [9000, 9000], [0, -9000]], "stroke": "#0000FF10"})");
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(Alpha(pixels, x, 0), 255);
        EXPECT_EQ(Alpha(pixels, x, 7), 255);
        EXPECT_EQ(Alpha(pixels, x, 8), 0) << x; // the flat polygon covers nothing
    }
    // Setting the alpha bits on the pixel compares the colour alone; how much is covered is
    // checked next.
    EXPECT_EQ(PixelAt(pixels, 16, 12, 12) | 0xFFu, 0x00FF00FFu); // a round dot where the line stands still
    EXPECT_GT(Alpha(pixels, 12, 12), 200);
}

// The triangle takes the upper right half, where x is greater than y: (12, 2) is in it and (2, 12)
// is not.
TEST(VectorPictureTest, LaterShapesPaintOverEarlierOnesWithTheirAlpha) {
    const auto pixels = Raster(R"({"type": "rect", "min": [0, 0], "max": [16, 16], "fill": "#0000FF"},
                                  {"type": "polygon", "points": [[0, 0], [16, 0], [16, 16]], "fill": "#FF000080"})");
    EXPECT_EQ(PixelAt(pixels, 16, 2, 12), 0x0000FFFFu);
    // Alpha 0x80 is about half, so red over opaque blue gives half of each and the result stays
    // opaque.
    EXPECT_TRUE(Near(PixelAt(pixels, 16, 12, 2), Color(0.5f, 0, 0.5f, 1), 2));
}

TEST(VectorPictureTest, TheSpriteCarriesSizePivotAndBorder) {
    // Makes Load read the file rather than return a sprite that another test put in the cache.
    VectorPicture::ClearCache();
    const auto sprite = VectorPicture::Load("Pictures/test_shape");
    ASSERT_NE(sprite, nullptr);
    // The name is the last part of the path.
    EXPECT_EQ(sprite->name, "test_shape");
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->Width(), 40);
    EXPECT_EQ(sprite->texture->Height(), 20);
    // World size is pixels divided by pixels per unit: 40 / 20 = 2 wide and 20 / 20 = 1 high.
    EXPECT_FLOAT_EQ(sprite->size.x, 2.0f);
    EXPECT_FLOAT_EQ(sprite->size.y, 1.0f);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 20.0f);
    EXPECT_EQ(sprite->pivot, Vector2(0.25f, 0.0f));
    EXPECT_FLOAT_EQ(sprite->border.left, 4);
    EXPECT_FLOAT_EQ(sprite->border.bottom, 3);
    EXPECT_FLOAT_EQ(sprite->border.right, 2);
    EXPECT_FLOAT_EQ(sprite->border.top, 1);
    const auto& pixels = sprite->texture->Pixels();
    // Index is row * width + column, so this is row 10, column 30. No frame has been drawn, so
    // asking for the pixels has to be enough to get the painted picture.
    EXPECT_EQ(pixels[10 * 40 + 30], 0xFF0000FFu); // the circle
    EXPECT_EQ(pixels[2 * 40 + 36], 0x3366CCFFu);  // the background rect
    // Compares pointers: a second load shares the same sprite instead of building an equal one.
    EXPECT_EQ(VectorPicture::Load("Pictures/test_shape"), sprite); // cached
    EXPECT_NE(VectorPicture::Load("Pictures/coin"), nullptr);
}

TEST(VectorPictureTest, BadPicturesAreRefusedWithTheFileAndTheProblem) {
    // A faulty picture and a piece of the message it must cause. A fragment leaves the rest of the
    // wording free to change.
    struct Case {
        const char* json;
        const char* problem;
    };
    // Sizes fail at zero, as a fraction and above the limit, all with one message. Errors in a
    // shape give its index, and its type where it has one. The coordinate 1e30 is valid JSON but
    // is refused like a point with one number missing.
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"height": 8, "shapes": []})", "\"width\" is missing"},
        {R"({"width": 0, "height": 8, "shapes": []})", "whole numbers from 1"},
        {R"({"width": 8.5, "height": 8, "shapes": []})", "whole numbers from 1"},
        {R"({"width": 9000, "height": 8, "shapes": []})", "whole numbers from 1"},
        {R"({"width": 8, "height": 8})", "\"shapes\" must be an array"},
        {R"({"width": 8, "height": 8, "pixelsPerUnit": 0, "shapes": []})", "pixelsPerUnit"},
        {R"({"width": 8, "height": 8, "pivot": [0.5], "shapes": []})", "\"pivot\" must be an array of 2"},
        {R"({"width": 8, "height": 8, "border": [1, 2, 3, -4], "shapes": []})", "\"border\" must not be negative"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "star", "fill": "#FFFFFF"}]})", "shape 0 (star): unknown type"},
        {R"({"width": 8, "height": 8, "shapes": [{"fill": "#FFFFFF"}]})", "shape 0: \"type\" is missing"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]], "fill": "#FFF000"}]})",
         "needs at least 3 points"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "polygon", "points": [[0, 0], [1], [2, 2]], "fill": "#FFF000"}]})",
         "array of [x, y] points"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "circle", "center": [4, 4], "radius": -1, "fill": "#FFFFFF"}]})",
         "\"radius\" must be greater than 0"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "circle", "radius": 2, "fill": "#FFFFFF"}]})",
         "\"center\" is missing"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "circle", "center": [4, 4], "radius": 2, "fill": "red"}]})",
         "\"fill\" must be a colour"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "rect", "min": [4, 4], "max": [2, 6], "fill": "#FFFFFF"}]})",
         "right of and below"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "rect", "min": [0, 0], "max": [2, 6]}]})", "draws nothing"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "line", "points": [[0, 0], [4, 4]], "color": "#FFFFFF", "width": 0}]})",
         "\"width\" must be greater than 0"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "line", "points": [[0, 0], [4, 4]]}]})", "\"color\" is missing"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "line", "points": [[0, 0], [4, 4]], "color": "#FFFFFF", "round": 1}]})",
         "\"round\" must be true or false"},
        {R"({"width": 8, "height": 8, "shapes": [{"type": "polygon", "points": [[0, 0], [1e30, 1], [2, 2]], "fill": "#FFF000"}]})",
         "array of [x, y] points"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier picture cannot satisfy a later
        // check.
        LogCapture log;
        EXPECT_EQ(VectorPicture::FromJson(c.json, "Pictures/broken"), nullptr) << c.json;
        // The name handed to FromJson opens the message, which is how a reader of the log finds
        // the file.
        EXPECT_TRUE(log.Contains(Log::Level::Error, "[VectorPicture] Pictures/broken: ")) << c.json;
        EXPECT_TRUE(log.Contains(Log::Level::Error, c.problem)) << c.json << " should say " << c.problem;
    }
}

TEST(VectorPictureTest, AMissingFileIsAnErrorAndNotCached) {
    LogCapture log;
    EXPECT_EQ(VectorPicture::Load("Pictures/no_such_picture"), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Pictures/no_such_picture: no such picture file"));
    // With the log emptied, the second error must come from the second call. Had the failure been
    // cached, Load could return null without saying why.
    log.Clear();
    EXPECT_EQ(VectorPicture::Load("Pictures/no_such_picture"), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "no such picture file"));
}

TEST(VectorPictureTest, APrefetchIsQuietAndLeavesTheReportToLoad) {
    // Otherwise the sprite could come from an earlier test and Prefetch would have nothing to do.
    VectorPicture::ClearCache();
    LogCapture log;
    const auto prefetched = VectorPicture::Prefetch("Pictures/test_shape");
    ASSERT_NE(prefetched, nullptr);
    EXPECT_TRUE(VectorPicture::Cached("Pictures/test_shape"));
    EXPECT_FALSE(prefetched->texture->Painted()); // still painted on first use
    // Load takes over the prefetched sprite itself, so whoever prefetched and whoever loads share
    // one texture.
    EXPECT_EQ(VectorPicture::Load("Pictures/test_shape"), prefetched);
    EXPECT_EQ(VectorPicture::Prefetch("Pictures/test_shape"), prefetched);

    EXPECT_EQ(VectorPicture::Prefetch("Pictures/no_such_picture"), nullptr);
    EXPECT_FALSE(VectorPicture::Cached("Pictures/no_such_picture"));
    // Covers both the prefetch that worked and the one that failed. A failed prefetch returns null
    // and leaves nothing in the cache, so the Load below tries again and logs the error.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(VectorPicture::Load("Pictures/no_such_picture"), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "Pictures/no_such_picture: no such picture file"));
}

} // namespace
} // namespace engine::testing
