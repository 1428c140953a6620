#pragma once
// PNG files: offscreen frames out, pictures in (tools and tests).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture;

class Png {
public:
    // Pixels as Texture keeps them (0xRRGGBBAA, rows from the top). False (logged) on failure.
    static bool Save(const std::filesystem::path& file, int width, int height, const std::vector<std::uint32_t>& pixels);
    // A surface as it is (an offscreen frame). False (logged) on failure.
    static bool Save(const std::filesystem::path& file, SDL_Surface* surface);
    // nullptr (logged) when the file cannot be read as an image.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
};

} // namespace engine
