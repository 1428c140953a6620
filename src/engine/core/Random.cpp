/*
 * Expands a 32-bit seed into four state words and steps them with fixed-width integer arithmetic,
 * from which both range mappings take one draw.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SplitMix32(std::uint32_t& state) {
    std::uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

} // namespace

void RandomStream::Seed(std::uint32_t seed) {
    std::uint32_t state = seed;
    for (auto& word : s) word = SplitMix32(state);
    // An all-zero state would only ever produce zeros, since the step uses just xors, shifts and
    // rotations.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t RandomStream::NextUInt() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the distance between two ints can exceed an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scales the draw instead of taking a remainder: for Range(0, 10) a draw of 0x80000000 gives
    // 5.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
