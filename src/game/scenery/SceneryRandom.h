#pragma once
// The scenery's own random numbers. Trees, lamps, mountains and the weather draw from here, not
// from the game's shared stream, so the look of the backdrop never changes how a seeded fight
// plays out. Seeded from the run's seed when the scene is built, so a seed still gives the same
// scenery every time.
#include <cstdint>

#include "engine/core/Random.h"

namespace Korvan {

class SceneryRandom {
public:
    static void Seed(std::uint32_t seed) { stream.Seed(seed ^ 0x5CE7E5u); }
    // The same ranges as the game's: integers with an exclusive upper bound, floats inclusive.
    static int Range(int minInclusive, int maxExclusive) { return stream.Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return stream.Range(minInclusive, maxInclusive); }
    static float Value() { return stream.Value(); }

private:
    static inline engine::RandomStream stream{0x5CE7E5u};
};

} // namespace Korvan
