#pragma once
// Pixels in CPU memory (RGBA8, rows from the top), shared by whoever draws them. The backend
// makes its GPU copy on first use and drops it when the texture dies.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint32_t> rgbaPixels);
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint32_t> rgbaPixels) {
        return std::make_shared<Texture>(width, height, std::move(rgbaPixels));
    }

    int Width() const { return width; }
    int Height() const { return height; }
    // Each pixel is 0xRRGGBBAA.
    const std::vector<std::uint32_t>& Pixels() const { return pixels; }
    // Bumped whenever the pixels change, so the backend re-uploads.
    std::uint64_t Id() const { return id; }
    std::uint32_t Revision() const { return revision; }
    void SetPixels(std::vector<std::uint32_t> rgbaPixels);

private:
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint64_t id;
    std::uint32_t revision = 0;
};

} // namespace engine
