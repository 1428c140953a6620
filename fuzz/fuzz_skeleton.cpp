// A skeleton file (bones, reach constraints, slots, attachments, ragdoll).
#include "FuzzSupport.h"
#include "engine/anim/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    std::string error;
    const auto skeleton = engine::SkeletonData::Parse(rrfuzz::Text(data, size), "fuzz", error);
    if (!skeleton && error.empty()) __builtin_trap(); // a refusal always says why
    return 0;
}
