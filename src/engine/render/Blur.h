#pragma once
// The blur behind menus, on the CPU: a picture is shrunk by a whole factor (box average), then
// blurred with a separable near-Gaussian (three running-sum box passes along rows, then three
// along columns, edges clamped), linear in the picture's size whatever the blur size. Pixels are
// packed 0xRRGGBBAA words, rows from the top.
#include <cstdint>
#include <vector>

namespace engine {

struct BlurredPicture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
};

class Blur {
public:
    static constexpr int Downsample = 4;

    // Standard deviation, in pixels of the shrunk picture, for a blur size (0 to 10).
    static float SigmaFor(float size);
    // How opaque the blurred picture is laid over the sharp one: sizes below 2 fade it in.
    static float OpacityFor(float size);

    // srcPitch is in words. A picture smaller than the factor still gives one pixel.
    static void Apply(const std::uint32_t* src, int width, int height, int srcPitch, float size, BlurredPicture& out);
};

} // namespace engine
