// The blur behind menus: the CPU filter itself, and the renderer applying it to what lies
// under a canvas that carries a BlurEffect, in an offscreen render.
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/render/Blur.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/BlurEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace engine::testing {
namespace {

constexpr int W = 320;
constexpr int H = 180;

// Sum of the red differences between horizontal neighbours along the middle row: a sharp edge
// scores high, a blurred one spreads over many pixels but in small steps.
int LargestStep(const std::vector<std::uint32_t>& pixels, int width, int y) {
    int largest = 0;
    for (int x = 1; x < width; ++x)
        largest = std::max(largest, std::abs(Channel(PixelAt(pixels, width, x, y), 0) - Channel(PixelAt(pixels, width, x - 1, y), 0)));
    return largest;
}

TEST(BlurFilterTest, ShrinksByFourAndSpreadsAnEdgeMoreAsTheSizeGrows) {
    // A black picture with its right half white.
    std::vector<std::uint32_t> picture(64 * 16, 0x000000FFu);
    for (int y = 0; y < 16; ++y)
        for (int x = 32; x < 64; ++x) picture[static_cast<std::size_t>(y) * 64 + x] = 0xFFFFFFFFu;
    BlurredPicture none, some, full;
    Blur::Apply(picture.data(), 64, 16, 64, 0.0f, none);
    Blur::Apply(picture.data(), 64, 16, 64, 3.0f, some);
    Blur::Apply(picture.data(), 64, 16, 64, 10.0f, full);
    ASSERT_EQ(none.width, 16);
    ASSERT_EQ(none.height, 4);
    // Size 0 is the shrunk picture alone: the edge stays one step.
    EXPECT_EQ(LargestStep(none.pixels, 16, 2), 255);
    const int someStep = LargestStep(some.pixels, 16, 2);
    const int fullStep = LargestStep(full.pixels, 16, 2);
    EXPECT_LT(someStep, 255);
    EXPECT_LT(fullStep, someStep);
    // Nothing is lost or made: the row's mean brightness is kept, and alpha stays opaque.
    long sum = 0;
    for (int x = 0; x < 16; ++x) sum += Channel(PixelAt(full.pixels, 16, x, 2), 0);
    EXPECT_NEAR(static_cast<double>(sum) / 16.0, 127.5, 2.0);
    EXPECT_EQ(Channel(full.pixels[0], 3), 255);
    EXPECT_FLOAT_EQ(Blur::OpacityFor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Blur::OpacityFor(10.0f), 1.0f);
}

TEST(BlurFilterTest, EachShrunkPixelIsTheRoundedMeanOfItsBlockInEveryChannel) {
    // Widths a multiple of four (summed four columns at a time) and not, pitches with slack,
    // a last block that takes the rows left over; channels all different, up to 255.
    struct Case {
        int width, height, pitch;
    };
    for (const Case c : {Case{16, 8, 16}, Case{16, 11, 19}, Case{18, 8, 18}, Case{7, 5, 7}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " pitch " << c.pitch);
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.pitch) * c.height);
        for (std::size_t i = 0; i < picture.size(); ++i) {
            const auto v = static_cast<std::uint32_t>(i * 2654435761u);
            picture[i] = i % 5 == 0 ? 0xFFFFFFFFu : v;
        }
        BlurredPicture out;
        Blur::Apply(picture.data(), c.width, c.height, c.pitch, 0.0f, out);
        const int w = std::max(1, c.width / Blur::Downsample), h = std::max(1, c.height / Blur::Downsample);
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int x0 = x * c.width / w, x1 = std::max(x0 + 1, (x + 1) * c.width / w);
                const int y0 = y * c.height / h, y1 = std::max(y0 + 1, (y + 1) * c.height / h);
                for (int channel = 0; channel < 4; ++channel) {
                    double sum = 0.0;
                    for (int sy = y0; sy < y1; ++sy)
                        for (int sx = x0; sx < x1; ++sx)
                            sum += Channel(picture[static_cast<std::size_t>(sy) * c.pitch + sx], channel);
                    const double mean = sum / ((x1 - x0) * (y1 - y0));
                    ASSERT_NEAR(Channel(out.pixels[static_cast<std::size_t>(y) * w + x], channel), mean, 0.5 + 1e-3)
                        << "block " << x << "," << y << " channel " << channel;
                }
            }
    }
}

TEST(BlurFilterTest, APictureSmallerThanTheFactorStillGivesAPixel) {
    const std::uint32_t pixel = 0x804020FFu;
    BlurredPicture out;
    Blur::Apply(&pixel, 1, 1, 1, 10.0f, out);
    ASSERT_EQ(out.pixels.size(), 1u);
    EXPECT_EQ(out.pixels[0], pixel);
}

class BlurRenderTest : public RenderFixture {
protected:
    // A red square in the middle of the world, and a canvas over it that may blur it.
    BlurEffect* Build(float size) {
        BlurEffect* effect = nullptr;
        Load({0, 0, -10}, [&](Scene& scene) {
            SceneObject& square = scene.CreateObject("Square");
            auto* sprite = square.AddComponent<SpriteRenderer>();
            sprite->color = Color::Red();
            sprite->size = {3, 3};
            Canvas* canvas = UiFactory::CreateCanvas(scene, "Menu");
            effect = canvas->Object().AddComponent<BlurEffect>();
            effect->blurSize = size;
            // The menu's own picture is drawn after the blur, sharp.
            UiFactory::CreateImage(canvas->Object(), "Badge", {100, 100}, Color::Green(), {-500, 250});
        });
        return effect;
    }
};

TEST_F(BlurRenderTest, TheWorldUnderTheCanvasIsBlurredAndTheCanvasItselfIsNot) {
    BlurEffect* effect = Build(0.0f);
    engine->Step(1.0f / 60.0f);
    const auto sharp = Render().RenderToPixels(W, H);
    effect->blurSize = 10.0f;
    const auto blurred = Render().RenderToPixels(W, H);
    ASSERT_EQ(sharp.size(), blurred.size());
    EXPECT_EQ(LargestStep(sharp, W, H / 2), Channel(Color::Red().ToRgba8(), 0) - Channel(Background.ToRgba8(), 0));
    EXPECT_LT(LargestStep(blurred, W, H / 2), 60);
    // The badge (top-left, drawn by the canvas) keeps its colour.
    const int bx = W / 2 + (-500 * W) / 1280, by = H / 2 - (250 * H) / 720;
    EXPECT_TRUE(Near(PixelAt(blurred, W, bx, by), Color::Green(), 0));
    // Disabled, the effect draws nothing.
    effect->SetEnabled(false);
    EXPECT_EQ(Render().RenderToPixels(W, H), sharp);
}

} // namespace
} // namespace engine::testing
