// Pictures reach the GPU byte-swapped where the renderer does not take our pixel layout; whole
// uploads and the glyph atlas's in-place edits must land as the same colours either way.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

constexpr int W = 64;
constexpr int H = 36;
constexpr int Side = 8;

// Draws the texture over the whole target with the given upload layout: first as it is, then
// after a 4x4 block in its top-left corner is edited in place. Returns both frames.
std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>> DrawBoth(SdlBackend::UploadLayout layout) {
    Screen::SetSize(1280, 720);
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA8888));
    SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    EXPECT_TRUE(renderer);
    SdlBackend backend(renderer.get(), layout);
    const auto texture = Texture::Create(Side, Side, std::vector<std::uint32_t>(Side * Side, 0x204080FFu));
    DrawList list;
    list.AddScreenRect({0, 0}, {1280, 720}, Color::White(), texture);
    const auto grab = [&] {
        backend.Draw(list, W, H, Color::Black());
        SDL_RenderPresent(renderer.get());
        const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
        return std::vector<std::uint32_t>(pixels, pixels + W * H);
    };
    auto before = grab();
    std::uint32_t* edit = texture->EditPixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) edit[y * Side + x] = 0xC0600CFFu;
    texture->MarkChanged({0, 0, 4, 4});
    return {std::move(before), grab()};
}

TEST(UploadLayoutTest, SwappedUploadsDrawTheSameColoursAsNativeOnes) {
    const auto native = DrawBoth(SdlBackend::UploadLayout::Best);
    const auto swapped = DrawBoth(SdlBackend::UploadLayout::Swapped);
    // Away from the edited block's filtered edge: the picture's colour, and the edit's.
    EXPECT_EQ(native.first[(H / 2) * W + W / 2], 0x204080FFu);
    EXPECT_EQ(native.second[2 * W + 2], 0xC0600CFFu);
    EXPECT_EQ(native.second[(H - 2) * W + W - 2], 0x204080FFu);
    EXPECT_EQ(swapped.first, native.first);
    EXPECT_EQ(swapped.second, native.second);
}

} // namespace
} // namespace engine::testing
