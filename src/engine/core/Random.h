#pragma once
// All game randomness goes through here so a seed reproduces a run exactly. The generator is
// xoshiro128** with our own range mapping, so results do not depend on the standard library.
#include <cstdint>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive]; the bounds may come in either order.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1] inclusive.
    float Value() { return ToUnitInclusive(NextUInt()); }
    // The top 24 bits over 2^24 - 1, so both 0 and 1 can come out.
    static float ToUnitInclusive(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

private:
    std::uint32_t s[4] = {};
};

// The shared stream the game uses.
class Random {
public:
    static void InitState(std::uint32_t seed) {
        stream.Seed(seed);
        lastSeed = seed;
    }
    // The seed given to the last InitState (1 before any), for streams of their own that should
    // follow the run's seed without drawing from this one.
    static std::uint32_t LastSeed() { return lastSeed; }
    static int Range(int minInclusive, int maxExclusive) { return stream.Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return stream.Range(minInclusive, maxInclusive); }
    static float Value() { return stream.Value(); }

private:
    static inline RandomStream stream{1};
    static inline std::uint32_t lastSeed = 1;
};

} // namespace engine
