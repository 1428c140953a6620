// A sound bank (instruments and events written as notes).
#include "FuzzSupport.h"
#include "engine/audio/SoundBank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    const engine::SoundBankParse parsed = engine::ParseSoundBank(rrfuzz::Text(data, size), "fuzz");
    if (!parsed.bank && parsed.error.empty()) __builtin_trap();
    return 0;
}
