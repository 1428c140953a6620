#pragma once
// Renders sound-bank events into sample buffers. Deterministic: the same description gives the
// same samples on every machine (noise comes from seeded generators, never from a clock).
//
// Loops are rendered circularly: a note that rings past the loop's end continues at its start,
// and echoes wrap the same way, so the last sample flows into the first. One-shots start and
// end at silence. Every event is scaled so that its loudest possible mix peaks at the event's
// `peakDb`, which keeps every mix of its layers below full scale.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/SoundBank.h"

namespace engine {

struct RenderedLayer {
    int parameter = -1;            // as LayerDesc::parameter
    std::vector<Breakpoint> curve; // gain by the parameter's value
    std::vector<float> samples;    // stereo, interleaved, frames * 2 values

    float GainAt(std::span<const float> parameterValues) const;
};

struct RenderedSound {
    int sampleRate = 44100;
    std::size_t frames = 0;
    bool loop = false;
    std::vector<RenderedLayer> layers;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    // All layers mixed at these parameter values (missing values count as 0), stereo interleaved.
    std::vector<float> Mix(std::span<const float> parameterValues) const;
};

RenderedSound Synthesize(const SoundBank& bank, const EventDesc& event);

} // namespace engine
