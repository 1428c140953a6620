// Pictures reach the GPU byte-swapped where the renderer does not take our pixel layout; whole
// uploads and the glyph atlas's in-place edits must land as the same colours either way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

constexpr int W = 64;
constexpr int H = 32;
// Large enough to go up in several bands of rows.
constexpr int TextureWidth = 256;
constexpr int TextureHeight = 256;
constexpr std::uint32_t Top = 0x204080FFu;
constexpr std::uint32_t Bottom = 0x80C020FFu;
constexpr std::uint32_t Edited = 0xC0600CFFu;

// Draws the texture over the whole target with the given upload layout: first as it is (its top
// half one colour, its bottom half another), then after its lower right quarter is edited in
// place. Returns both frames.
std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> DrawBoth(SdlBackend::UploadLayout layout) {
    Screen::SetSize(1280, 720);
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA8888));
    SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    EXPECT_TRUE(renderer);
    SdlBackend backend(renderer.get(), layout);
    std::vector<std::uint32_t> pixels(TextureWidth * TextureHeight, Top);
    std::fill(pixels.begin() + TextureWidth * TextureHeight / 2, pixels.end(), Bottom);
    const auto texture = Texture::Create(TextureWidth, TextureHeight, std::move(pixels));
    DrawList list;
    list.AddScreenRect({0, 0}, {1280, 720}, Color::White(), texture);
    const auto grab = [&] {
        backend.Draw(list, W, H, Color::Black());
        SDL_RenderPresent(renderer.get());
        const auto* drawn = static_cast<const std::uint32_t*>(surface->pixels);
        return std::vector<std::uint32_t>(drawn, drawn + W * H);
    };
    auto before = grab();
    std::uint32_t* edit = texture->EditPixels();
    for (int y = TextureHeight / 2; y < TextureHeight; ++y)
        for (int x = TextureWidth / 2; x < TextureWidth; ++x) edit[y * TextureWidth + x] = Edited;
    texture->MarkChanged({TextureWidth / 2, TextureHeight / 2, TextureWidth / 2, TextureHeight / 2});
    return {std::move(before), grab()};
}

std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) { return frame[static_cast<std::size_t>(y * W + x)]; }

TEST(UploadLayoutTest, SwappedUploadsDrawTheSameColoursAsNativeOnes) {
    const auto native = DrawBoth(SdlBackend::UploadLayout::Best);
    const auto swapped = DrawBoth(SdlBackend::UploadLayout::Swapped);
    // Away from the filtered edges: each half's colour, and the edit's.
    EXPECT_EQ(At(native.first, W / 2, 4), Top);
    EXPECT_EQ(At(native.first, W / 2, H - 4), Bottom);
    EXPECT_EQ(At(native.second, W - 4, H - 4), Edited);
    EXPECT_EQ(At(native.second, 4, H - 4), Bottom);
    EXPECT_EQ(At(native.second, W - 4, 4), Top);
    EXPECT_EQ(swapped.first, native.first);
    EXPECT_EQ(swapped.second, native.second);
}

} // namespace
} // namespace engine::testing
