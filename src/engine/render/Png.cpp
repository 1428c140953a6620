/*
 * Moves 32-bit RGBA pictures between memory and image files by way of SDL surfaces and
 * ImageLibrary. Saving a pixel vector wraps it in a surface and passes that to the surface
 * overload, while loading converts whatever was decoded to RGBA8888 before a Texture is made from
 * it. Failures are logged with the path and reported as false or nullptr.
 */
#include "engine/render/Png.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture.h"
#include "engine/resources/ImageLibrary.h"

namespace engine {

bool Png::Save(const std::filesystem::path& file, int width, int height, const std::vector<std::uint32_t>& pixels) {
    // Both sides are widened before multiplying, so a large picture cannot overflow int. A 4 x 3
    // picture needs exactly 12 pixels; with fewer, SDL would read past the vector.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        Log::Error("[Render] cannot write " + file.string() + ": pixel count does not match the size");
        return false;
    }
    // SDL only reads through this pointer while saving.
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height,
                                                             32, width * 4, SDL_PIXELFORMAT_RGBA8888));
    if (!surface) {
        Log::Error("[Render] cannot write " + file.string() + ": " + SDL_GetError());
        return false;
    }
    // The surface borrows the vector's memory instead of copying it, so it must not outlive this
    // call.
    return Save(file, surface.get());
}

bool Png::Save(const std::filesystem::path& file, SDL_Surface* surface) {
    std::string missing;
    const ImageLibrary* image = ImageLibrary::Get(&missing);
    if (!image) {
        Log::Error("[Render] cannot write " + file.string() + ": " + missing);
        return false;
    }
    if (image->savePng(surface, file.string().c_str()) != 0) {
        Log::Error("[Render] cannot write " + file.string() + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::shared_ptr<Texture> Png::Load(const std::filesystem::path& file) {
    std::string missing;
    const ImageLibrary* image = ImageLibrary::Get(&missing);
    if (!image) {
        Log::Error("[Render] cannot read " + file.string() + ": " + missing);
        return nullptr;
    }
    SdlSurfacePtr loaded(image->load(file.string().c_str()));
    if (!loaded) {
        Log::Error("[Render] cannot read " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    // A decoded file may be palettised or 24-bit; from here on each pixel is one 32-bit value.
    SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA8888, 0));
    if (!rgba) {
        Log::Error("[Render] cannot convert " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba.get());
    // Copied row by row because a surface's pitch may exceed width * 4 bytes, while the vector has
    // no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba.get());
    return Texture::Create(rgba->w, rgba->h, std::move(pixels));
}

} // namespace engine
