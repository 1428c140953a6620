#include "engine/render/Blur.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Separable pass over float RGBA planes: along rows (step 1) or columns (step width).
void Pass(const std::vector<float>& in, std::vector<float>& out, int width, int height, bool horizontal,
          const std::vector<float>& kernel) {
    const int radius = static_cast<int>(kernel.size()) - 1;
    out.resize(in.size());
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = -radius; k <= radius; ++k) {
                const int j = std::clamp(i + k, 0, length - 1);
                const int x = horizontal ? j : line;
                const int y = horizontal ? line : j;
                const float* p = &in[(static_cast<std::size_t>(y) * width + x) * 4];
                const float wgt = kernel[static_cast<std::size_t>(k < 0 ? -k : k)];
                acc[0] += p[0] * wgt;
                acc[1] += p[1] * wgt;
                acc[2] += p[2] * wgt;
                acc[3] += p[3] * wgt;
            }
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            float* q = &out[(static_cast<std::size_t>(y) * width + x) * 4];
            std::copy(acc, acc + 4, q);
        }
    }
}

} // namespace

float Blur::SigmaFor(float size) { return std::clamp(size, 0.0f, 10.0f) * 0.55f; }

float Blur::OpacityFor(float size) { return std::clamp(size / 2.0f, 0.0f, 1.0f); }

void Blur::Apply(const std::uint32_t* src, int width, int height, int srcPitch, float size, BlurredPicture& out) {
    if (!src || width <= 0 || height <= 0) {
        out = {};
        return;
    }
    const int w = std::max(1, width / Downsample);
    const int h = std::max(1, height / Downsample);
    std::vector<float> shrunk(static_cast<std::size_t>(w) * h * 4, 0.0f);
    // Box average of each block; the last block takes what is left at the edges.
    for (int y = 0; y < h; ++y) {
        const int y0 = y * height / h, y1 = std::max(y0 + 1, (y + 1) * height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * width / w, x1 = std::max(x0 + 1, (x + 1) * width / w);
            float acc[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint32_t* row = src + static_cast<std::ptrdiff_t>(sy) * srcPitch;
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = row[sx];
                    acc[0] += static_cast<float>((p >> 24) & 0xFF);
                    acc[1] += static_cast<float>((p >> 16) & 0xFF);
                    acc[2] += static_cast<float>((p >> 8) & 0xFF);
                    acc[3] += static_cast<float>(p & 0xFF);
                }
            }
            const float n = static_cast<float>((y1 - y0) * (x1 - x0));
            float* q = &shrunk[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = acc[c] / n;
        }
    }

    const float sigma = SigmaFor(size);
    if (sigma > 0.05f) {
        const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 2.5f)));
        std::vector<float> kernel(static_cast<std::size_t>(radius) + 1);
        float sum = 0.0f;
        for (int k = 0; k <= radius; ++k) {
            kernel[static_cast<std::size_t>(k)] = std::exp(-0.5f * static_cast<float>(k * k) / (sigma * sigma));
            sum += kernel[static_cast<std::size_t>(k)] * (k == 0 ? 1.0f : 2.0f);
        }
        for (float& value : kernel) value /= sum;
        std::vector<float> temp;
        Pass(shrunk, temp, w, h, true, kernel);
        Pass(temp, shrunk, w, h, false, kernel);
    }

    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const float* p = &shrunk[i * 4];
        auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
        out.pixels[i] = (byte(p[0]) << 24) | (byte(p[1]) << 16) | (byte(p[2]) << 8) | byte(p[3]);
    }
}

} // namespace engine
