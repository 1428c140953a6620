#pragma once
// Pictures drawn as vector shapes in JSON files under assets/, rasterised at load into a texture
// and a Sprite that carries the pixel size, border insets and pivot.
//
// Format (coordinates in pixels, y DOWN from the top-left corner, as in SVG):
//
//   {
//     "width": 128, "height": 128,        required, 1..4096
//     "pivot": [0.5, 0.5],                 0..1 from the BOTTOM-left, as Sprite has it (default centre)
//     "border": [l, b, r, t],              pixels from the left, bottom, right and top edge (default 0)
//     "pixelsPerUnit": 100,                world size = pixels / this (default 100)
//     "shapes": [ ... ]                    painted in order, later over earlier
//   }
//
// Shapes (colours are "#RRGGBB" or "#RRGGBBAA"):
//   {"type": "polygon", "points": [[x,y], ...]}              3 points or more, non-zero fill rule
//   {"type": "circle", "center": [x,y], "radius": r}
//   {"type": "rect", "min": [x,y], "max": [x,y], "radius": cornerRadius}   radius optional
//   these three take "fill": colour, "stroke": colour, "strokeWidth": w (default 1), at least
//   one of fill and stroke; the stroke is centred on the outline and painted after the fill.
//   {"type": "line" or "polyline", "points": [[x,y], ...], "width": w, "color": colour}
//   an open path of 2 points or more, width default 1.
//   "round": true on any stroked shape gives round joins and caps (default: mitred joins,
//   bevelled when sharper than 4 widths, and flat caps).
//
// Anti-aliasing: exact horizontal coverage on 4 sub-rows per pixel. The texture is straight
// (not premultiplied) alpha; fully transparent pixels take their neighbours' colour so linear
// filtering leaves no dark fringe.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine {

struct VectorShape {
    enum class Type { Polygon, Circle, Rect, Line };
    Type type = Type::Polygon;
    std::vector<Vector2> points; // Polygon, Line
    Vector2 center;              // Circle
    float radius = 0.0f;         // Circle radius, Rect corner radius
    Vector2 min, max;            // Rect
    std::optional<Color> fill;   // Polygon, Circle, Rect
    std::optional<Color> stroke; // the line colour for Line
    float strokeWidth = 1.0f;    // the line width for Line
    bool round = false;
};

struct VectorPictureData {
    int width = 0;
    int height = 0;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    float pixelsPerUnit = 100.0f;
    std::vector<VectorShape> shapes;
};

class VectorPicture {
public:
    // The picture at a game path ("Pictures/coin"; the .json may be left out), rasterised once
    // and cached by path. nullptr, with an error naming the file and the problem, when it is
    // missing or malformed (a failure is not cached: the next call tries again).
    static std::shared_ptr<const Sprite> Load(std::string_view assetPath);
    // Parses and rasterises picture text; name is used for the sprite and in error messages.
    static std::shared_ptr<const Sprite> FromJson(std::string_view json, std::string_view name);
    // Load without a word: puts the picture in the cache if it can, so a later Load finds it
    // there, and leaves a missing or malformed file for that Load to report. For reading ahead
    // on another thread (nothing else may use the cache meanwhile).
    static std::shared_ptr<const Sprite> Prefetch(std::string_view assetPath);
    static bool Cached(std::string_view assetPath);
    static void ClearCache();

    // The steps, for tools and tests. Parse returns nothing and sets error on bad input.
    static std::optional<VectorPictureData> Parse(std::string_view json, std::string& error);
    // Pixels as Texture keeps them: 0xRRGGBBAA, rows from the top, width x height.
    static std::vector<std::uint32_t> Rasterise(const VectorPictureData& picture);

private:
    // The cached picture, or the file read and parsed into the cache; nullptr and why otherwise.
    static std::shared_ptr<const Sprite> LoadCached(std::string_view assetPath, std::string& error);
};

} // namespace engine
