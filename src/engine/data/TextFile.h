#pragma once
// Reading a whole file of outside text (settings, configuration, replays) without exceptions:
// a folder, a device, an unreadable or an oversized file comes back as an error text naming
// the file, never as a thrown stream error.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Larger than any file of ours by far; a bigger one is refused rather than read into memory.
inline constexpr std::size_t MaxTextFileBytes = 64u * 1024u * 1024u;

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        std::size_t maxBytes = MaxTextFileBytes);

} // namespace engine
