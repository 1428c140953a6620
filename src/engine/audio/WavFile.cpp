/*
 * Writes a 44-byte header followed by the samples, passing the numbers through Put, which sends
 * the low byte first as WAV requires.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {
namespace {

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(stereo.size() * 2);
    out.write("RIFF", 4);
    // Counts only what follows this field: 36 more header bytes plus the data.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, 2, 2); // channels
    Put(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second: two channels of two bytes make 4 per frame.
    Put(out, static_cast<std::uint32_t>(sampleRate) * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (float s : stereo) {
        // Scaling by 32767 both ways keeps -1 and 1 symmetric and within 16 bits.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<std::uint16_t>(v), 2);
    }
    return static_cast<bool>(out);
}

} // namespace engine
