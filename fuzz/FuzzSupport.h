#pragma once
// Shared by the harnesses: quiet logging (a fuzzer feeds millions of broken inputs, and each
// would log), the input as text, and reading a shipped asset for context.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace rrfuzz {

inline void Quiet() {
    static const bool done = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::string ShippedAsset(const std::string& relative) {
    std::ifstream in(std::string(RR_SOURCE_ASSETS_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace rrfuzz
