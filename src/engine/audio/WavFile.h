#pragma once
// Writes 16-bit PCM WAV files, so rendered sounds can be listened to and measured.
#include <filesystem>
#include <vector>

namespace engine {

// Stereo interleaved samples in -1..1 (clamped). False when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate);

} // namespace engine
