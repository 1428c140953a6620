// What a full-width opaque rectangle in front covers is left out of the layers behind it; the
// picture stays the same.
#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine::testing {
namespace {

constexpr int W = 320;
constexpr int H = 180;
// From the camera at z = -10 with the default view, a layer at z = 0 shows about +-10 x +-5.8.
constexpr float Wide = 40.0f;

// A rectangle from (x0, y0) to (x1, y1), the bottom edge in `bottom`, the top in `top`; as two
// triangles, or as four round a middle vertex (the same picture, which is not read as a rectangle).
std::shared_ptr<Mesh> Rectangle(float x0, float y0, float x1, float y1, Color bottom, Color top, bool fan = false) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    mesh->colors = {bottom, bottom, top, top};
    if (!fan) {
        mesh->indices = {0, 1, 2, 0, 2, 3};
    } else {
        mesh->vertices.push_back({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0});
        mesh->colors.push_back(Color::Lerp(bottom, top, 0.5f));
        mesh->indices = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    }
    return mesh;
}

struct Layer {
    std::shared_ptr<Mesh> mesh;
    float z = 0.0f;
    bool additive = false;
    std::shared_ptr<Texture> texture;
};

class CoveredLayersTest : public RenderFixture {
protected:
    // A gradient far behind, across the whole view, with a dark middle row that a crack would show.
    static Layer Sky(float y0 = -20.0f, float y1 = 20.0f) {
        auto mesh = Rectangle(-Wide, y0, Wide, y1, Color::FromBytes(200, 40, 30), Color::FromBytes(30, 60, 210));
        return {mesh, 10.0f};
    }

    std::vector<std::uint32_t> Draw(const std::vector<Layer>& layers) {
        Load({0, 0, -10}, [&](Scene& scene) {
            for (const Layer& layer : layers) {
                auto* renderer = scene.CreateObject("Layer").AddComponent<MeshRenderer>();
                renderer->mesh = layer.mesh;
                renderer->additive = layer.additive;
                renderer->texture = layer.texture;
                renderer->Object().SetPosition({0, 0, layer.z});
            }
        });
        return Render().RenderToPixels(W, H);
    }

    // The largest difference in any channel.
    static int LargestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int largest = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(Channel(a[i], c) - Channel(b[i], c)));
        return largest;
    }
};

