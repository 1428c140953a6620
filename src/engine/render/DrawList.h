#pragma once
// What a frame draws: batches of coloured, optionally textured triangles. World batches are in
// world units and go through the camera; screen batches are in Screen pixels (y up, origin at
// the bottom-left) and are drawn above the world in the order they were added.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Texture;

struct Vertex {
    Vector3 position; // world units (world batches) or pixels, z ignored (screen batches)
    Color color = Color::White();
    Vector2 uv;       // 0..1, v down from the top of the texture
};

struct DrawBatch {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; // triangles; empty means vertices are taken three at a time
    std::shared_ptr<Texture> texture;   // nullptr: plain colour
    float depth = 0.0f;                 // world z used for ordering: larger z (farther) draws first
    int sortingOrder = 0;               // within the same depth, lower draws first
    bool additive = false;
    // Above 0 the batch is an effect, not geometry: everything drawn before it is blurred by
    // this size (0 to 10; see BlurEffect) and the blurred picture replaces it.
    float blurSize = 0.0f;
    bool lit = false;                   // tinted by the ambient light and faded into the fog
    bool sky = false;                   // hazed over as the fog grows thicker (see Lighting)
};

// The scene's light that lit batches take: their colours are multiplied by the ambient light,
// then blended towards the fog colour by 1 - exp(-fogDensity * fogScale * distance), where the
// distance is that of each vertex in front of the camera. Unlit batches (sky, glows, lamps,
// interface) keep their colours.
struct Lighting {
    Color ambientLight = Color::White();
    bool fog = false;
    Color fogColor = Color::Gray();
    float fogDensity = 0.0f;
    float fogScale = 0.25f;
    // Sky batches stand for what is infinitely far: a clear day's fog (skyHazeFrom) leaves them
    // as they are, and thicker fog blends them towards the fog colour, by skyHazeMax at
    // skyHazeTo and beyond.
    float skyHazeFrom = 0.05f;
    float skyHazeTo = 0.1f;
    float skyHazeMax = 0.85f;
};

// How the frame's world batches are seen and what is laid over them; filled by
// RenderSystem::BuildFrame from the main camera.
struct FrameView {
    bool hasCamera = false;             // false: world batches are not drawn
    Vector3 cameraPosition{0, 0, -10};
    float fieldOfView = 60.0f;          // vertical, degrees
    float nearClip = 0.3f;              // triangles with a vertex nearer than this are dropped
    Color background = Color::Black();
    Color overlay = Color::Clear();     // laid over the world, under the screen batches
    Vector2 screenSize{1280, 720};      // the pixel space of the screen batches (Screen's size)
    Vector2 targetSize{1280, 720};      // pixels of what the frame is drawn into
    Lighting lighting;                  // for lit batches
};

class DrawList {
public:
    FrameView view;

    // The returned batch may be adjusted until the next Add.
    DrawBatch& AddWorld(DrawBatch batch);
    DrawBatch& AddScreen(DrawBatch batch);
    // Convenience: an axis-aligned rectangle in screen pixels.
    void AddScreenRect(Vector2 min, Vector2 max, Color color, std::shared_ptr<Texture> texture = nullptr,
                       Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});

    // A screen effect: blur what is drawn up to here (size 0 to 10).
    void AddScreenBlur(float size);

    // World batches in draw order: depth (far first), then sorting order, then submission.
    std::vector<const DrawBatch*> SortedWorld() const;
    const std::vector<DrawBatch>& Screen() const { return screen; }
    const std::vector<DrawBatch>& World() const { return world; }
    // Drops the batches; the view stays.
    void Clear();

private:
    std::vector<DrawBatch> world;
    std::vector<DrawBatch> screen;
};

} // namespace engine
