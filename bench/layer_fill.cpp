// How much of the screen each drawable of the bot's frame covers at 1280x720: the fill that a
// software rasteriser pays for, layer by layer. No display needed; it reads the draw list.
//
//   bench_layer_fill [--frames N] [--seed N] [--top N]
//
// Averages N frames after the same warm-up as bench_window_frame (one in every ten is read).
// Areas are in screens (1.0 = every pixel once), clipped to the screen, before any drawing;
// what the backend then leaves out as covered by opaque layers in front is not counted here.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawable.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "game/core/AutoPlay.h"
#include "testing/Harness.h"

namespace {

constexpr std::time_t CalendarStart = 1780000000;
constexpr int WarmUpFrames = 180;
constexpr float Width = 1280.0f;
constexpr float Height = 720.0f;

struct Point {
    float x, y;
};

// Keeps the part of the polygon where inside() holds; `cut` gives the crossing on an edge.
template <typename Inside, typename Cut>
std::vector<Point> ClipBy(const std::vector<Point>& polygon, Inside inside, Cut cut) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) out.push_back(cut(a, b));
    }
    return out;
}

float AreaOnScreen(Point a, Point b, Point c) {
    std::vector<Point> p{a, b, c};
    auto atX = [](float x) { return [x](Point u, Point v) { return Point{x, u.y + (v.y - u.y) * (x - u.x) / (v.x - u.x)}; }; };
    auto atY = [](float y) { return [y](Point u, Point v) { return Point{u.x + (v.x - u.x) * (y - u.y) / (v.y - u.y), y}; }; };
    p = ClipBy(p, [](Point q) { return q.x >= 0.0f; }, atX(0.0f));
    p = ClipBy(p, [](Point q) { return q.x <= Width; }, atX(Width));
    p = ClipBy(p, [](Point q) { return q.y >= 0.0f; }, atY(0.0f));
    p = ClipBy(p, [](Point q) { return q.y <= Height; }, atY(Height));
    float twice = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point u = p[i], v = p[(i + 1) % p.size()];
        twice += u.x * v.y - v.x * u.y;
    }
    return std::fabs(twice) * 0.5f;
}

// In screens. World batches go through the projection; screen batches are scaled to the target.
float Fill(const engine::DrawBatch& batch, const engine::Projection* projection, engine::Vector2 screenScale) {
    std::vector<Point> points;
    points.reserve(batch.vertices.size());
    for (const engine::Vertex& v : batch.vertices) {
        if (projection) {
            const engine::Vector3 s = projection->ToScreen(v.position);
            points.push_back({s.x, s.y});
        } else {
            points.push_back({v.position.x * screenScale.x, v.position.y * screenScale.y});
        }
    }
    float area = 0.0f;
    auto triangle = [&](std::size_t a, std::size_t b, std::size_t c) {
        if (a < points.size() && b < points.size() && c < points.size()) area += AreaOnScreen(points[a], points[b], points[c]);
    };
    if (batch.indices.empty()) {
        for (std::size_t i = 0; i + 2 < points.size(); i += 3) triangle(i, i + 1, i + 2);
    } else {
        for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3)
            triangle(batch.indices[i], batch.indices[i + 1], batch.indices[i + 2]);
    }
    return area / (Width * Height);
}

struct Layer {
    double fill = 0.0;
    int batches = 0;
    bool opaque = true; // every batch untextured, not additive and of full alpha
};

bool Opaque(const engine::DrawBatch& batch) {
    if (batch.texture || batch.additive) return false;
    return std::all_of(batch.vertices.begin(), batch.vertices.end(),
                       [](const engine::Vertex& v) { return v.color.a >= 1.0f; });
}

} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    unsigned seed = 7;
    int top = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(10, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (std::strcmp(argv[i], "--top") == 0) top = std::max(1, std::atoi(argv[i + 1]));
        else std::fprintf(stderr, "bench_layer_fill: unknown option %s (ignored)\n", argv[i]);
    }
    Korvan::SetAutoPlay(true);
    engine::WallClock::Pin(CalendarStart);
    rrtest::Harness h(seed);
    h.Boot();
    h.Step(WarmUpFrames);

    std::map<std::string, Layer> layers; // by object name: the repeated props share one
    double screenFill = 0.0;
    int blurs = 0, overlays = 0, read = 0;
    for (int i = 0; i < frames; ++i) {
        h.Step(1);
        if (i % 10 != 0) continue;
        ++read;
        engine::DrawList full;
        h.GetEngine().Render().BuildFrame(full, static_cast<int>(Width), static_cast<int>(Height));
        const engine::Camera* camera = engine::Camera::main;
        if (full.view.hasCamera && camera) {
            const engine::Projection projection =
                engine::Projection::For(full.view.cameraPosition, full.view.fieldOfView, Width, Height);
            // Each live drawable again on its own, in the order the frame took them, to know whose
            // batches are whose.
            for (engine::Component* c : h.GetScene().ComponentsInOrder()) {
                auto* drawable = dynamic_cast<engine::Drawable*>(c);
                if (!drawable || c->IsDestroyed() || !drawable->IsActiveAndEnabled()) continue;
                engine::DrawList one;
                one.view = full.view;
                drawable->Submit(one, *camera);
                for (const engine::DrawBatch& b : one.World()) {
                    Layer& layer = layers[drawable->Object().Name()];
                    layer.fill += Fill(b, &projection, {});
                    ++layer.batches;
                    layer.opaque = layer.opaque && Opaque(b);
                }
            }
        }
        if (full.view.overlay.a > 0.0f) ++overlays;
        const engine::Vector2 scale{Width / full.view.screenSize.x, Height / full.view.screenSize.y};
        for (const engine::DrawBatch& b : full.Screen()) {
            if (b.blurSize > 0.0f) ++blurs;
            else screenFill += Fill(b, nullptr, scale);
        }
    }
    Korvan::SetAutoPlay(false);
    engine::WallClock::Unpin();

    std::vector<std::pair<std::string, Layer>> sorted(layers.begin(), layers.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.fill > b.second.fill; });
    double worldFill = 0.0;
    for (const auto& entry : sorted) worldFill += entry.second.fill;
    std::printf("%d frames read (one in ten of %d after %d of warm-up), seed %u, %gx%g\n", read, frames, WarmUpFrames,
                seed, Width, Height);
    std::printf("  world fill per frame:  %5.2f screens\n", worldFill / read);
    std::printf("  screen fill per frame: %5.2f screens, overlay in %d frames, blur in %d frames\n", screenFill / read,
                overlays, blurs);
    std::printf("  by object (screens per frame, batches per frame):\n");
    for (std::size_t i = 0; i < sorted.size() && static_cast<int>(i) < top; ++i)
        std::printf("    %-24s %6.3f  %5.1f%s\n", sorted[i].first.c_str(), sorted[i].second.fill / read,
                    static_cast<double>(sorted[i].second.batches) / read, sorted[i].second.opaque ? "  opaque" : "");
    return 0;
}
