/*
 * Turns a JSON description of shapes into a sprite whose pixels are painted on first use. Parse
 * checks the text and fills a VectorPictureData, MakeSprite wraps that in a deferred texture, and
 * Rasterise runs later, when the texture is first asked for its pixels. Load and Prefetch share
 * one cache keyed by asset path, while FromJson goes round it. Problems travel as one error
 * string, where empty means that nothing has failed yet.
 */
#include "engine/render/VectorPicture.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorRaster.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Bounds the memory of one picture: 4096 x 4096 pixels of 4 bytes are 64 MiB.
constexpr int MaxSide = 4096;
// Applies to both signs. Larger values are refused with the same message as values that are not
// numbers.
constexpr float MaxCoordinate = 1e5f;

// Reads typed values out of one JSON object; the first problem wins and is kept in `error`
// with the context ("shape 2 (circle)") in front.
class Reader {
public:
    // Keeps references to the object and the error text, so both must outlive the reader. The
    // error must be empty at the start, or Failed is true before anything is read.
    Reader(const Json& objectValue, std::string contextText, std::string& errorText)
        : object(objectValue), context(std::move(contextText)), error(errorText) {}

    bool Failed() const { return !error.empty(); }
    bool Has(const char* key) const { return object.contains(key); }

    void Fail(const std::string& problem) {
        if (error.empty()) error = context.empty() ? problem : context + ": " + problem;
    }

    // Without a fallback the key is required. A fallback covers only a missing key: a value of the
    // wrong kind still fails, and what is returned then is a placeholder, so callers look at
    // Failed before they trust it.
    float Number(const char* key, std::optional<float> fallback) {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (!fallback) Fail(std::string("\"") + key + "\" is missing");
            return fallback.value_or(0.0f);
        }
        if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > MaxCoordinate) {
            Fail(std::string("\"") + key + "\" must be a number");
            return fallback.value_or(0.0f);
        }
        return it->get<float>();
    }

    bool Flag(const char* key, bool fallback) {
        const auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) {
            Fail(std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return it->get<bool>();
    }

    // The result has exactly `count` values only on success. For a count of 2, [1, "a"] fails and
    // returns just the 1, so callers test the size and need not ask Failed first.
    std::vector<float> Numbers(const char* key, std::size_t count, bool required) {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(std::string("\"") + key + "\" is missing");
            return {};
        }
        std::vector<float> values;
        if (!ReadNumbers(*it, count, values))
            Fail(std::string("\"") + key + "\" must be an array of " + std::to_string(count) + " numbers");
        return values;
    }

    std::optional<Vector2> Point(const char* key) {
        const auto values = Numbers(key, 2, true);
        if (values.size() != 2) return std::nullopt;
        return Vector2{values[0], values[1]};
    }

    std::vector<Vector2> Points(const char* key, std::size_t minimum) {
        const auto it = object.find(key);
        std::vector<Vector2> points;
        if (it == object.end()) {
            Fail(std::string("\"") + key + "\" is missing");
            return points;
        }
        if (!it->is_array()) {
            Fail(std::string("\"") + key + "\" must be an array of [x, y] points");
            return points;
        }
        for (const Json& item : *it) {
            std::vector<float> xy;
            if (!ReadNumbers(item, 2, xy)) {
                Fail(std::string("\"") + key + "\" must be an array of [x, y] points");
                return {};
            }
            points.push_back({xy[0], xy[1]});
        }
        if (points.size() < minimum)
            Fail(std::string("\"") + key + "\" needs at least " + std::to_string(minimum) + " points");
        return points;
    }

    // An empty result means either that an optional colour was left out or that a bad one was
    // given; only Failed tells the two apart.
    std::optional<Color> Colour(const char* key, bool required) {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(std::string("\"") + key + "\" is missing");
            return std::nullopt;
        }
        std::optional<Color> colour;
        if (it->is_string()) colour = Color::FromHex(it->get<std::string>());
        if (!colour) Fail(std::string("\"") + key + "\" must be a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
        return colour;
    }

