#pragma once
// Renders sound-bank events into sample buffers. Deterministic: the same description gives the
// same samples on every machine (noise comes from seeded generators, never from a clock).
//
// Loops are rendered circularly: a note that rings past the loop's end continues at its start,
// and echoes wrap the same way, so the last sample flows into the first. One-shots start and
// end at silence. Every event is scaled so that its loudest possible mix peaks at the event's
// `peakDb`, which keeps every mix of its layers below full scale.
#include <cstddef>
#include <cstdint>
#include <memory>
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

class LoopStream;

struct RenderedSound {
    int sampleRate = 44100;
    std::size_t frames = 0;
    bool loop = false;
    std::vector<RenderedLayer> layers;
    // A loop that renders while it plays: its layers then carry their curves but no samples.
    std::shared_ptr<const LoopStream> stream;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
    // All layers mixed at these parameter values (missing values count as 0), stereo interleaved.
    std::vector<float> Mix(std::span<const float> parameterValues) const;
};

RenderedSound Synthesize(const SoundBank& bank, const EventDesc& event);

// A loop rendered a block at a time, in playing order, for as long as it plays: the music is
// 40 s of four layers, 28 MB as 16-bit samples and twice that as floats while it renders, and
// this holds only the notes that sound now. The samples are Synthesize's, scaled the same way,
// up to float rounding (sums run in another order). A copy carries on from where its original
// stands, so one prepared stream starts every instance at the loop's start.
class LoopStream {
public:
    // Null for an event that does not loop. Renders the loop through once (its loudest moment
    // sets the scale, as in Synthesize), on the caller's thread.
    static std::shared_ptr<const LoopStream> Open(std::shared_ptr<const SoundBank> bank, int event);

    LoopStream(const LoopStream&);
    LoopStream& operator=(const LoopStream&) = delete;
    ~LoopStream();

    std::size_t LoopFrames() const;
    std::size_t LayerCount() const;
    // The next `frames` frames of every layer, stereo interleaved, each into a buffer of
    // frames * 2 floats; the loop starts again after its last frame.
    void Render(std::size_t frames, float* const* layers);

    struct Program;
    struct State;

private:
    LoopStream();
    void RenderBlock(std::size_t frames, float* const* layers);
    std::shared_ptr<const Program> program;
    std::unique_ptr<State> state;
};

} // namespace engine
