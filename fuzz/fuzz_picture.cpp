// A vector picture (the game's drawings are JSON shapes).
#include "FuzzSupport.h"
#include "engine/render/VectorPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    std::string error;
    const auto picture = engine::VectorPicture::Parse(rrfuzz::Text(data, size), error);
    if (!picture && error.empty()) __builtin_trap();
    return 0;
}
