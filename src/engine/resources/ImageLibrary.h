#pragma once
// SDL2_image, opened when a picture file is first read or written rather than linked: it brings
// the PNG, JPEG, TIFF, WebP and AVIF stacks that every start would otherwise map before the
// first frame, while the game draws its own pictures and only screenshots and tools use files.
#include <SDL_image.h>

#include <string>

namespace engine {

struct ImageLibrary {
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;

    // Opened once, on the first call from any thread; null when the library is missing or
    // lacks a function, with the reason in `error` and one log line.
    static const ImageLibrary* Get(std::string* error = nullptr);
};

} // namespace engine
