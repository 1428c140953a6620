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
    const int size = engine::GlyphAtlas::PageSize;
    const int x0 = static_cast<int>(uvMin.x * size + 0.5f); // the second glyph
    EXPECT_EQ(region.y, 0);
    EXPECT_EQ(region.height, 2);
    EXPECT_EQ(region.x + region.width, x0 + 3); // both glyphs, side by side on the shelf
    EXPECT_LE(region.width, 3 + 1 + 3);
    EXPECT_EQ(texture->Pixels()[static_cast<std::size_t>(1) * size + x0 + 1], 0xFFFFFF40u);
    EXPECT_EQ(texture->Pixels()[static_cast<std::size_t>(x0 + 2)], 0xFFFFFFFFu);

    // A copy older than the last edit, or an edit that replaced everything: the whole page.
    EXPECT_FALSE(texture->ChangedSince(before - 1, region));
    texture->SetPixels(std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, 0));
    EXPECT_FALSE(texture->ChangedSince(before + 1, region));
}

} // namespace
