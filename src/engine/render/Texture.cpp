/*
 * Holds a picture's pixels with an id and a revision by which a reader can tell that its copy is
 * stale. A deferred texture holds a painter instead, which the first Pixels or EditPixels call
 * runs and SetPixels drops. In-place edits go through EditPixels and then MarkChanged.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(int textureWidth, int textureHeight, std::vector<std::uint32_t> rgbaPixels)
    : width(textureWidth), height(textureHeight), pixels(std::move(rgbaPixels)), id(nextTextureId++) {
    pixels.resize(static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0));
}

std::shared_ptr<Texture> Texture::CreateDeferred(int width, int height, Painter paint) {
    // Made empty and given its size after: the constructor would fill the pixels with zeros,
    // which for the 80 item pictures kept 3.7 MB resident that nothing ever read.
    auto texture = std::make_shared<Texture>(0, 0, std::vector<std::uint32_t>{});
    texture->width = width;
    texture->height = height;
    texture->painter = std::move(paint);
    return texture;
}

const std::vector<std::uint32_t>& Texture::Pixels() const {
    if (painter) {
        // Taken out of the member before it runs, so a nested Pixels call cannot start it again;
        // its captures are released after this block.
        Painter paint = std::move(painter);
        painter = nullptr;
        pixels = paint();
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }
    return pixels;
}

void Texture::SetPixels(std::vector<std::uint32_t> rgbaPixels) {
    painter = nullptr;
    pixels = std::move(rgbaPixels);
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    ++revision;
    lastChangePartial = false;
}

std::uint32_t* Texture::EditPixels() { return const_cast<std::uint32_t*>(Pixels().data()); }

void Texture::MarkChanged(Region region) {
    ++revision;
    lastChange = region;
    lastChangePartial = true;
}

bool Texture::ChangedSince(std::uint32_t revisionBefore, Region& region) const {
    // A copy at revision 4 gets the region when the texture is at 5; at 6 it has missed a change
    // and gets false.
    if (!lastChangePartial || revisionBefore + 1 != revision) return false;
    region = lastChange;
    return true;
}

} // namespace engine
