#pragma once
// Pixels in CPU memory (RGBA8, rows from the top), shared by whoever draws them. The backend
// makes its GPU copy on first use and drops it when the texture dies.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint32_t> rgbaPixels);
    static std::shared_ptr<Texture> Create(int width, int height, std::vector<std::uint32_t> rgbaPixels) {
        return std::make_shared<Texture>(width, height, std::move(rgbaPixels));
    }
    // The pixels are painted the first time anyone asks for them, so loading many pictures
    // at start-up costs only what is actually drawn.
    using Painter = std::function<std::vector<std::uint32_t>()>;
    static std::shared_ptr<Texture> CreateDeferred(int width, int height, Painter paint);

    int Width() const { return width; }
    int Height() const { return height; }
    // Each pixel is 0xRRGGBBAA.
    const std::vector<std::uint32_t>& Pixels() const;
    bool Painted() const { return !painter; }
    // Bumped whenever the pixels change, so the backend re-uploads.
    std::uint64_t Id() const { return id; }
    std::uint32_t Revision() const { return revision; }
    void SetPixels(std::vector<std::uint32_t> rgbaPixels);

    // In-place edits (the glyph atlas): write through EditPixels, then name the changed
    // rectangle, which bumps the revision. The backend then uploads only that rectangle when it
    // holds the revision just before.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::uint32_t* EditPixels();
    void MarkChanged(Region region);
    // The rectangle that changed from `revisionBefore` to now, if that was one in-place edit.
    bool ChangedSince(std::uint32_t revisionBefore, Region& region) const;

private:
    int width;
    int height;
    mutable std::vector<std::uint32_t> pixels;
    mutable Painter painter;
    std::uint64_t id;
    std::uint32_t revision = 0;
    Region lastChange;
    bool lastChangePartial = false;
};

} // namespace engine
