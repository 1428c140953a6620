// The interface's solid shapes sample one white texel of the glyph atlas; the backend draws such
// triangles untextured, in their place among the sampled ones, and skips triangles that are
// transparent at every corner.
#include "RenderTestSupport.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

constexpr int W = 128;
constexpr int H = 72;
constexpr int Side = 16;

// White in the top-left 4x4 texels (as the atlas has), red elsewhere.
std::shared_ptr<Texture> Atlas() {
    std::vector<std::uint32_t> pixels(Side * Side, 0xFF0000FFu);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels[static_cast<std::size_t>(y * Side + x)] = 0xFFFFFFFFu;
    return Texture::Create(Side, Side, std::move(pixels));
}

// A rectangle in screen pixels (of Screen's 1280x720) whose every corner samples `uv`, or the
// whole texture when uv is negative.
DrawBatch Rect(Vector2 min, Vector2 max, Color color, Vector2 uv) {
    DrawList scratch;
    const bool whole = uv.x < 0.0f;
    scratch.AddScreenRect(min, max, color, nullptr, whole ? Vector2{0, 0} : uv, whole ? Vector2{1, 1} : uv);
    return scratch.Screen().front();
}

class SolidShapesTest : public RenderFixture {
protected:
    // Draws the batches (all on the atlas) as one screen batch, in this order.
    std::vector<std::uint32_t> Draw(const std::vector<DrawBatch>& parts) {
        Load({0, 0, -10}, nullptr);
        const auto atlas = Atlas();
        if (pass) Render().RemoveScreenPass(pass);
        pass = Render().AddScreenPass([parts, atlas](DrawList& list) {
            DrawBatch one;
            one.texture = atlas;
            for (const DrawBatch& part : parts) {
                const auto base = static_cast<std::uint32_t>(one.vertices.size());
                one.vertices.insert(one.vertices.end(), part.vertices.begin(), part.vertices.end());
                for (std::uint32_t i : part.indices) one.indices.push_back(base + i);
            }
            list.AddScreen(std::move(one));
        });
        return Render().RenderToPixels(W, H);
    }
    int pass = 0;
    // The pixel at screen position (x, y) of the 1280x720 space, y up.
    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, float x, float y) {
        return PixelAt(pixels, W, static_cast<int>(x * W / 1280.0f), H - 1 - static_cast<int>(y * H / 720.0f));
    }
};

TEST_F(SolidShapesTest, SolidAndSampledPartsKeepTheirOrderAndColours) {
    const Vector2 white{2.0f / Side, 2.0f / Side};
    const Color blue = Color::FromBytes(30, 60, 200);
    const Color green = Color::FromBytes(40, 200, 60);
    const auto pixels = Draw({
        Rect({0, 0}, {640, 720}, Color::White(), {-1, -1}), // the texture, red where it is not white
        Rect({100, 100}, {500, 300}, blue, white),          // a solid shape over it
        Rect({300, 200}, {600, 600}, Color::White(), {0.75f, 0.75f}), // sampled red over the shape
        Rect({400, 400}, {640, 500}, Color(0.16f, 0.78f, 0.24f, 0.5f), white), // half over the red
        Rect({700, 100}, {1200, 600}, green, white),         // and on the background
    });
    EXPECT_TRUE(Near(At(pixels, 200, 150), blue, 0));
    EXPECT_TRUE(Near(At(pixels, 450, 250), Color::Red(), 0));
    EXPECT_TRUE(Near(At(pixels, 1000, 400), green, 0));
    // Half green over red; the software renderer's blend rounds a few levels either way.
    EXPECT_TRUE(Near(At(pixels, 550, 450), Color(0.58f, 0.39f, 0.12f), 4));
}

TEST_F(SolidShapesTest, APointBesideTheWhiteTexelsIsStillSampled) {
    // On the white block's edge a filter mixes in red; past it, red alone.
    for (const Vector2 uv : {Vector2{4.0f / Side, 2.0f / Side}, Vector2{2.0f / Side, 4.0f / Side}, Vector2{0.5f, 0.5f}}) {
        SCOPED_TRACE(uv.x * Side);
        const auto pixels = Draw({Rect({0, 0}, {1280, 720}, Color::White(), uv)});
        EXPECT_FALSE(Near(At(pixels, 640, 360), Color::White(), 8));
    }
}

TEST_F(SolidShapesTest, TrianglesTransparentAtEveryCornerAreNotDrawn) {
    DrawBatch faded = Rect({0, 0}, {1280, 720}, Color(1, 1, 1, 0), {2.0f / Side, 2.0f / Side});
    auto pixels = Draw({faded});
    EXPECT_EQ(Render().DrawnBatchCount(), 0);
    EXPECT_TRUE(Near(At(pixels, 640, 360), Background, 0));

    // One corner with a little alpha keeps the triangle.
    faded.vertices[2].color.a = 0.5f;
    pixels = Draw({faded});
    EXPECT_EQ(Render().DrawnBatchCount(), 1);
}

} // namespace
} // namespace engine::testing
