#include "engine/render/Blur.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// One box pass down the columns of a float RGBA plane, radius r (fractional: the two taps just
// outside the whole radius count by its fraction, so the blur grows smoothly with the size).
// Edges are clamped. A running sum keeps it linear in the picture size; all of a row is taken
// at once, so memory is walked in order.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, float radius) {
    out.resize(in.size());
    const int whole = static_cast<int>(radius);
    const float part = radius - static_cast<float>(whole);
    const float norm = 1.0f / (2.0f * static_cast<float>(whole) + 1.0f + 2.0f * part);
    const std::size_t rowLength = static_cast<std::size_t>(width) * 4;
    auto row = [&](int i) { return &in[static_cast<std::size_t>(std::clamp(i, 0, height - 1)) * rowLength]; };
    std::vector<float> sum(rowLength, 0.0f);
    for (int k = -whole; k <= whole; ++k) {
        const float* p = row(k);
        for (std::size_t j = 0; j < rowLength; ++j) sum[j] += p[j];
    }
    float* __restrict total = sum.data();
    for (int i = 0; i < height; ++i) {
        const float* __restrict lo = row(i - whole - 1);
        const float* __restrict hi = row(i + whole + 1);
        const float* __restrict leaving = row(i - whole);
        float* __restrict q = &out[static_cast<std::size_t>(i) * rowLength];
        for (std::size_t j = 0; j < rowLength; ++j) {
            q[j] = (total[j] + part * (lo[j] + hi[j])) * norm;
            // Slide the whole window one place on.
            total[j] += hi[j] - leaving[j];
        }
    }
}

// The plane turned on its side (rows become columns), RGBA kept together.
void Turn(const std::vector<float>& in, std::vector<float>& out, int width, int height) {
    out.resize(in.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float* p = &in[(static_cast<std::size_t>(y) * width + x) * 4];
            float* q = &out[(static_cast<std::size_t>(x) * height + y) * 4];
            for (int c = 0; c < 4; ++c) q[c] = p[c];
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
    // Box average of each block; the last block takes what is left at the edges. Rows are
    // summed into one line of totals, walking the source in memory order.
    std::vector<std::uint32_t> totals(static_cast<std::size_t>(w) * 4);
    std::vector<int> column(static_cast<std::size_t>(width));
    std::vector<int> blockWidth(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const int x0 = x * width / w, x1 = std::max(x0 + 1, (x + 1) * width / w);
        blockWidth[static_cast<std::size_t>(x)] = x1 - x0;
        for (int sx = x0; sx < x1 && sx < width; ++sx) column[static_cast<std::size_t>(sx)] = x;
    }
    for (int y = 0; y < h; ++y) {
        const int y0 = y * height / h, y1 = std::max(y0 + 1, (y + 1) * height / h);
        std::fill(totals.begin(), totals.end(), 0u);
        if (width == w * Downsample && y1 - y0 <= 2 * Downsample) {
            // Blocks of exactly four columns (a window of 1280): the channels summed two at a
            // time in 16-bit halves of a word, which at most 32 bytes of 255 cannot overflow.
            for (int x = 0; x < w; ++x) {
                std::uint32_t evens = 0, odds = 0; // channels 1 and 3; channels 0 and 2
                for (int sy = y0; sy < y1; ++sy) {
                    const std::uint32_t* p = src + static_cast<std::ptrdiff_t>(sy) * srcPitch + x * Downsample;
                    for (int k = 0; k < Downsample; ++k) {
                        evens += p[k] & 0x00FF00FFu;
                        odds += (p[k] >> 8) & 0x00FF00FFu;
                    }
                }
                std::uint32_t* t = &totals[static_cast<std::size_t>(x) * 4];
                t[0] = odds >> 16;
                t[1] = evens >> 16;
                t[2] = odds & 0xFFFFu;
                t[3] = evens & 0xFFFFu;
            }
        } else {
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint32_t* row = src + static_cast<std::ptrdiff_t>(sy) * srcPitch;
                for (int sx = 0; sx < width; ++sx) {
                    const std::uint32_t p = row[sx];
                    std::uint32_t* t = &totals[static_cast<std::size_t>(column[static_cast<std::size_t>(sx)]) * 4];
                    t[0] += p >> 24;
                    t[1] += (p >> 16) & 0xFF;
                    t[2] += (p >> 8) & 0xFF;
                    t[3] += p & 0xFF;
                }
            }
        }
        for (int x = 0; x < w; ++x) {
            const float n = 1.0f / static_cast<float>((y1 - y0) * blockWidth[static_cast<std::size_t>(x)]);
            const std::uint32_t* t = &totals[static_cast<std::size_t>(x) * 4];
            float* q = &shrunk[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = static_cast<float>(t[c]) * n;
        }
    }

    // Three box passes per axis come close to a Gaussian; a box of radius r has variance
    // r(r+1)/3, so three of them reach sigma^2 at r(r+1) = sigma^2.
    const float sigma = SigmaFor(size);
    if (sigma > 0.05f) {
        const float radius = std::sqrt(sigma * sigma + 0.25f) - 0.5f;
        // Along the rows as down the columns of the picture turned on its side: the same sums in
        // the same order along each row.
        std::vector<float> turned, temp;
        Turn(shrunk, turned, w, h);
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(turned, temp, h, w, radius);
            turned.swap(temp);
        }
        Turn(turned, shrunk, h, w);
        for (int pass = 0; pass < 3; ++pass) {
            BoxPass(shrunk, temp, w, h, radius);
            shrunk.swap(temp);
        }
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
