// The glyph atlas keeps its pixels only in its page textures and tells the backend which
// rectangle each flush changed, so a new glyph uploads a few hundred texels, not the page.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace {

TEST(GlyphAtlasTest, AFlushNamesOnlyTheRectangleOfTheNewGlyphsAndTheirPixelsAreInTheTexture) {
    engine::GlyphAtlas atlas;
    atlas.Flush(); // the white block
    const auto& texture = atlas.PageTexture(0);
    const std::uint32_t before = texture->Revision();

    const std::vector<std::uint8_t> coverage{0, 128, 255, 255, 64, 0}; // 3 x 2
    int page = -1;
    engine::Vector2 uvMin, uvMax;
    ASSERT_TRUE(atlas.Add(3, 2, coverage.data(), page, uvMin, uvMax));
    ASSERT_TRUE(atlas.Add(3, 2, coverage.data(), page, uvMin, uvMax));
    atlas.Flush();
    EXPECT_EQ(texture->Revision(), before + 1);

    engine::Texture::Region region;
    ASSERT_TRUE(texture->ChangedSince(before, region));
    const int width = engine::GlyphAtlas::PageWidth;
    const int x0 = static_cast<int>(uvMin.x * width + 0.5f); // the second glyph
    EXPECT_EQ(region.y, 0);
    EXPECT_EQ(region.height, 2);
    EXPECT_EQ(region.x + region.width, x0 + 3); // both glyphs, side by side on the shelf
    EXPECT_LE(region.width, 3 + 1 + 3);
    EXPECT_EQ(texture->Pixels()[static_cast<std::size_t>(1) * width + x0 + 1], 0xFFFFFF40u);
    EXPECT_EQ(texture->Pixels()[static_cast<std::size_t>(x0 + 2)], 0xFFFFFFFFu);

    // A copy older than the last edit, or an edit that replaced everything: the whole page.
    EXPECT_FALSE(texture->ChangedSince(before - 1, region));
    texture->SetPixels(std::vector<std::uint32_t>(static_cast<std::size_t>(width) * engine::GlyphAtlas::PageHeight, 0));
    EXPECT_FALSE(texture->ChangedSince(before + 1, region));
}

TEST(GlyphAtlasTest, PagesAreWiderThanTallAndAFullPageOpensAnotherWhereTheTextureCoordinatesStillFindTheGlyph) {
    using engine::GlyphAtlas;
    engine::GlyphAtlas atlas;
    EXPECT_EQ(atlas.PageTexture(0)->Width(), GlyphAtlas::PageWidth);
    EXPECT_EQ(atlas.PageTexture(0)->Height(), GlyphAtlas::PageHeight);
    // Each glyph fills a shelf; three of 200 rows do not fit in 512.
    const int width = GlyphAtlas::PageWidth - 8, height = 200;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
    int page = -1;
    engine::Vector2 uvMin, uvMax;
    for (int glyph = 0; glyph < 3; ++glyph) {
        coverage[static_cast<std::size_t>(height - 1) * width + 5] = static_cast<std::uint8_t>(10 + glyph); // a marked texel
        ASSERT_TRUE(atlas.Add(width, height, coverage.data(), page, uvMin, uvMax));
        EXPECT_EQ(page, glyph < 2 ? 0 : 1) << glyph;
        const auto& pixels = atlas.PageTexture(page)->Pixels();
        const int x = static_cast<int>(uvMin.x * GlyphAtlas::PageWidth + 0.5f) + 5;
        const int y = static_cast<int>(uvMax.y * GlyphAtlas::PageHeight + 0.5f) - 1;
        EXPECT_EQ(pixels[static_cast<std::size_t>(y) * GlyphAtlas::PageWidth + x] & 0xFFu, 10u + glyph) << glyph;
        EXPECT_NEAR((uvMax.y - uvMin.y) * GlyphAtlas::PageHeight, height, 1e-3) << glyph;
    }
    EXPECT_EQ(atlas.PageCount(), 2);
    EXPECT_FALSE(atlas.Add(16, GlyphAtlas::PageHeight, coverage.data(), page, uvMin, uvMax)); // taller than a page
}

} // namespace
