// A recorded input file for --replay.
#include "FuzzSupport.h"
#include "engine/input/InputRecording.h"

// Parses the bytes as a replay under a made-up file name, and traps when a refusal leaves the
// error empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    std::string error;
    const auto replay = engine::InputReplay::Parse(std::string(rrfuzz::Text(data, size)), "fuzz.rec", error);
    if (!replay && error.empty()) __builtin_trap();
    return 0;
}