private:
    static bool ReadNumbers(const Json& value, std::size_t count, std::vector<float>& out) {
        if (!value.is_array() || value.size() != count) return false;
        for (const Json& v : value) {
            if (!v.is_number()) return false;
            const double d = v.get<double>();
            // Checked as a double, before the narrowing, so a value too large for a float is
            // refused and not converted.
            if (!std::isfinite(d) || std::fabs(d) > MaxCoordinate) return false;
            out.push_back(static_cast<float>(d));
        }
        return true;
    }

    const Json& object;
    std::string context;
    std::string& error;
};

// Reads one entry of "shapes". Reading goes on after a problem with placeholder values, which is
// harmless because Reader keeps the first message and the Failed test before each return throws
// the shape away.
std::optional<VectorShape> ParseShape(const Json& item, std::size_t index, std::string& error) {
    const std::string label = "shape " + std::to_string(index);
    if (!item.is_object()) {
        error = label + ": must be an object";
        return std::nullopt;
    }
    const auto typeIt = item.find("type");
    if (typeIt == item.end() || !typeIt->is_string()) {
        error = label + ": \"type\" is missing";
        return std::nullopt;
    }
    const std::string type = typeIt->get<std::string>();
    Reader r(item, label + " (" + type + ")", error);
    VectorShape shape;
    shape.round = r.Flag("round", false);
    // Both names accept two or more points. The keys "color" and "width" land in stroke and
    // strokeWidth, so Rasterise finds a line's paint where it finds any other outline's.
    if (type == "line" || type == "polyline") {
        shape.type = VectorShape::Type::Line;
        shape.points = r.Points("points", 2);
        shape.stroke = r.Colour("color", true);
        shape.strokeWidth = r.Number("width", 1.0f);
        if (!r.Failed() && shape.strokeWidth <= 0.0f) r.Fail("\"width\" must be greater than 0");
        return r.Failed() ? std::nullopt : std::optional<VectorShape>(shape);
    }
    if (type == "polygon") {
        shape.type = VectorShape::Type::Polygon;
        shape.points = r.Points("points", 3);
    } else if (type == "circle") {
        shape.type = VectorShape::Type::Circle;
        shape.center = r.Point("center").value_or(Vector2{});
        shape.radius = r.Number("radius", std::nullopt);
        if (!r.Failed() && shape.radius <= 0.0f) r.Fail("\"radius\" must be greater than 0");
    } else if (type == "rect") {
        shape.type = VectorShape::Type::Rect;
        shape.min = r.Point("min").value_or(Vector2{});
        shape.max = r.Point("max").value_or(Vector2{});
        shape.radius = r.Number("radius", 0.0f);
        // Pixel rows run downwards, so max has the larger y. Equal sides are refused too, since
        // the rectangle would have no area.
        if (!r.Failed() && (shape.max.x <= shape.min.x || shape.max.y <= shape.min.y))
            r.Fail("\"max\" must be right of and below \"min\"");
        if (!r.Failed() && shape.radius < 0.0f) r.Fail("\"radius\" must not be negative");
    } else {
        r.Fail("unknown type (polygon, circle, rect, line and polyline are known)");
        return std::nullopt;
    }
    shape.fill = r.Colour("fill", false);
    shape.stroke = r.Colour("stroke", false);
    shape.strokeWidth = r.Number("strokeWidth", 1.0f);
    // The width matters only with a stroke: a filled shape with "strokeWidth": 0 and no stroke
    // passes.
    if (!r.Failed() && shape.stroke && shape.strokeWidth <= 0.0f) r.Fail("\"strokeWidth\" must be greater than 0");
    if (!r.Failed() && !shape.fill && !shape.stroke) r.Fail("draws nothing: give it a \"fill\" or a \"stroke\"");
    return r.Failed() ? std::nullopt : std::optional<VectorShape>(shape);
}

// Built on first use. The transparent std::less<> lets find take a string_view without making a
// std::string. The map has no lock of its own, so calls that touch it must not overlap on several
// threads.
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
    return cache;
}

// "ui/coin.json" becomes "coin". A name that is nothing but ".json" is left whole, so the suffix
// never cuts it down to nothing.
std::string BaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return name;
}

} // namespace

