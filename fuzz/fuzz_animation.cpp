// An animation file against the shipped fighter skeleton.
#include "FuzzSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/SkeletonData.h"

// Parses the input as an animation library against a skeleton that is loaded once and kept for
// later inputs. It traps when the parser refuses without leaving a reason.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    static const std::shared_ptr<const engine::SkeletonData> skeleton = [] {
        std::string error;
        auto parsed = engine::SkeletonData::Parse(rrfuzz::ShippedAsset("Skeletons/Fighter.json"), "Fighter", error);
        // Without the shipped skeleton no input could be tested.
        if (!parsed) __builtin_trap();
        return parsed;
    }();
    std::string error;
    const auto library = engine::AnimationLibrary::Parse(rrfuzz::Text(data, size), skeleton, error);
    if (!library && error.empty()) __builtin_trap();
    return 0;
}