TEST_F(CoveredLayersTest, LayersCutBehindBandsLookAsIfDrawnWhole) {
    const Color grass = Color::FromBytes(90, 140, 70);
    const Color gravel = Color::FromBytes(120, 110, 100);
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> bands; // from and to in world y, at z = 0
    };
    const Case cases[] = {
        {"a band at the bottom", {{-30.0f, -1.0f}}},
        {"a band across the middle", {{-2.0f, 1.5f}}},
        {"two bands that touch", {{-30.0f, -2.0f}, {-2.0f, 0.5f}}},
        {"two bands apart", {{-30.0f, -3.0f}, {1.0f, 2.0f}}},
        {"a band with an edge on a pixel row", {{-30.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Layer> cut{Sky()}, whole{Sky()};
        // A nearer mountain-like layer behind the bands too, so cuts fall on more than one batch.
        auto hill = std::make_shared<Mesh>();
        hill->vertices = {{-Wide, -20, 0}, {Wide, -20, 0}, {0.3f, 3.3f, 0}};
        hill->colors = {Color::FromBytes(60, 70, 90), Color::FromBytes(60, 70, 90), Color::FromBytes(100, 110, 140)};
        hill->indices = {0, 1, 2};
        cut.push_back({hill, 5.0f});
        whole.push_back({hill, 5.0f});
        // Thin strips, narrower than the view: many of their triangles lie wholly in covered
        // rows or off the view, and must not take their neighbours with them.
        auto strips = std::make_shared<Mesh>();
        for (int i = 0; i < 60; ++i) {
            const float y = -7.5f + 0.25f * static_cast<float>(i);
            const auto b = static_cast<std::uint32_t>(strips->vertices.size());
            const float x0 = i % 3 == 0 ? 12.0f : -4.0f; // every third strip wholly right of the view
            strips->vertices.insert(strips->vertices.end(), {{x0, y, 0}, {x0 + 6.0f, y, 0}, {x0 + 6.0f, y + 0.2f, 0}, {x0, y + 0.2f, 0}});
            const Color shade = i % 2 ? Color::FromBytes(230, 230, 60) : Color::FromBytes(40, 40, 40);
            strips->colors.insert(strips->colors.end(), {shade, shade, shade, shade});
            strips->indices.insert(strips->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        cut.push_back({strips, 4.0f});
        whole.push_back({strips, 4.0f});
        for (std::size_t i = 0; i < c.bands.size(); ++i) {
            const Color colour = i % 2 ? gravel : grass;
            cut.push_back({Rectangle(-Wide, c.bands[i].first, Wide, c.bands[i].second, colour, colour), 0.0f});
            whole.push_back({Rectangle(-Wide, c.bands[i].first, Wide, c.bands[i].second, colour, colour, true), 0.0f});
        }
        const auto drawnCut = Draw(cut);
        const int cutBatches = Render().DrawnBatchCount();
        const auto drawnWhole = Draw(whole);
        EXPECT_EQ(cutBatches, Render().DrawnBatchCount());
        EXPECT_EQ(LargestDifference(drawnCut, drawnWhole), 0);
    }
}

TEST_F(CoveredLayersTest, ALayerWhollyBehindBandsIsNotDrawn) {
    const Color grass = Color::FromBytes(90, 140, 70);
    // The sky from y -20 to 1 is behind the two bands (touching at -3) that cover -30 to 2.
    const auto pixels = Draw({Sky(-20.0f, 1.0f), {Rectangle(-Wide, -30, Wide, -3, grass, grass), 0.0f},
                              {Rectangle(-Wide, -3, Wide, 2, grass, grass), 0.0f}});
    EXPECT_EQ(Render().DrawnBatchCount(), 2);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; x += 7) ASSERT_FALSE(Near(PixelAt(pixels, W, x, y), Color::FromBytes(200, 40, 30), 60)) << x << "," << y;
}

TEST_F(CoveredLayersTest, ABatchWhollyOffTheTargetIsNotDrawn) {
    const Color grass = Color::FromBytes(90, 140, 70);
    for (const Vector2 at : {Vector2{14, 0}, Vector2{-14, 0}, Vector2{0, 9}, Vector2{0, -9}}) {
        SCOPED_TRACE(at.x + at.y);
        Draw({{Rectangle(at.x - 1, at.y - 1, at.x + 1, at.y + 1, grass, grass), 0.0f},
              {Rectangle(-1, -1, 1, 1, grass, grass), 0.0f}});
        EXPECT_EQ(Render().DrawnBatchCount(), 1);
    }
}

TEST_F(CoveredLayersTest, OnlyOpaqueFullWidthRectanglesInFrontCover) {
    const Color grass = Color::FromBytes(90, 140, 70);
    auto texture = Texture::Create(2, 2, std::vector<std::uint32_t>(4, 0xFFFFFFFFu));
    struct Case {
        const char* name;
        Layer band;
    };
    const Case cases[] = {
        {"narrower than the view", {Rectangle(-5, -30, Wide, 2, grass, grass), 0.0f}},
        {"not quite opaque", {Rectangle(-Wide, -30, Wide, 2, Color(0.35f, 0.55f, 0.27f, 0.98f), Color(0.35f, 0.55f, 0.27f, 0.98f)), 0.0f}},
        {"additive", {Rectangle(-Wide, -30, Wide, 2, grass, grass), 0.0f, true}},
        {"textured", {Rectangle(-Wide, -30, Wide, 2, grass, grass), 0.0f, false, texture}},
        {"behind the layer", {Rectangle(-Wide, -30, Wide, 2, grass, grass), 20.0f}},
        {"a slanted quad", {[&] {
             auto mesh = Rectangle(-Wide, -30, Wide, 2, grass, grass);
             mesh->vertices[2].y = 2.5f;
             return mesh;
         }(),
                            0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw({Sky(-20.0f, 1.0f), c.band});
        EXPECT_EQ(Render().DrawnBatchCount(), 2);
    }
}

} // namespace
} // namespace engine::testing