std::optional<VectorPictureData> VectorPicture::Parse(std::string_view json, std::string& error) {
    // Text left from an earlier call would make the Reader below count as failed from the start.
    error.clear();
    std::optional<Json> parsed = ParseJson(json, error);
    if (!parsed) return std::nullopt;
    const Json root = std::move(*parsed);
    if (!root.is_object()) {
        error = "the picture must be a JSON object";
        return std::nullopt;
    }
    Reader r(root, "", error);
    VectorPictureData picture;
    const float width = r.Number("width", std::nullopt);
    const float height = r.Number("height", std::nullopt);
    // Leaves before the range test, which would otherwise judge the 0 that stands in for a missing
    // size.
    if (r.Failed()) return std::nullopt;
    // 12.5 differs from its floor of 12 and is refused. What passes is a whole number up to 4096,
    // which a float holds exactly, so the casts below lose nothing.
    if (width != std::floor(width) || height != std::floor(height) || width < 1 || height < 1 || width > MaxSide ||
        height > MaxSide) {
        r.Fail("\"width\" and \"height\" must be whole numbers from 1 to " + std::to_string(MaxSide));
        return std::nullopt;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    // A missing pivot or border keeps the default of VectorPictureData. A malformed one also skips
    // the assignment, but leaves an error that the Failed test below catches.
    if (const auto pivot = r.Numbers("pivot", 2, false); pivot.size() == 2) picture.pivot = {pivot[0], pivot[1]};
    if (const auto border = r.Numbers("border", 4, false); border.size() == 4) {
        picture.border = {border[0], border[1], border[2], border[3]};
        if (border[0] < 0 || border[1] < 0 || border[2] < 0 || border[3] < 0) r.Fail("\"border\" must not be negative");
    }
    picture.pixelsPerUnit = r.Number("pixelsPerUnit", 100.0f);
    if (!r.Failed() && picture.pixelsPerUnit <= 0.0f) r.Fail("\"pixelsPerUnit\" must be greater than 0");
    if (r.Failed()) return std::nullopt;

    const auto shapes = root.find("shapes");
    if (shapes == root.end() || !shapes->is_array()) {
        error = "\"shapes\" must be an array";
        return std::nullopt;
    }
    // One bad shape rejects the whole picture. An empty array is accepted and gives a picture
    // without shapes.
    for (std::size_t i = 0; i < shapes->size(); ++i) {
        auto shape = ParseShape((*shapes)[i], i, error);
        if (!shape) return std::nullopt;
        picture.shapes.push_back(std::move(*shape));
    }
    return picture;
}

// Shapes are painted in list order, and within a shape the fill comes before the stroke, so the
// half of the stroke that lies inside the edge is not painted over. It expects data that passed
// Parse, with positive sizes.
std::vector<std::uint32_t> VectorPicture::Rasterise(const VectorPictureData& picture) {
    VectorCanvas canvas(picture.width, picture.height);
    std::vector<Contour> contours;
    for (const VectorShape& shape : picture.shapes) {
        const float half = shape.strokeWidth * 0.5f;
        switch (shape.type) {
        case VectorShape::Type::Line:
            contours.clear();
            StrokeOutline(shape.points, false, shape.strokeWidth, shape.round, contours);
            if (shape.stroke) canvas.Fill(contours, *shape.stroke);
            break;
        case VectorShape::Type::Polygon:
            if (shape.fill) canvas.Fill({shape.points}, *shape.fill);
            if (shape.stroke) {
                contours.clear();
                StrokeOutline(shape.points, true, shape.strokeWidth, shape.round, contours);
                canvas.Fill(contours, *shape.stroke);
            }
            break;
        case VectorShape::Type::Circle:
            if (shape.fill) canvas.Fill({CircleContour(shape.center, shape.radius)}, *shape.fill);
            if (shape.stroke) {
                // The stroke straddles the edge: radius 10 and width 4 give a ring from 8 to 12.
                // With radius 2 and width 6 the half width of 3 reaches past the centre, so no
                // hole is added and a disc of radius 5 is filled.
                contours = {CircleContour(shape.center, shape.radius + half)};
                if (shape.radius > half) {
                    contours.push_back(CircleContour(shape.center, shape.radius - half));
                    std::reverse(contours.back().begin(), contours.back().end()); // the hole
                }
                canvas.Fill(contours, *shape.stroke);
            }
            break;
        case VectorShape::Type::Rect: {
            if (shape.fill) canvas.Fill({RoundedRectContour(shape.min, shape.max, shape.radius)}, *shape.fill);
            if (shape.stroke) {
                const Vector2 grow{half, half};
                // Rounded corners grow with the outline, so radius 6 and width 4 give 8 outside
                // and 4 inside. A radius of 0 stays 0, which keeps square corners square.
                const float outerRadius = shape.radius > 0.0f ? shape.radius + half : 0.0f;
                contours = {RoundedRectContour(shape.min - grow, shape.max + grow, outerRadius)};
                const Vector2 innerMin = shape.min + grow, innerMax = shape.max - grow;
                // A stroke as wide as the rectangle leaves no inside: with a side of 10 and width
                // 10 both inner edges meet at 5, and the outer outline is filled solid.
                if (innerMax.x > innerMin.x && innerMax.y > innerMin.y) {
                    contours.push_back(RoundedRectContour(innerMin, innerMax, std::max(shape.radius - half, 0.0f)));
                    std::reverse(contours.back().begin(), contours.back().end());
                }
                canvas.Fill(contours, *shape.stroke);
            }
            break;
        }
        }
    }
    return canvas.ToRgba();
}

namespace {

std::shared_ptr<const Sprite> MakeSprite(VectorPictureData picture, std::string_view name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = BaseName(name);
    auto data = std::make_shared<const VectorPictureData>(std::move(picture));
    // The painter shares ownership of the data, because it may run long after this function has
    // returned. Texture::Pixels lets go of the painter once it has run, and the shapes go with it.
    sprite->texture = Texture::CreateDeferred(data->width, data->height, [data] { return VectorPicture::Rasterise(*data); });
    sprite->pixelsPerUnit = data->pixelsPerUnit;
    // A picture 200 pixels wide at 100 pixels per unit is 2 world units wide. Parse has refused a
    // pixelsPerUnit of 0 or less, so the division is sound.
    sprite->size = {static_cast<float>(data->width) / data->pixelsPerUnit,
                    static_cast<float>(data->height) / data->pixelsPerUnit};
    sprite->pivot = data->pivot;
    sprite->border = data->border;
    return sprite;
}

} // namespace

// Makes a new sprite on every call; `name` serves for the sprite's name and the log message, not
// as a cache key. Returns null when the text does not parse.
std::shared_ptr<const Sprite> VectorPicture::FromJson(std::string_view json, std::string_view name) {
    std::string error;
    auto picture = Parse(json, error);
    if (!picture) {
        Log::Error("[VectorPicture] " + std::string(name) + ": " + error);
        return nullptr;
    }
    return MakeSprite(std::move(*picture), name);
}

// Only successes are stored, so a path that failed is read and parsed again on the next call.
// `error` is written on failure and left alone on a cache hit.
std::shared_ptr<const Sprite> VectorPicture::LoadCached(std::string_view assetPath, std::string& error) {
    auto& cache = Cache();
    if (const auto it = cache.find(assetPath); it != cache.end()) return it->second;
    const auto text = Resources::LoadText(assetPath);
    if (!text) {
        error = "no such picture file";
        return nullptr;
    }
    auto picture = Parse(*text, error);
    if (!picture) return nullptr;
    return cache.emplace(std::string(assetPath), MakeSprite(std::move(*picture), assetPath)).first->second;
}

std::shared_ptr<const Sprite> VectorPicture::Load(std::string_view assetPath) {
    std::string error;
    auto sprite = LoadCached(assetPath, error);
    if (!sprite) Log::Error("[VectorPicture] " + std::string(assetPath) + ": " + error);
    return sprite;
}

// Does the reading and parsing ahead of time but paints no pixels. A failure is not cached, so a
// later Load tries again and logs it.
std::shared_ptr<const Sprite> VectorPicture::Prefetch(std::string_view assetPath) {
    std::string error; // reported by the Load that asks for it
    return LoadCached(assetPath, error);
}

bool VectorPicture::Cached(std::string_view assetPath) { return Cache().find(assetPath) != Cache().end(); }

// Drops the cache's own references only: sprites held elsewhere live on, and the next Load of the
// same path builds a separate sprite with a texture of its own.
void VectorPicture::ClearCache() { Cache().clear(); }

} // namespace engine
