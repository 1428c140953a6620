/*
 * Loads a vector picture's text, multiplies its pixel measures by a scale and rasterises it into a
 * new sprite. Pixels per unit grow by the same factor, so the sprite has more pixels but keeps its
 * world size, apart from rounding. Finished sprites go into a small cache keyed by path and scale;
 * failures are not cached, so a bad path is loaded and logged again at each request.
 */
#include "game/items/PictureScale.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"

namespace Korvan {
namespace {

struct Entry {
    std::string path;
    float scale;
    std::shared_ptr<const engine::Sprite> sprite;
};

// The oldest entry is dropped first, and a hit does not move an entry forward. Sprites are shared,
// so one still in use outlives its place in the cache.
constexpr std::size_t CacheSize = 8;
constexpr float MaxScale = 8.0f;

std::deque<Entry>& Cache() {
    static std::deque<Entry> cache;
    return cache;
}

} // namespace

// The smaller ratio wins, so both sides fit: 48 by 96 pixels in a 168 by 168 box gives min(3.5,
// 1.75) = 1.75. A picture without pixels gives 1 instead of dividing by zero.
float FitScale(const engine::Sprite& sprite, float boxWidth, float boxHeight) {
    const engine::Vector2 pixels = sprite.size * sprite.pixelsPerUnit;
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return 1.0f;
    return std::min(boxWidth / pixels.x, boxHeight / pixels.y);
}

std::shared_ptr<const engine::Sprite> ScaledPicture(std::string_view assetPath, float scale) {
    // Clamped before the lookup, so requests for 10 and 12 both share the entry for 8.
    scale = std::clamp(scale, 0.05f, MaxScale);
    for (const Entry& entry : Cache())
        if (entry.path == assetPath && std::fabs(entry.scale - scale) < 1e-4f) return entry.sprite;

    const std::optional<std::string> text = engine::Resources::LoadText(assetPath);
    if (!text) {
        engine::Log::Warning("[ItemPictures] no picture \"" + std::string(assetPath) + "\"");
        return nullptr;
    }
    std::string error;
    std::optional<engine::VectorPictureData> data = engine::VectorPicture::Parse(*text, error);
    if (!data) {
        engine::Log::Warning("[ItemPictures] \"" + std::string(assetPath) + "\": " + error);
        return nullptr;
    }
    engine::VectorPictureData& picture = *data;
    const auto grow = [scale](engine::Vector2 p) { return p * scale; };
    // Rounded up so no part pixel is cut off, and at least 1 so the texture is never empty: 25
    // pixels at 1.5 become 38.
    picture.width = std::max(1, static_cast<int>(std::ceil(static_cast<float>(picture.width) * scale)));
    picture.height = std::max(1, static_cast<int>(std::ceil(static_cast<float>(picture.height) * scale)));
    picture.border = {picture.border.left * scale, picture.border.bottom * scale, picture.border.right * scale,
                      picture.border.top * scale};
    picture.pixelsPerUnit *= scale;
    for (engine::VectorShape& shape : picture.shapes) {
        for (engine::Vector2& point : shape.points) point = grow(point);
        shape.center = grow(shape.center);
        shape.min = grow(shape.min);
        shape.max = grow(shape.max);
        shape.radius *= scale;
        shape.strokeWidth *= scale;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::string(assetPath);
    sprite->texture = engine::Texture::Create(picture.width, picture.height, engine::VectorPicture::Rasterise(picture));
    sprite->size = {static_cast<float>(picture.width) / picture.pixelsPerUnit,
                    static_cast<float>(picture.height) / picture.pixelsPerUnit};
    sprite->pivot = picture.pivot;
    sprite->pixelsPerUnit = picture.pixelsPerUnit;
    sprite->border = picture.border;

    Cache().push_front({std::string(assetPath), scale, sprite});
    if (Cache().size() > CacheSize) Cache().pop_back();
    return sprite;
}

} // namespace Korvan
