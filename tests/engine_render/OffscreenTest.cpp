/*
 * Renders small scenes into a 320x180 pixel array and compares chosen pixels with the colours they
 * must have, which pins down draw order, blending, texture sampling, screen passes, PNG output and
 * refused targets. A test fills a scene, may then change a renderer it kept a pointer to, and asks
 * for a frame; changes show in the next frame without loading the scene again. World positions are
 * turned into target pixels by the camera's own projection, so the checks do not depend on fixed
 * view numbers. Projected heights count up from the bottom, while rows of the pixel array count
 * down from the top. Overlay colour and screen passes stay set between frames until they are
 * changed or removed.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorPicture.h"
#include "engine/platform/Screen.h"

namespace engine::testing {
namespace {

// The same 16:9 shape as the 1280x720 screen space, so screen pixels shrink by exactly 4 both
// ways.
constexpr int W = 320;
constexpr int H = 180;

class OffscreenTest : public RenderFixture {
protected:
    // Adds a sprite renderer without a sprite, which draws as a plain rectangle in its colour. The
    // size is in world units around the position: {2, 2} at the origin spans -1 to 1. The scene's
    // object keeps the component; the returned pointer is for changing it afterwards.
    SpriteRenderer* AddRect(Scene& scene, const char* name, Vector3 position, Color color, Vector2 size = {2, 2}) {
        SceneObject& object = scene.CreateObject(name);
        object.SetPosition(position);
        auto* renderer = object.AddComponent<SpriteRenderer>();
        renderer->color = color;
        renderer->size = size;
        return renderer;
    }
    // Pixel (160, 90), where the world origin lands for the camera at {0, 0, -10}.
    std::uint32_t Centre(const std::vector<std::uint32_t>& pixels) const { return PixelAt(pixels, W, W / 2, H / 2); }
};

TEST_F(OffscreenTest, ASpriteInFrontOfTheCameraIsDrawnOverTheBackground) {
    Load({0, 0, -10}, [this](Scene& scene) { AddRect(scene, "Red", {0, 0, 0}, Color::Red()); });
    const auto pixels = Render().RenderToPixels(W, H);
    // Stops the test on a wrong size, because the pixel reads below index into this array.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(W * H));
    EXPECT_TRUE(Near(Centre(pixels), Color::Red(), 0));
    // The first and last pixels of the array. The view is about 10 units to each side, so a
    // rectangle reaching 1 unit leaves the corners alone.
    EXPECT_TRUE(Near(PixelAt(pixels, W, 0, 0), Background, 0));
    EXPECT_TRUE(Near(PixelAt(pixels, W, W - 1, H - 1), Background, 0));
    EXPECT_EQ(Render().DrawnBatchCount(), 1);

    // The rectangle's edge lands where the camera projects it onto this target.
    const Vector3 edge = camera->ProjectionFor(W, H).ToScreen({1, 0, 0});
    // One unit is about 16 pixels at this depth, so the edge is near column 175. Two pixels to
    // either side keep the checks clear of how the edge itself is rounded.
    const int edgeX = static_cast<int>(edge.x);
    EXPECT_TRUE(Near(PixelAt(pixels, W, edgeX - 2, H / 2), Color::Red(), 0));
    EXPECT_TRUE(Near(PixelAt(pixels, W, edgeX + 2, H / 2), Background, 0));
}

// A one-unit square at height 3 lands about 137 pixels above the bottom, which is about row 43
// from the top. The mirrored row must stay background, so an upside-down image fails both checks.
TEST_F(OffscreenTest, WorldYUpIsTheTopOfTheImage) {
    Load({0, 0, -10}, [this](Scene& scene) { AddRect(scene, "High", {0, 3, 0}, Color::Green(), {1, 1}); });
    const auto pixels = Render().RenderToPixels(W, H);
    const Vector3 p = camera->ProjectionFor(W, H).ToScreen({0, 3, 0});
    // Also keeps the row computed below inside the array.
    EXPECT_LT(p.y, static_cast<float>(H)); // still on the image
    EXPECT_TRUE(Near(PixelAt(pixels, W, W / 2, H - static_cast<int>(p.y)), Color::Green(), 0));
    EXPECT_TRUE(Near(PixelAt(pixels, W, W / 2, static_cast<int>(p.y)), Background, 0));
}

TEST_F(OffscreenTest, NearerBatchesCoverFartherOnesWhateverTheirOrder) {
    Load({0, 0, -10}, [this](Scene& scene) {
        // The sorting orders are set against the depths: Far has the highest order and Near a
        // lower one, so sorting by order before depth would put red in the centre.
        AddRect(scene, "Near", {0, 0, 0}, Color::Green())->sortingOrder = -5;
        AddRect(scene, "Far", {0, 0, 2}, Color::Red(), {6, 6})->sortingOrder = 5;
        // Smaller than Near and at its depth, so it would show as blue in the centre if the lower
        // order were drawn last.
        AddRect(scene, "Low", {0, 0, 0}, Color::Blue(), {1, 1})->sortingOrder = -9;
    });
    const auto pixels = Render().RenderToPixels(W, H);
    // Near beats far; at the same depth the higher sorting order (Near over Low) wins.
    EXPECT_TRUE(Near(Centre(pixels), Color::Green(), 0));
    // 25 pixels is about 1.6 units at z = 0, past Near's edge at 1 unit. Far reaches 3 units at
    // distance 12, about 39 pixels, so it shows here.
    EXPECT_TRUE(Near(PixelAt(pixels, W, W / 2 + 25, H / 2), Color::Red(), 0));
}

// Both rectangles share position, size and sorting order, so the one drawn later hides the other
// completely.
TEST_F(OffscreenTest, TiesDrawInSceneOrderNotRegistrationOrder) {
    SpriteRenderer* first = nullptr;
    Load({0, 0, -10}, [&](Scene& scene) {
        first = AddRect(scene, "First", {0, 0, 0}, Color::Red());
        AddRect(scene, "Second", {0, 0, 0}, Color::Blue());
    });
    // Re-registering the first puts it last in the registry, but it still comes first in the scene.
    first->SetEnabled(false);
    first->SetEnabled(true);
    // Blue is second in the scene, so it must be drawn last. Drawing in registry order would show
    // red.
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Color::Blue(), 0));
    first->SetEnabled(false);
    // Disabling takes a renderer out of the count at once, with no step of the engine in between.
    EXPECT_EQ(Render().DrawableCount(), 1);
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Color::Blue(), 0));
}

TEST_F(OffscreenTest, DestroyedAndInactiveDrawablesAreNotDrawn) {
    SpriteRenderer* red = nullptr;
    Load({0, 0, -10}, [&](Scene& scene) { red = AddRect(scene, "Red", {0, 0, 0}, Color::Red()); });
    red->Object().SetActive(false);
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Background, 0));
    red->Object().SetActive(true);
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Color::Red(), 0));
    // Destroying only marks the object, so the frame must skip it before the next step removes it
    // and the count drops to 0.
    engine->GetScene().Destroy(red->Object());
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Background, 0)); // marked, not yet removed
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(Render().DrawableCount(), 0);
}

TEST_F(OffscreenTest, TheOverlayTintsTheWorldButNotTheScreenBatches) {
    Load({0, 0, -10}, [this](Scene& scene) { AddRect(scene, "Red", {0, 0, 0}, Color::Red()); });
    Render().SetOverlayColor(Color(0, 0, 1, 0.5f));
    // Screen batches are written in Screen pixels (1280x720) and scaled to the target.
    const int pass = Render().AddScreenPass([](DrawList& list) { list.AddScreenRect({0, 0}, {80, 80}, Color::Green()); });
    const auto pixels = Render().RenderToPixels(W, H);
    // Half blue over pure red: red 1 * 0.5 and blue 1 * 0.5.
    EXPECT_TRUE(Near(Centre(pixels), Color(0.5f, 0, 0.5f, 1), 2));
    // The top right corner has no object; the overlay tints the background as well.
    EXPECT_TRUE(Near(PixelAt(pixels, W, W - 1, 0), Color::Lerp(Background, Color::Blue(), 0.5f), 2));
    // Screen y counts up from the bottom, so row H - 5 is 5 target pixels up. The colour must be
    // exact, because screen batches are drawn after the overlay.
    EXPECT_TRUE(Near(PixelAt(pixels, W, 5, H - 5), Color::Green(), 0)); // bottom-left, 20x20 target pixels
    // Column 25 is past the rectangle, whose 80 screen pixels end at column 20.
    EXPECT_TRUE(Near(PixelAt(pixels, W, 25, H - 5), Color::Lerp(Background, Color::Blue(), 0.5f), 2));

    // Both settings outlive a frame, so they are taken back by hand before the plain frame is
    // compared.
    Render().RemoveScreenPass(pass);
    Render().SetOverlayColor(Color::Clear());
    const auto plain = Render().RenderToPixels(W, H);
    EXPECT_TRUE(Near(PixelAt(plain, W, 5, H - 5), Background, 0));
    EXPECT_TRUE(Near(Centre(plain), Color::Red(), 0));
}

// The sprite is 4 units wide for 4 texels, so the halves span -2 to 0 and 0 to 2. Sampling at -1
// and 1 stays a whole texel away from the seam, where filtering could mix red and blue.
TEST_F(OffscreenTest, TexturedSpritesSampleTheirPictureAndFlip) {
    // Left half red, right half blue.
    auto texture = Texture::Create(4, 1, {0xFF0000FFu, 0xFF0000FFu, 0x0000FFFFu, 0x0000FFFFu});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->size = {4, 2};
    SpriteRenderer* renderer = nullptr;
    Load({0, 0, -10}, [&](Scene& scene) {
        renderer = scene.CreateObject("Picture").AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
    });
    // The width of one world unit in target pixels, which is a quarter of the sprite's width.
    const float quarter = camera->ProjectionFor(W, H).ToScreen({1, 0, 0}).x - W / 2.0f;
    const int left = W / 2 - static_cast<int>(quarter);
    const int right = W / 2 + static_cast<int>(quarter);
    auto pixels = Render().RenderToPixels(W, H);
    EXPECT_TRUE(Near(PixelAt(pixels, W, left, H / 2), Color::Red(), 1));
    EXPECT_TRUE(Near(PixelAt(pixels, W, right, H / 2), Color::Blue(), 1));
    renderer->flipX = true;
    pixels = Render().RenderToPixels(W, H);
    EXPECT_TRUE(Near(PixelAt(pixels, W, left, H / 2), Color::Blue(), 1));
    EXPECT_TRUE(Near(PixelAt(pixels, W, right, H / 2), Color::Red(), 1));

    // New pixels reach the screen: the cached copy is refreshed by the revision.
    texture->SetPixels({0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu});
    // The sprite is still flipped, but all four texels are now green, so the side does not matter.
    pixels = Render().RenderToPixels(W, H);
    EXPECT_TRUE(Near(PixelAt(pixels, W, left, H / 2), Color::Green(), 1));
}

TEST_F(OffscreenTest, NewPicturesArePaintedOnceAndAsOnOneThread) {
    // Pictures never drawn before are painted on several threads before the frame is drawn;
    // one of them shown twice.
    const char* fills[] = {"#FF0000", "#00FF00", "#0000FF", "#FFFF00", "#FF00FF", "#00FFFF", "#FFFFFF"};
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<const Sprite>> pictures;
    for (int i = 0; i < 7; ++i) {
        // Sides run from 24 to 264. Each picture holds one circle in its middle with a third of
        // the side as radius.
        const int side = 24 + 40 * i; // uneven work per thread
        texts.push_back("{\"width\": " + std::to_string(side) + ", \"height\": " + std::to_string(side) +
                        R"(, "shapes": [{"type": "circle", "center": [)" + std::to_string(side / 2) + ", " +
                        std::to_string(side / 2) + "], \"radius\": " + std::to_string(side / 3) + R"(, "fill": ")" +
                        fills[i] + "\"}]}");
        pictures.push_back(VectorPicture::FromJson(texts.back(), "Pictures/fresh"));
        ASSERT_NE(pictures.back(), nullptr);
        // Making a sprite from JSON leaves its pixels unpainted; without this the test could not
        // tell that the frame painted them.
        ASSERT_FALSE(pictures.back()->texture->Painted());
    }
    Load({0, 0, -10}, [](Scene&) {});
    Render().AddScreenPass([&pictures](DrawList& list) {
        // Runs one past the last picture on purpose: i = 7 wraps round to picture 0, the one shown
        // twice. Its rectangle ends at 20 + 1050 + 100 = 1170, still on the 1280 wide screen.
        for (std::size_t i = 0; i <= pictures.size(); ++i) {
            const float x = 20.0f + 150.0f * static_cast<float>(i);
            list.AddScreenRect({x, 300}, {x + 100, 400}, Color::White(), pictures[i % pictures.size()]->texture);
        }
    });
    const auto pixels = Render().RenderToPixels(W, H);
    const float toTarget = static_cast<float>(W) / static_cast<float>(Screen::Width());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::string error;
        // Parses the same text again and rasterises it directly as the reference. The pixels
        // painted for the frame must be equal to it, not just close.
        const auto data = VectorPicture::Parse(texts[i], error);
        ASSERT_TRUE(data) << error;
        EXPECT_TRUE(pictures[i]->texture->Painted()) << i;
        EXPECT_EQ(pictures[i]->texture->Pixels(), VectorPicture::Rasterise(*data)) << i;
        // 70 is the middle of the first rectangle, 20 + 50. For i = 2 that gives 370 * 0.25,
        // column 92. The circle's radius is about 8 target pixels here, so the sampled point lies
        // inside it.
        const int x = static_cast<int>((70.0f + 150.0f * static_cast<float>(i)) * toTarget);
        const int y = static_cast<int>(350.0f * toTarget);
        EXPECT_TRUE(Near(PixelAt(pixels, W, x, y), *Color::FromHex(fills[i]), 2)) << i;
    }
}

TEST_F(OffscreenTest, MeshesFollowTheirObjectAndSkipBadIndices) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // The last triangle names vertex 99 of 4. It must be left out with a warning while the two
    // good triangles are still drawn.
    mesh->indices = {0, 1, 2, 0, 2, 3, 0, 2, 99};
    MeshRenderer* renderer = nullptr;
    Load({0, 0, -10}, [&](Scene& scene) {
        SceneObject& object = scene.CreateObject("Mesh");
        object.SetPosition({3, 0, 0});
        renderer = object.AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->color = Color::Yellow();
    });
    // Listens from after the load, so the warning it catches comes from drawing.
    LogCapture log;
    const auto pixels = Render().RenderToPixels(W, H);
    const Vector3 at = camera->ProjectionFor(W, H).ToScreen({3, 0, 0});
    EXPECT_TRUE(Near(PixelAt(pixels, W, static_cast<int>(at.x), H / 2), Color::Yellow(), 1));
    // The mesh spans x 2 to 4, so yellow in the centre would mean the object's position was
    // ignored.
    EXPECT_TRUE(Near(Centre(pixels), Background, 0));
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "indices past its vertices"));
}

TEST_F(OffscreenTest, AdditiveBatchesAddTheirColour) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->colors = {Color::Green(), Color::Green(), Color::Green(), Color::Green()};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    MeshRenderer* glow = nullptr;
    Load({0, 0, -10}, [&](Scene& scene) {
        AddRect(scene, "Red", {0, 0, 0}, Color::Red());
        glow = scene.CreateObject("Glow").AddComponent<MeshRenderer>();
        glow->mesh = mesh;
        // At equal depth the higher order puts the glow after the red rectangle, so there is red
        // to add to.
        glow->sortingOrder = 1;
    });
    glow->additive = true;
    // Red (1, 0, 0) plus green (0, 1, 0) gives yellow; ordinary blending gives plain green, as the
    // next frame shows.
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Color(1, 1, 0, 1), 0));
    glow->additive = false;
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Color::Green(), 0));
}

TEST_F(OffscreenTest, BatchesBehindTheCameraAreDropped) {
    // Two units behind the camera at z = -10, and 50 units wide so that a mistaken projection
    // would be hard to miss.
    Load({0, 0, -10}, [this](Scene& scene) { AddRect(scene, "Behind", {0, 0, -12}, Color::Red(), {50, 50}); });
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Background, 0));
}

TEST_F(OffscreenTest, WithoutACameraOnlyTheScreenIsDrawn) {
    // Loads through the engine instead of the fixture's helper, so the scene gets no camera.
    engine->LoadScene([this](Scene& scene) {
        auto* r = scene.CreateObject("Red").AddComponent<SpriteRenderer>();
        r->color = Color::Red();
    });
    Render().AddScreenPass([](DrawList& list) { list.AddScreenRect({0, 0}, {1280, 720}, Color::Green().WithAlpha(0.5f)); });
    // Half green comes out as (0, 0.5, 0), so it was blended over black: neither the red sprite
    // nor the usual background is beneath it.
    EXPECT_TRUE(Near(Centre(Render().RenderToPixels(W, H)), Color(0, 0.5f, 0, 1), 2));
}

TEST_F(OffscreenTest, AFrameIsWrittenAsAReadablePng) {
    Load({0, 0, -10}, [this](Scene& scene) { AddRect(scene, "Red", {0, 0, 0}, Color::Red()); });
    const auto file = std::filesystem::path(::testing::TempDir()) / "render_frame.png";
    // A file left by an earlier run must not stand in for the one written now.
    std::filesystem::remove(file);
    ASSERT_TRUE(Render().RenderToPng(file, W, H));

    // SDL_image reads the file first, as a reader independent of the engine's own. The surface
    // belongs to the caller and has to be freed.
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, W);
    EXPECT_EQ(loaded->h, H);
    SDL_FreeSurface(loaded);

    // The engine's reader then checks the colours, and so the channel order through writing and
    // reading.
    auto texture = Png::Load(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(Near(PixelAt(texture->Pixels(), W, W / 2, H / 2), Color::Red(), 0));
    EXPECT_TRUE(Near(PixelAt(texture->Pixels(), W, 0, 0), Background, 0));
    std::filesystem::remove(file);
}

TEST_F(OffscreenTest, BadTargetsFailWithALoggedError) {
    Load({0, 0, -10}, nullptr);
    LogCapture log;
    EXPECT_TRUE(Render().RenderToPixels(0, 100).empty());
    EXPECT_TRUE(log.Contains(Log::Level::Error, "out of range"));
    // Clearing between the steps makes each message count only for the call just before it.
    log.Clear();
    // The size is fine here, so the failure comes from the folder that does not exist, and the
    // error has to name the path.
    EXPECT_FALSE(Render().RenderToPng("/nonexistent-folder/frame.png", 16, 16));
    EXPECT_TRUE(log.Contains(Log::Level::Error, "/nonexistent-folder/frame.png"));
    log.Clear();
    EXPECT_EQ(Png::Load("/nonexistent-folder/frame.png"), nullptr);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "cannot read"));
}

} // namespace
} // namespace engine::testing
