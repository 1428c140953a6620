/*
 * Turns the synthesis data of a sound bank into interleaved stereo floats, either whole
 * (Synthesize) or block by block while a loop plays (LoopStream). Both paths run a VoiceGen for
 * each voice, pan and sum the voices into their layer, apply the layer's gain and then its echo,
 * and scale by one factor so that the loudest mix meets the event's peakDb. Layers come out
 * separate, so their gains can still change during playback. Start frames, seeds and pans follow
 * the same formulas in RenderLayer and LoopStream::Open, so a change to one belongs in the other
 * too. After Open, each Render call carries on from the state the last one left.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <numbers>
#include <tuple>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {
namespace {

// Decaying tails and filter states reach denormal floats, which cost a hundred times more per
// operation: a render flushes them to zero while it runs and leaves its thread's float mode as
// it found it (a one-shot asked for early renders on the game thread, whose physics and
// posing must not change with it).
class FlushDenormals {
public:
#if defined(__SSE__)
    // The bits are ORed into the saved word, so the thread's rounding mode and exception masks
    // keep their values while the guard lives.
    FlushDenormals() : saved(_mm_getcsr()) { _mm_setcsr(saved | 0x8040); }
    ~FlushDenormals() { _mm_setcsr(saved); }

private:
    // Without SSE the class is empty and the guard has no effect.
    unsigned saved;
#endif
};

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
// As a decay exponent: exp(-6.907755) is 0.001, which is -60 dB in amplitude.
constexpr float Minus60dB = 6.907755f; // ln(1000)

// A sine table read with linear interpolation: the synth spends most of its time in sines.
class SineTable {
public:
    static constexpr int Size = 4096;
    SineTable() {
        for (int i = 0; i <= Size; ++i) table[static_cast<std::size_t>(i)] = std::sin(TwoPi * static_cast<float>(i) / Size);
    }
    // `phase` in cycles, any value.
    float operator()(float phase) const {
        phase -= std::floor(phase);
        return AtUnit(phase);
    }
    // `phase` in cycles, 0 to 1.
    float AtUnit(float phase) const {
        // Phase 0.25 gives position 1024 with no fraction, so the entry is returned as it stands;
        // between entries the fraction blends toward the next one.
        const float position = phase * Size;
        const int index = static_cast<int>(position);
        const float fraction = position - static_cast<float>(index);
        const float a = table[static_cast<std::size_t>(index)];
        return a + (table[static_cast<std::size_t>(index) + 1] - a) * fraction;
    }

private:
    // One entry more than Size: the interval that starts at entry 4095 needs a right-hand end to
    // interpolate toward.
    std::array<float, Size + 1> table{};
};

const SineTable& Sine() {
    // Built on first use, and C++ guarantees that only one thread builds it. Render fetches the
    // reference once per call, which keeps the check for that out of the sample loop.
    static const SineTable table;
    return table;
}

// A xorshift generator: the seed alone fixes the whole sequence, so the same voice with the same
// seed renders the same samples each time.
class Noise {
public:
    // A state of 0 would stay 0 through every shift and XOR, so seed 0 is replaced by a constant.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t NextBits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // The top 24 bits fit a float exactly, so the result runs from -1 up to but not including 1.
    // Unit does the same for 0 to 1.
    float White() { return static_cast<float>(NextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    float Unit() { return static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f); }
    // Paul Kellet's economy pink filter.
    float Pink() {
        const float white = White();
        p0 = 0.99765f * p0 + white * 0.0990460f;
        p1 = 0.96300f * p1 + white * 0.2965164f;
        p2 = 0.57000f * p2 + white * 1.0526913f;
        return (p0 + p1 + p2 + white * 0.1848f) * 0.25f;
    }
    float Brown() {
        // A leaky sum: dividing by 1.02 pulls the value back toward zero. Even with White held at
        // 1 it settles at 1, since (1 + 0.02) / 1.02 = 1, so the output stays within about +-3.5.
        brown = (brown + 0.02f * White()) / 1.02f;
        return brown * 3.5f;
    }

private:
    std::uint32_t state;
    float p0 = 0.0f, p1 = 0.0f, p2 = 0.0f, brown = 0.0f;
};

// FNV-1a with the salt mixed into its starting value, so one name yields different seeds for
// different layers and voices.
std::uint32_t Hash(std::string_view text, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ salt;
    // The cast makes bytes above 127 hash alike whether char is signed or not.
    for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Never 0, because a voice seed of 0 means that none was given.
    return h ? h : 1u;
}

// A rational tanh: close enough for saturation, and far cheaper than std::tanh per sample.
float SoftClip(float x) {
    // The curve reaches the limit exactly here: at x = 3 it gives 3 * 36 / 108 = 1, so clamping
    // beyond it leaves no step.
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Band-limiting correction for the saw and square edges.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// An RBJ biquad in transposed direct form II.
class Biquad {
public:
    // Changes the coefficients only and leaves z1 and z2 alone, so a sweep can call it in the
    // middle of a voice without restarting the filter. `q` must be above 0, as alpha divides by
    // it.
    void Set(FilterDesc::Type type, float cutoff, float q, float sampleRate) {
        // Keeps the cutoff clear of 0 and of half the sample rate, where the formulas degenerate.
        // At 44100 Hz the upper limit is 19845 Hz.
        cutoff = std::clamp(cutoff, 10.0f, sampleRate * 0.45f);
        const float w = TwoPi * cutoff / sampleRate;
        const float cw = std::cos(w);
        const float alpha = std::sin(w) / (2.0f * q);
        float b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
        case FilterDesc::Type::Lowpass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case FilterDesc::Type::Highpass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        case FilterDesc::Type::Bandpass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        case FilterDesc::Type::None:
            b0 = 1;
            break;
        }
        const float a0 = 1 + alpha;
        c0 = b0 / a0, c1 = b1 / a0, c2 = b2 / a0, d1 = -2 * cw / a0, d2 = (1 - alpha) / a0;
        // The division by a0 has already scaled c0 below 1, so a pass-through needs its
        // coefficients set again.
        if (type == FilterDesc::Type::None) c0 = 1, c1 = c2 = d1 = d2 = 0;
    }
    float operator()(float x) {
        const float y = c0 * x + z1;
        // The order matters: z1 takes the old z2, so it has to be updated before z2 is
        // overwritten.
        z1 = c1 * x - d1 * y + z2;
        z2 = c2 * x - d2 * y;
        return y;
    }

private:
    float c0 = 1, c1 = 0, c2 = 0, d1 = 0, d2 = 0, z1 = 0, z2 = 0;
};

// Pitch multipliers are interpolated in octaves, so a drop sounds even.
float PitchAt(const std::vector<Breakpoint>& curve, float t) {
    if (curve.empty()) return 1.0f;
    if (t <= curve.front().at) return curve.front().value;
    if (t >= curve.back().at) return curve.back().value;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (t <= curve[i].at) {
            const Breakpoint& a = curve[i - 1];
            const Breakpoint& b = curve[i];
            const float span = b.at - a.at;
            if (span <= 0.0f) return b.value;
            const float f = (t - a.at) / span;
            return a.value * std::pow(b.value / a.value, f);
        }
    }
    return curve.back().value;
}

// The gate of a voice: how long it sounds before its release.
float GateSeconds(const VoiceDesc& voice, float noteGate) {
    if (noteGate >= 0.0f && voice.length < 0.0f && voice.sustain > 0.0f) return noteGate;
    if (voice.length >= 0.0f) return voice.length;
    if (noteGate >= 0.0f) return std::max(noteGate, voice.attack + voice.hold + voice.decay);
    return voice.attack + voice.hold + voice.decay;
}

// One voice, mono, from its own time 0 (delay not included), rendered piece by piece in order:
// a whole one-shot at once, or a long voice of a streamed loop a block at a time. Copyable, so
// a loop's starting state can be kept and played again.
class VoiceGen {
public:
    // `ratio` comes separately from the voice, so scattered copies can share one VoiceDesc and
    // differ only in pitch.
    VoiceGen(const VoiceDesc& voiceRef, float ratio, float noteHz, float velocityValue, float gate, std::uint32_t seed,
             int sampleRate)
        : voice(&voiceRef), velocity(velocityValue), noise(seed) {
        sr = static_cast<float>(sampleRate);
        gateN = static_cast<std::size_t>(gate * sr);
        // At least one sample, because Render divides by it; the same goes for attackN. It also
        // means that no voice has a total length of 0.
        releaseN = std::max<std::size_t>(1, static_cast<std::size_t>(voiceRef.release * sr));
        total = gateN + releaseN;
        // The voice's own frequency wins over the note's, and 440 Hz stands in when neither is
        // given. Detune is in cents, so 1200 doubles the pitch.
        baseHz = (voiceRef.freq > 0.0f ? voiceRef.freq : (noteHz > 0.0f ? noteHz : 440.0f)) * ratio *
                 std::pow(2.0f, voiceRef.detune / 1200.0f);
        attackN = std::max<std::size_t>(1, static_cast<std::size_t>(voiceRef.attack * sr));
        holdEnd = attackN + static_cast<std::size_t>(voiceRef.hold * sr);
        // The factor per sample that shrinks the decay to 0.001 after `decay` seconds. With a
        // decay of 0 the factor is 0: one sample at full level, then straight to the sustain
        // level.
        decayStep = voiceRef.decay > 0.0f ? std::exp(-Minus60dB / (voiceRef.decay * sr)) : 0.0f;
        // Modulation falls to 1/e in fmDecay seconds, a slower measure than the -60 dB of the
        // envelope's decay. Without a decay time it stays constant.
        fmStep = voiceRef.fmDecay > 0.0f ? std::exp(-1.0f / (voiceRef.fmDecay * sr)) : 1.0f;
        filtered = voiceRef.filter.type != FilterDesc::Type::None;
        if (filtered) filter.Set(voiceRef.filter.type, voiceRef.filter.cutoff, voiceRef.filter.q, sr);
        // Undoes the level change of the drive: an input of 1 comes out as 1 again, however hard
        // the voice is driven.
        driveNorm = voiceRef.drive > 0.0f ? 1.0f / SoftClip(1.0f + voiceRef.drive) : 1.0f;
        invSr = 1.0f / sr;
        sweeping = filtered && !voiceRef.filter.sweep.empty();
        // Voices with a steady pitch skip the periodic recalculation in Render and keep the `hz`
        // set below.
        bending = !voiceRef.pitch.empty() || voiceRef.vibratoDepth > 0.0f;
        hz = baseHz;
        // Karplus-Strong string: a delay line of one period filled with coloured noise.
        if (voiceRef.wave == VoiceDesc::Wave::Pluck) {
            // One period in whole samples: 441 Hz at 44100 gives 100. The length is fixed here, so
            // pitch curves and vibrato do not reach a plucked voice. At least 2, so that a sample
            // and its neighbour are different ones.
            string.resize(std::max<std::size_t>(2, static_cast<std::size_t>(sr / baseHz + 0.5f)));
            float smooth = 0.0f;
            // Brightness 1 gives keep = 0 and leaves the noise white; brightness 0 gives 0.85, a
            // strong smoothing that takes away the highs.
            const float keep = 1.0f - (0.15f + 0.85f * voiceRef.brightness);
            for (float& s : string) {
                smooth = keep * smooth + (1.0f - keep) * noise.White();
                s = smooth;
            }
        }
    }

    std::size_t Total() const { return total; }
    // Callers must not ask Render or Skip for more than this: `i` would pass `total`, and both
    // this difference and the release ramp would go wrong.
    std::size_t Remaining() const { return total - i; }
    // Total() without building one.
    static std::size_t Length(const VoiceDesc& voice, float gate, int sampleRate) {
        // Has to round as the constructor does, gate and release each on its own. LoopStream::Open
        // relies on it to skip only within a voice's length.
        const float sr = static_cast<float>(sampleRate);
        return static_cast<std::size_t>(gate * sr) + std::max<std::size_t>(1, static_cast<std::size_t>(voice.release * sr));
    }
    // Moves on `count` samples (at most Remaining()) without keeping them.
    void Skip(std::size_t count) {
        // Skipping still computes every sample, since the phases, the filter, the noise and the
        // string all depend on the samples before.
        float scratch[1024];
        while (count > 0) {
            const std::size_t n = std::min<std::size_t>(count, 1024);
            Render(scratch, n);
            count -= n;
        }
    }

    // The next `count` samples (at most Remaining()), written over `out`.
    void Render(float* out, std::size_t count) {
        const VoiceDesc& v = *voice;
        const SineTable& sine = Sine();
        const std::size_t end = i + count;
        for (; i < end; ++i) {
            const float t = static_cast<float>(i) * invSr;
            // Pitch and cutoff are refreshed every 32 samples, about 0.7 ms at 44100 Hz, because
            // pow, exp2 and cos are too costly for each one. Counting by the voice's own `i`, not
            // by the place in this call, keeps block sizes from moving the refreshes; sample 0 is
            // always one of them.
            if ((i & 31) == 0 && (bending || sweeping)) {
                if (bending) {
                    hz = baseHz * PitchAt(v.pitch, t);
                    // Depth is in semitones: a depth of 1 swings the pitch between 2^(-1/12) and
                    // 2^(1/12) of its value.
                    if (v.vibratoDepth > 0.0f) hz *= std::exp2(v.vibratoDepth / 12.0f * sine(v.vibratoRate * t));
                }
                if (sweeping) filter.Set(v.filter.type, EvaluateCurve(v.filter.sweep, t, v.filter.cutoff), v.filter.q, sr);
            }
            // Envelope.
            if (i < gateN) {
                if (i < attackN) level = static_cast<float>(i) / static_cast<float>(attackN);
                else if (i < holdEnd) level = 1.0f;
                else {
                    level = v.sustain + (1.0f - v.sustain) * decayLevel;
                    // Ends the tail outright once it is far below hearing instead of multiplying
                    // ever smaller numbers.
                    decayLevel = decayLevel > 1e-7f ? decayLevel * decayStep : 0.0f;
                }
                // Remembered for each sample of the gate, so the release starts from the level
                // really reached. A gate that closes halfway through the attack fades from 0.5,
                // without a jump to full level.
                releaseFrom = level;
            } else {
                level = releaseFrom * (1.0f - static_cast<float>(i - gateN) / static_cast<float>(releaseN));
            }

            const float dt = hz * invSr;
            float x = 0.0f;
            switch (v.wave) {
            case VoiceDesc::Wave::Sine: {
                float fm = 0.0f;
                if (v.fmIndex > 0.0f) {
                    // fmIndex is in radians and the table takes cycles, hence the division: an
                    // index of 2 moves the phase by at most 0.318 cycles.
                    fm = v.fmIndex * fmLevel * sine(static_cast<float>(modPhase)) / TwoPi;
                    fmLevel *= fmStep;
                    modPhase += dt * v.fmRatio;
                    if (modPhase >= 1.0) modPhase -= 1.0;
                }
                x = fm != 0.0f ? sine(static_cast<float>(phase) + fm) : sine.AtUnit(static_cast<float>(phase));
                break;
            }
            case VoiceDesc::Wave::Triangle:
                // Runs from 1 at phase 0 through 0 at 0.25 to -1 at 0.5 and back. It has corners
                // but no jumps, so it goes without PolyBlep.
                x = 4.0f * std::fabs(static_cast<float>(phase) - 0.5f) - 1.0f;
                break;
            case VoiceDesc::Wave::Saw:
                // The jump from 1 to -1 is drawn toward 0 from both sides: just before the wrap 1
                // - 1, and at phase 0, -1 - (-1).
                x = 2.0f * static_cast<float>(phase) - 1.0f - PolyBlep(static_cast<float>(phase), dt);
                break;
            case VoiceDesc::Wave::Square: {
                const float p = static_cast<float>(phase);
                // The rising edge sits at phase 0, so the phase itself gives its correction.
                x = (p < v.duty ? 1.0f : -1.0f) + PolyBlep(p, dt);
                // Shifts the phase so that the falling edge lands on the wrap PolyBlep expects:
                // with a duty of 0.25, phase 0.25 becomes 1 and wraps to 0. The correction is
                // subtracted because this edge goes down.
                float q = p + 1.0f - v.duty;
                q -= std::floor(q);
                x -= PolyBlep(q, dt);
                break;
            }
            case VoiceDesc::Wave::Noise:
                x = noise.White();
                break;
            case VoiceDesc::Wave::Pink:
                x = noise.Pink();
                break;
            case VoiceDesc::Wave::Brown:
                x = noise.Brown();
                break;
            case VoiceDesc::Wave::Pluck: {
                const std::size_t next = stringPos + 1 == string.size() ? 0 : stringPos + 1;
                x = string[stringPos];
                // Averaging neighbours wears away the high partials first, and the factor below 1
                // makes what remains die out too, as on a real string.
                string[stringPos] = 0.5f * (x + string[next]) * 0.998f;
                stringPos = next;
                break;
            }
            }
            phase += dt;
            // floor, not a plain subtraction of 1, also copes with a pitch so high that one step
            // covers more than a cycle.
            if (phase >= 1.0) phase -= std::floor(phase);

            // Drive comes before the filter, so the filter also shapes the harmonics that
            // saturation adds. The envelope comes after both, so the tone does not grow cleaner as
            // the voice fades.
            if (v.drive > 0.0f) x = SoftClip(x * (1.0f + v.drive)) * driveNorm;
            if (filtered) x = filter(x);
            float amp = level * v.gain * velocity;
            // Tremolo only takes level away: the factor moves between 1 and 1 - tremoloDepth.
            if (v.tremoloDepth > 0.0f) amp *= 1.0f - v.tremoloDepth * (0.5f + 0.5f * sine(v.tremoloRate * t));
            *out++ = x * amp;
        }
    }

private:
    // Not owned: the description must outlive this generator and all its copies. For streamed
    // loops, LoopStream::Program keeps it alive.
    const VoiceDesc* voice;
    float velocity;
    Noise noise;
    Biquad filter;
    std::size_t gateN = 0, releaseN = 1, total = 0, attackN = 1, holdEnd = 0, i = 0;
    float baseHz = 440.0f, decayStep = 0.0f, fmStep = 1.0f, driveNorm = 1.0f, sr = 44100.0f, invSr = 1.0f / 44100.0f;
    bool filtered = false, sweeping = false, bending = false;
    std::vector<float> string;
    std::size_t stringPos = 0;
    // Double, because they are summed once per sample: one minute at 44100 Hz is over 2.6 million
    // additions, and float rounding would pull the pitch off.
    double phase = 0.0, modPhase = 0.0;
    float level = 0.0f, decayLevel = 1.0f, fmLevel = 1.0f, releaseFrom = 0.0f, hz = 440.0f;
};

// The pitch ratio is taken from the voice itself, so a caller that wants another pitch passes a
// changed copy, as the scattered voices in RenderLayer do.
std::vector<float> RenderVoice(const VoiceDesc& voice, float noteHz, float velocity, float gate, std::uint32_t seed,
                               int sampleRate) {
    VoiceGen gen(voice, voice.ratio, noteHz, velocity, gate, seed, sampleRate);
    std::vector<float> out(gen.Total());
    gen.Render(out.data(), out.size());
    return out;
}

// Equal-power pan gains, scaled so the centre is unity on both sides.
std::pair<float, float> PanGains(float pan) {
    // The angle goes from 0 at the left to a quarter turn at the right. The centre gives 1 on both
    // sides, and hard left gives about 1.414 and 0, so the squares add up to 2 everywhere.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    return {std::cos(angle) * std::numbers::sqrt2_v<float>, std::sin(angle) * std::numbers::sqrt2_v<float>};
}

// A stereo buffer that a loop writes into circularly and a one-shot grows as needed.
class StereoBuffer {
public:
    // `loopFrames` of 0 selects the growing one-shot buffer; otherwise the size is fixed and
    // writes go round.
    StereoBuffer(std::size_t loopFrames) : wrap(loopFrames), samples(loopFrames * 2) {}

    void AddMono(const std::vector<float>& mono, std::size_t start, float gain, float pan) {
        const auto [left, right] = PanGains(pan);
        if (wrap == 0 && start + mono.size() > Frames()) samples.resize((start + mono.size()) * 2);
        // In a loop of 100 frames, 20 samples from frame 90 fill 90 to 99 and then 0 to 9. A sound
        // longer than the loop goes round more than once and adds to itself.
        std::size_t frame = wrap ? start % wrap : start;
        for (float s : mono) {
            samples[frame * 2] += s * gain * left;
            samples[frame * 2 + 1] += s * gain * right;
            // With a `wrap` of 0 this never matches, as `frame` has just been raised, so one loop
            // serves both kinds of buffer.
            if (++frame == wrap) frame = 0;
        }
    }
    void AddStereo(const std::vector<float>& stereo, std::size_t start, float gain, float pan) {
        // These gains multiply the panning already in the samples: the track's pan acts on top of
        // each voice's own.
        const auto [left, right] = PanGains(pan);
        const std::size_t count = stereo.size() / 2;
        if (wrap == 0 && start + count > Frames()) samples.resize((start + count) * 2);
        std::size_t frame = wrap ? start % wrap : start;
        for (std::size_t i = 0; i < count; ++i) {
            samples[frame * 2] += stereo[i * 2] * gain * left;
            samples[frame * 2 + 1] += stereo[i * 2 + 1] * gain * right;
            if (++frame == wrap) frame = 0;
        }
    }
    std::size_t Frames() const { return samples.size() / 2; }
    std::vector<float>& Samples() { return samples; }

private:
    std::size_t wrap;
    std::vector<float> samples;
};

// Renders an instrument's note once per distinct pitch, velocity and length: written music
// repeats itself, and this keeps start-up synthesis short.
class NoteCache {
public:
    NoteCache(const SoundBank& bankRef, std::uint32_t seedBase) : bank(bankRef), seed(seedBase) {}

    const std::vector<float>& Note(int instrument, const NoteDesc& note, float beatSeconds) {
        const float gate = note.lengthBeats * beatSeconds;
        // The key is cut to hundredths of a Hz and of velocity and to whole milliseconds. Notes
        // closer than that share the samples of whichever came first: 440.001 and 440.004 Hz both
        // give 44000.
        const auto key = std::make_tuple(instrument, static_cast<int>(note.pitchHz * 100.0f),
                                         static_cast<int>(note.velocity * 100.0f), static_cast<int>(gate * 1000.0f));
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        const Instrument& patch = bank.instruments[static_cast<std::size_t>(instrument)];
        // A note is rendered at its full length, even past the end of the loop; it wraps only when
        // AddStereo places it.
        StereoBuffer buffer(0);
        const float sr = static_cast<float>(bank.sampleRate);
        for (std::size_t v = 0; v < patch.voices.size(); ++v) {
            const VoiceDesc& voice = patch.voices[v];
            // The seed leaves out the note, so the result does not depend on which note was
            // rendered first. LoopStream::Open has the same formula.
            const std::uint32_t voiceSeed = voice.seed ? voice.seed : Hash(patch.name, seed + static_cast<std::uint32_t>(v));
            const auto mono = RenderVoice(voice, note.pitchHz, note.velocity, GateSeconds(voice, gate), voiceSeed, bank.sampleRate);
            buffer.AddMono(mono, static_cast<std::size_t>(voice.delay * sr), 1.0f, voice.pan);
        }
        // Elements of a std::map do not move, so the returned reference stays valid while later
        // notes are added.
        return cache.emplace(key, std::move(buffer.Samples())).first->second;
    }

private:
    const SoundBank& bank;
    std::uint32_t seed;
    std::map<std::tuple<int, int, int, int>, std::vector<float>> cache;
};

void ApplyEcho(std::vector<float>& samples, const EchoDesc& echo, int sampleRate, bool loop) {
    if (echo.mix <= 0.0f || echo.seconds <= 0.0f) return;
    const std::size_t frames = samples.size() / 2;
    const auto delay = static_cast<std::size_t>(echo.seconds * static_cast<float>(sampleRate));
    // The delay must be shorter than the buffer: a loop reads at i + n - delay, and a longer delay
    // would not fit in one turn. Such an echo is left out altogether.
    if (delay == 0 || delay >= frames) return;
    if (!loop) {
        // Room for the tail to die away to -60 dB.
        const float repeats = echo.feedback > 0.0f ? Minus60dB / -std::log(echo.feedback) : 1.0f;
        samples.resize((frames + static_cast<std::size_t>(repeats * static_cast<float>(delay))) * 2);
    }
    const std::size_t n = samples.size() / 2;
    // Copied after the resize, so the silent room for the tail is part of it and both buffers have
    // the same length.
    const std::vector<float> dry = samples;
    std::vector<float> wet(n * 2, 0.0f);
    // A ping-pong line: each repeat crosses to the other side. A loop runs twice around so the
    // echoes of its end land on its start.
    const int passes = loop ? 2 : 1;
    // In the first pass the opening frames of a loop read a `wet` end that is still silent; the
    // second pass reads it filled. A one-shot only looks back at frames already done, so one pass
    // is enough.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t from;
            if (i >= delay) from = i - delay;
            else if (loop) from = i + n - delay;
            else continue;
            // The input is folded to mono and enters on the left only. The first repeat is
            // therefore heard on the left, the second on the right at `feedback` of its level, and
            // so on.
            const float in = 0.5f * (dry[from * 2] + dry[from * 2 + 1]);
            wet[i * 2] = in + wet[from * 2 + 1] * echo.feedback;
            wet[i * 2 + 1] = wet[from * 2] * echo.feedback;
        }
    }
    for (std::size_t i = 0; i < n * 2; ++i) samples[i] = dry[i] + wet[i] * echo.mix;
}

// Returns interleaved stereo at the layer's own gain, not yet scaled to the event's peak. A
// `loopFrames` of 0 means a one-shot, whose length comes from its voices, notes and echo tail.
std::vector<float> RenderLayer(const SoundBank& bank, const EventDesc& event, const LayerDesc& layer, std::size_t loopFrames,
                               std::uint32_t seed) {
    const float sr = static_cast<float>(bank.sampleRate);
    const float loopSeconds = event.LoopSeconds();
    StereoBuffer buffer(loopFrames);
    for (std::size_t v = 0; v < layer.voices.size(); ++v) {
        const VoiceDesc& voice = layer.voices[v];
        const std::uint32_t voiceSeed = voice.seed ? voice.seed : Hash(event.name, seed + 977u * static_cast<std::uint32_t>(v + 1));
        // A copy, because the bank is const and loop shaping below changes the envelope.
        VoiceDesc shaped = voice;
        float gate = GateSeconds(voice, -1.0f);
        if (voice.loopSpan && loopFrames > 0) {
            // The release overlaps the attack: a crossfade across the loop point.
            gate = loopSeconds;
            shaped.release = voice.attack;
            shaped.sustain = std::max(voice.sustain, 1e-4f);
        }
        if (voice.scatterCount > 0) {
            // Each copy draws five numbers in a fixed order: time, pitch, gain, pan and noise
            // seed. LoopStream::Open draws in the same order, and changing it in one place would
            // scatter the streamed loop differently.
            Noise scatter(voiceSeed ^ 0x5bd1e995u);
            const float span = loopFrames > 0 ? loopSeconds : std::max(event.seconds, 0.001f);
            for (int k = 0; k < voice.scatterCount; ++k) {
                const float at = voice.delay + scatter.Unit() * span;
                // Spread evenly in octaves: a pitchSpread of 1 gives ratios between 0.5 and 2.
                const float pitch = std::pow(2.0f, (scatter.Unit() * 2.0f - 1.0f) * voice.pitchSpread);
                const float gain = 1.0f - scatter.Unit() * voice.gainSpread;
                const float pan = std::clamp(voice.pan + (scatter.Unit() * 2.0f - 1.0f) * voice.panSpread, -1.0f, 1.0f);
                VoiceDesc copy = shaped;
                copy.ratio *= pitch;
                const auto mono = RenderVoice(copy, 0.0f, 1.0f, gate, scatter.NextBits(), bank.sampleRate);
                buffer.AddMono(mono, static_cast<std::size_t>(at * sr), gain, pan);
            }
        } else {
            const auto mono = RenderVoice(shaped, 0.0f, 1.0f, gate, voiceSeed, bank.sampleRate);
            buffer.AddMono(mono, static_cast<std::size_t>(voice.delay * sr), 1.0f, voice.pan);
        }
    }
    NoteCache notes(bank, seed);
    const float beatSeconds = event.BeatSeconds();
    const float totalBeats = loopFrames > 0 ? loopSeconds / beatSeconds : 0.0f;
    for (const TrackDesc& track : layer.tracks) {
        // Rounding absorbs float error in the beat count. A loop of 16 beats plays a track of 4
        // beats 4 times; a track of 6 beats plays 3 times, and its last 2 beats wrap onto the
        // start. The track length must be above 0.
        const int repeats =
            loopFrames > 0 ? std::max(1, static_cast<int>(std::lround(totalBeats / track.lengthBeats))) : 1;
        for (int r = 0; r < repeats; ++r) {
            for (const NoteDesc& note : track.notes) {
                const float beat = note.beat + static_cast<float>(r) * track.lengthBeats;
                // Computed from the beat number each time, never by adding up steps, so rounding
                // errors do not pile up. At 120 beats per minute and 44100 Hz, beat 3 starts at
                // frame 66150.
                const auto start = static_cast<std::size_t>(std::lround(beat * beatSeconds * sr));
                buffer.AddStereo(notes.Note(track.instrument, note, beatSeconds), start, track.gain, track.pan);
            }
        }
    }
    std::vector<float> samples = std::move(buffer.Samples());
    // Gain goes on before the echo, as in LoopStream::RenderBlock.
    for (float& s : samples) s *= layer.gain;
    ApplyEcho(samples, layer.echo, bank.sampleRate, loopFrames > 0);
    return samples;
}

// The curve is linear between its points and flat outside them, so its maximum is at one of the
// points and no values in between need checking.
float MaxCurveGain(const RenderedLayer& layer) {
    if (layer.parameter < 0 || layer.curve.empty()) return 1.0f;
    float gain = 0.0f;
    for (const Breakpoint& p : layer.curve) gain = std::max(gain, p.value);
    return gain;
}

} // namespace

float RenderedLayer::GainAt(std::span<const float> parameterValues) const {
    if (parameter < 0) return 1.0f;
    // A parameter that the caller gave no value for counts as 0.
    const float value = static_cast<std::size_t>(parameter) < parameterValues.size() ? parameterValues[static_cast<std::size_t>(parameter)] : 0.0f;
    return EvaluateCurve(curve, value, 1.0f);
}

std::vector<float> RenderedSound::Mix(std::span<const float> parameterValues) const {
    std::vector<float> out(frames * 2, 0.0f);
    for (const RenderedLayer& layer : layers) {
        const float gain = layer.GainAt(parameterValues);
        if (gain <= 0.0f) continue;
        for (std::size_t i = 0; i < out.size() && i < layer.samples.size(); ++i) out[i] += layer.samples[i] * gain;
    }
    return out;
}

// Keeps the layers apart but gives them all the same length and the same scale, so they can be
// played from one shared position at any gains.
RenderedSound Synthesize(const SoundBank& bank, const EventDesc& event) {
    const FlushDenormals flush;
    RenderedSound sound;
    sound.sampleRate = bank.sampleRate;
    sound.loop = event.loop;
    const std::size_t loopFrames =
        event.loop ? static_cast<std::size_t>(std::lround(event.LoopSeconds() * static_cast<float>(bank.sampleRate))) : 0;
    // Name and layer number decide all derived seeds, so an event sounds the same on every run and
    // in LoopStream.
    const std::uint32_t seed = Hash(event.name, 17u);
    for (std::size_t l = 0; l < event.layers.size(); ++l) {
        const LayerDesc& desc = event.layers[l];
        RenderedLayer layer;
        layer.parameter = desc.parameter;
        layer.curve = desc.curve;
        layer.samples = RenderLayer(bank, event, desc, loopFrames, seed + 7919u * static_cast<std::uint32_t>(l));
        sound.layers.push_back(std::move(layer));
    }
    // All layers share one length: the loop, or the longest one-shot layer.
    std::size_t frames = loopFrames;
    if (!event.loop) {
        // `seconds` is a minimum here: longer layers extend the sound, and shorter ones are padded
        // with silence below.
        frames = static_cast<std::size_t>(event.seconds * static_cast<float>(bank.sampleRate));
        for (const RenderedLayer& layer : sound.layers) frames = std::max(frames, layer.samples.size() / 2);
    }
    for (RenderedLayer& layer : sound.layers) layer.samples.resize(frames * 2, 0.0f);
    sound.frames = frames;

    // The loudest any mix can be: every layer at its highest gain, magnitudes added.
    float bound = 0.0f;
    // A lone layer is measured at gain 1, whatever its curve says; LoopStream::Open treats a
    // single layer the same way.
    if (sound.layers.size() == 1) {
        for (float s : sound.layers[0].samples) bound = std::max(bound, std::fabs(s));
    } else {
        std::vector<float> sum(frames * 2, 0.0f);
        for (const RenderedLayer& layer : sound.layers) {
            const float gain = MaxCurveGain(layer);
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += std::fabs(layer.samples[i]) * gain;
        }
        for (float s : sum) bound = std::max(bound, s);
    }
    // Decibels to amplitude: a peakDb of -6 gives about 0.501.
    const float target = std::pow(10.0f, event.peakDb / 20.0f);
    // One factor for all layers keeps their balance. An event that is silent throughout gets 0,
    // which avoids a division by zero.
    const float scale = bound > 0.0f ? target / bound : 0.0f;
    // One-shots also fade over their first and last milliseconds: no edge can click.
    const std::size_t fadeIn = event.loop ? 0 : std::min<std::size_t>(frames, static_cast<std::size_t>(bank.sampleRate / 500));
    // At 44100 Hz the fades last 88 and 220 frames, or the whole sound if it is shorter. Loops
    // have none, as a fade would be heard as a gap on each pass.
    const std::size_t fadeOut = event.loop ? 0 : std::min<std::size_t>(frames, static_cast<std::size_t>(bank.sampleRate / 200));
    for (RenderedLayer& layer : sound.layers) {
        for (float& s : layer.samples) s *= scale;
        for (std::size_t f = 0; f < fadeIn; ++f) {
            const float g = static_cast<float>(f) / static_cast<float>(fadeIn);
            layer.samples[f * 2] *= g;
            layer.samples[f * 2 + 1] *= g;
        }
        for (std::size_t k = 0; k < fadeOut; ++k) {
            const std::size_t f = frames - 1 - k;
            // The last frame gets k = 0 and is fully silent; the level rises going backwards from
            // there.
            const float g = static_cast<float>(k) / static_cast<float>(fadeOut);
            layer.samples[f * 2] *= g;
            layer.samples[f * 2 + 1] *= g;
        }
    }
    return sound;
}

// LoopStream --------------------------------------------------------------------------------

namespace {

// One voice of the loop at its place: a free voice, a scattered copy, or a voice of a note.
struct StreamSource {
    // Points into the bank or into Program::shaped, both of which Program keeps alive.
    const VoiceDesc* voice = nullptr;
    // The complete pitch ratio: the voice's own, times the random pitch of a scattered copy.
    float ratio = 1.0f;
    float noteHz = 0.0f;
    float velocity = 1.0f;
    float gate = 0.0f;
    std::uint32_t seed = 0;
    std::size_t start = 0; // frame within the loop
    std::size_t length = 0;
    // Gain and all panning in one factor per side, so mixing a voice takes one multiplication for
    // each.
    float left = 0.0f, right = 0.0f;
};

struct StreamLayer {
    std::vector<StreamSource> sources; // by start
    float gain = 1.0f;
    EchoDesc echo;
    std::size_t echoDelay = 0; // frames; 0 without an echo
    // The highest gain the layer's curve can reach, used only to find the loop's scale.
    float maxGain = 1.0f;
};

struct Sounding {
    VoiceGen gen;
    float left, right;
    // Nonzero only in the first block of a voice; RenderBlock then resets it to 0.
    std::size_t offset; // into the block where it begins (a voice that starts inside it)
};

struct LayerState {
    std::vector<Sounding> sounding;
    std::size_t next = 0; // the first source not started in this pass of the loop
    // Rings read and written at `echoAt`: each slot holds what was stored echoDelay frames before,
    // so no samples have to be moved.
    std::vector<float> echoIn, echoLeft, echoRight; // the last echoDelay frames
    std::size_t echoAt = 0;
};

} // namespace

// Filled by Open and only read afterwards, so copies of a stream share one Program while each has
// its own State.
struct LoopStream::Program {
    // Held because sources point at voices inside the bank.
    std::shared_ptr<const SoundBank> bank;
    // A deque, because emplace_back leaves existing elements where they are. In a vector, growth
    // would move them and leave the pointers in the sources dangling.
    std::deque<VoiceDesc> shaped; // free voices as a loop plays them; sources point here
    std::vector<StreamLayer> layers;
    std::size_t frames = 0;
    int sampleRate = 44100;
};

struct LoopStream::State {
    std::vector<LayerState> layers;
    std::size_t position = 0;
    // Stays 1 while Open measures the loop.
    float scale = 1.0f;
    std::vector<float> mono;
};

LoopStream::LoopStream() = default;
LoopStream::~LoopStream() = default;
// The copy continues from the same place with the same sounding voices and echo, and then runs
// independently of the original.
LoopStream::LoopStream(const LoopStream& other) : program(other.program), state(std::make_unique<State>(*other.state)) {}

std::size_t LoopStream::LoopFrames() const { return program->frames; }
std::size_t LoopStream::LayerCount() const { return program->layers.size(); }

// Returns null for a missing bank, an index out of range, a one-shot or a loop of no length. The
// work happens in order: place every voice, rebuild what is already sounding at the start, run the
// echo in, then play one turn to find the scale.
std::shared_ptr<const LoopStream> LoopStream::Open(std::shared_ptr<const SoundBank> bankPtr, int eventIndex) {
    if (!bankPtr || eventIndex < 0 || static_cast<std::size_t>(eventIndex) >= bankPtr->events.size()) return nullptr;
    const SoundBank& bank = *bankPtr;
    const EventDesc& event = bank.events[static_cast<std::size_t>(eventIndex)];
    if (!event.loop) return nullptr;
    const FlushDenormals flush;
    auto program = std::make_shared<Program>();
    program->bank = bankPtr;
    program->sampleRate = bank.sampleRate;
    const float sr = static_cast<float>(bank.sampleRate);
    const float loopSeconds = event.LoopSeconds();
    const std::size_t n = static_cast<std::size_t>(std::lround(loopSeconds * sr));
    program->frames = n;
    if (n == 0) return nullptr;
    const std::uint32_t eventSeed = Hash(event.name, 17u);
    // The same places, seeds and gains as RenderLayer gives every voice.
    for (std::size_t l = 0; l < event.layers.size(); ++l) {
        const LayerDesc& desc = event.layers[l];
        const std::uint32_t seed = eventSeed + 7919u * static_cast<std::uint32_t>(l);
        StreamLayer layer;
        layer.gain = desc.gain;
        layer.echo = desc.echo;
        if (desc.echo.mix > 0.0f && desc.echo.seconds > 0.0f) {
            const auto delay = static_cast<std::size_t>(desc.echo.seconds * sr);
            // The same limits as in ApplyEcho; outside them echoDelay stays 0 and the layer plays
            // without echo.
            if (delay > 0 && delay < n) layer.echoDelay = delay;
        }
        float maxGain = 0.0f;
        for (const Breakpoint& p : desc.curve) maxGain = std::max(maxGain, p.value);
        layer.maxGain = desc.parameter < 0 || desc.curve.empty() ? 1.0f : maxGain;
        // Stores the address of `voice`, so callers may pass only voices from program->shaped or
        // from the bank, never a local copy.
        auto add = [&](const VoiceDesc& voice, float ratio, float noteHz, float velocity, float gate, std::uint32_t voiceSeed,
                       std::size_t start, float gain, float leftGain, float rightGain) {
            StreamSource source;
            source.voice = &voice;
            source.ratio = ratio;
            source.noteHz = noteHz;
            source.velocity = velocity;
            source.gate = gate;
            source.seed = voiceSeed;
            // A place beyond the loop's end wraps to its start, as StereoBuffer does with a whole
            // render.
            source.start = start % n;
            source.length = VoiceGen::Length(voice, gate, bank.sampleRate);
            source.left = gain * leftGain;
            source.right = gain * rightGain;
            layer.sources.push_back(source);
        };
        for (std::size_t v = 0; v < desc.voices.size(); ++v) {
            const VoiceDesc& voice = desc.voices[v];
            const std::uint32_t voiceSeed = voice.seed ? voice.seed : Hash(event.name, seed + 977u * static_cast<std::uint32_t>(v + 1));
            VoiceDesc& shaped = program->shaped.emplace_back(voice);
            float gate = GateSeconds(voice, -1.0f);
            if (voice.loopSpan) {
                gate = loopSeconds;
                shaped.release = voice.attack;
                shaped.sustain = std::max(voice.sustain, 1e-4f);
            }
            if (voice.scatterCount > 0) {
                Noise scatter(voiceSeed ^ 0x5bd1e995u);
                for (int k = 0; k < voice.scatterCount; ++k) {
                    const float at = voice.delay + scatter.Unit() * loopSeconds;
                    const float pitch = std::pow(2.0f, (scatter.Unit() * 2.0f - 1.0f) * voice.pitchSpread);
                    const float gain = 1.0f - scatter.Unit() * voice.gainSpread;
                    const float pan = std::clamp(voice.pan + (scatter.Unit() * 2.0f - 1.0f) * voice.panSpread, -1.0f, 1.0f);
                    const auto [left, right] = PanGains(pan);
                    // All scattered copies share one shaped voice, and their differing pitch
                    // travels in the ratio.
                    add(shaped, shaped.ratio * pitch, 0.0f, 1.0f, gate, scatter.NextBits(), static_cast<std::size_t>(at * sr), gain,
                        left, right);
                }
            } else {
                const auto [left, right] = PanGains(voice.pan);
                add(shaped, shaped.ratio, 0.0f, 1.0f, gate, voiceSeed, static_cast<std::size_t>(voice.delay * sr), 1.0f, left, right);
            }
        }
        const float beatSeconds = event.BeatSeconds();
        const float totalBeats = loopSeconds / beatSeconds;
        for (const TrackDesc& track : desc.tracks) {
            const Instrument& patch = bank.instruments[static_cast<std::size_t>(track.instrument)];
            const auto [trackLeft, trackRight] = PanGains(track.pan);
            const int repeats = std::max(1, static_cast<int>(std::lround(totalBeats / track.lengthBeats)));
            for (int r = 0; r < repeats; ++r) {
                for (const NoteDesc& note : track.notes) {
                    const float beat = note.beat + static_cast<float>(r) * track.lengthBeats;
                    const auto start = static_cast<std::size_t>(std::lround(beat * beatSeconds * sr));
                    const float noteGate = note.lengthBeats * beatSeconds;
                    // Every voice of every note becomes a source of its own and is computed when
                    // it plays, so there is no counterpart to NoteCache here.
                    for (std::size_t v = 0; v < patch.voices.size(); ++v) {
                        const VoiceDesc& voice = patch.voices[v];
                        const std::uint32_t voiceSeed = voice.seed ? voice.seed : Hash(patch.name, seed + static_cast<std::uint32_t>(v));
                        const auto [left, right] = PanGains(voice.pan);
                        add(voice, voice.ratio, note.pitchHz, note.velocity, GateSeconds(voice, noteGate), voiceSeed,
                            start + static_cast<std::size_t>(voice.delay * sr), track.gain, left * trackLeft, right * trackRight);
                    }
                }
            }
        }
        // RenderBlock walks the sources in order of start, and lower_bound below needs that order
        // too. The stable sort keeps voices with equal starts in a fixed order.
        std::stable_sort(layer.sources.begin(), layer.sources.end(),
                         [](const StreamSource& a, const StreamSource& b) { return a.start < b.start; });
        program->layers.push_back(std::move(layer));
    }

    std::shared_ptr<LoopStream> stream(new LoopStream());
    stream->program = program;
    stream->state = std::make_unique<State>();
    State& state = *stream->state;
    state.layers.resize(program->layers.size());
    // The echo of the loop's end lands on its start: the line runs in from far enough before
    // the start that what is left of a colder start is below float resolution.
    std::size_t runIn = 0;
    for (const StreamLayer& layer : program->layers) {
        if (layer.echoDelay == 0) continue;
        // The number of repeats until the echo has fallen to 1e-7: a feedback of 0.5 takes 23.3,
        // rounded up to 24, plus one more, so 25 delays of run-in. The longest run-in of any layer
        // counts for all.
        const float repeats = layer.echo.feedback > 0.0f ? std::log(1e-7f) / std::log(layer.echo.feedback) : 1.0f;
        runIn = std::max(runIn, static_cast<std::size_t>((std::ceil(repeats) + 1.0f) * static_cast<float>(layer.echoDelay)));
    }
    // Chosen so that the run-in ends exactly on frame 0. With n = 1000 and a run-in of 2300, it
    // starts at 700 and reaches 3000, three whole turns. The outer remainder turns n into 0 when
    // the run-in is a whole number of turns or absent.
    const std::size_t from = (n - runIn % n) % n;
    // What sounds at `from`: voices begun earlier in this pass or in passes before, which ring on.
    for (std::size_t l = 0; l < program->layers.size(); ++l) {
        const StreamLayer& layer = program->layers[l];
        LayerState& ls = state.layers[l];
        if (layer.echoDelay > 0) {
            ls.echoIn.assign(layer.echoDelay, 0.0f);
            ls.echoLeft.assign(layer.echoDelay, 0.0f);
            ls.echoRight.assign(layer.echoDelay, 0.0f);
        }
        // Sources from `from` onward are left for RenderBlock to start; the loop below takes care
        // of those already under way.
        ls.next = static_cast<std::size_t>(
            std::lower_bound(layer.sources.begin(), layer.sources.end(), from,
                             [](const StreamSource& s, std::size_t at) { return s.start < at; }) -
            layer.sources.begin());
        for (const StreamSource& source : layer.sources) {
            // Begun `ago` frames before `from`: in this pass, or one or more loops earlier.
            for (std::size_t ago = source.start < from ? from - source.start : from + n - source.start; ago < source.length; ago += n) {
                Sounding sounding{VoiceGen(*source.voice, source.ratio, source.noteHz, source.velocity, source.gate, source.seed,
                                           bank.sampleRate),
                                  source.left, source.right, 0};
                sounding.gen.Skip(ago);
                ls.sounding.push_back(std::move(sounding));
            }
        }
    }
    state.position = from;
    std::vector<std::vector<float>> scratch(program->layers.size(), std::vector<float>(4096 * 2));
    std::vector<float*> pointers;
    for (auto& buffer : scratch) pointers.push_back(buffer.data());
    state.scale = 1.0f;
    if (runIn > 0) {
        // The output is discarded; only the state it leaves behind is wanted, above all the filled
        // echo lines.
        for (std::size_t left = runIn; left > 0;) {
            const std::size_t count = std::min<std::size_t>(left, 4096);
            stream->Render(count, pointers.data());
            left -= count;
        }
    }
    // Once round the loop, on a copy, for the loudest moment of any mix.
    LoopStream probe(*stream);
    // The copy does the measuring, so `stream` itself stays at the start of the loop.
    float bound = 0.0f;
    for (std::size_t done = 0; done < n;) {
        const std::size_t count = std::min<std::size_t>(n - done, 4096);
        probe.Render(count, pointers.data());
        for (std::size_t i = 0; i < count * 2; ++i) {
            float sum = 0.0f;
            for (std::size_t l = 0; l < scratch.size(); ++l)
                sum += std::fabs(scratch[l][i]) * (scratch.size() == 1 ? 1.0f : program->layers[l].maxGain);
            bound = std::max(bound, sum);
        }
        done += count;
    }
    const float target = std::pow(10.0f, event.peakDb / 20.0f);
    // Set last, after run-in and measurement at scale 1. The copy has gone, and the stream's
    // voices and echo lines hold unscaled values, so nothing in the state needs adjusting.
    state.scale = bound > 0.0f ? target / bound : 0.0f;
    return stream;
}

// Writes the next `frames` stereo frames of each layer, so each buffer needs room for frames * 2
// floats. At most 16 layers are rendered. Layers are not mixed and curve gains are not applied;
// that is left to the caller.
void LoopStream::Render(std::size_t frames, float* const* layers) {
    const FlushDenormals flush; // the float rules the loop's scale was found under
    // A local copy of the pointers, since they advance with each block and the caller's array must
    // stay unchanged.
    float* at[16];
    const std::size_t count = std::min<std::size_t>(program->layers.size(), 16);
    for (std::size_t l = 0; l < count; ++l) at[l] = layers[l];
    while (frames > 0) {
        // A block never crosses the loop's end: the voices start again from the first.
        const std::size_t block = std::min(frames, program->frames - state->position);
        RenderBlock(block, at);
        for (std::size_t l = 0; l < count; ++l) at[l] += block * 2;
        frames -= block;
    }
}

// `frames` must not reach past the end of the loop; Render cuts its blocks to fit.
void LoopStream::RenderBlock(std::size_t frames, float* const* layers) {
    State& s = *state;
    const std::size_t begin = s.position;
    // Grows but never shrinks, so after the largest block this buffer needs no further allocation.
    if (s.mono.size() < frames) s.mono.resize(frames);
    for (std::size_t l = 0; l < program->layers.size() && l < 16; ++l) {
        const StreamLayer& layer = program->layers[l];
        LayerState& ls = s.layers[l];
        float* out = layers[l];
        std::fill(out, out + frames * 2, 0.0f);
        // Starts the voices that begin inside this block. The offset puts them on their exact
        // frame, so timing does not depend on the block size.
        while (ls.next < layer.sources.size() && layer.sources[ls.next].start < begin + frames) {
            const StreamSource& source = layer.sources[ls.next++];
            ls.sounding.push_back({VoiceGen(*source.voice, source.ratio, source.noteHz, source.velocity, source.gate, source.seed,
                                            program->sampleRate),
                                   source.left, source.right, source.start - begin});
        }
        for (std::size_t k = 0; k < ls.sounding.size();) {
            Sounding& voice = ls.sounding[k];
            // Stops at the end of the block or of the voice, whichever comes first.
            const std::size_t count = std::min(frames - voice.offset, voice.gen.Remaining());
            voice.gen.Render(s.mono.data(), count);
            float* into = out + voice.offset * 2;
            for (std::size_t i = 0; i < count; ++i) {
                into[i * 2] += s.mono[i] * voice.left;
                into[i * 2 + 1] += s.mono[i] * voice.right;
            }
            voice.offset = 0;
            if (voice.gen.Remaining() == 0) {
                // The last voice fills the gap and `k` stays put, so the moved voice is rendered
                // in this block as well.
                ls.sounding[k] = std::move(ls.sounding.back());
                ls.sounding.pop_back();
            } else {
                ++k;
            }
        }
        for (std::size_t i = 0; i < frames * 2; ++i) out[i] *= layer.gain;
        if (layer.echoDelay > 0) {
            // The ping-pong line of ApplyEcho, a frame at a time.
            const float feedback = layer.echo.feedback, mix = layer.echo.mix;
            for (std::size_t f = 0; f < frames; ++f) {
                const std::size_t slot = ls.echoAt;
                // The slot is read before it is overwritten below: it still holds the input and
                // both sides from echoDelay frames ago.
                const float wetLeft = ls.echoIn[slot] + ls.echoRight[slot] * feedback;
                const float wetRight = ls.echoLeft[slot] * feedback;
                ls.echoIn[slot] = 0.5f * (out[f * 2] + out[f * 2 + 1]);
                ls.echoLeft[slot] = wetLeft;
                ls.echoRight[slot] = wetRight;
                ls.echoAt = slot + 1 == layer.echoDelay ? 0 : slot + 1;
                out[f * 2] += wetLeft * mix;
                out[f * 2 + 1] += wetRight * mix;
            }
        }
        // Applied after the echo, so the echo lines never contain the scale and Open can change it
        // without a jump in what they hold.
        if (s.scale != 1.0f)
            for (std::size_t i = 0; i < frames * 2; ++i) out[i] *= s.scale;
    }
    s.position += frames;
    if (s.position == program->frames) {
        s.position = 0;
        // Only the search for new voices starts again. Those still sounding carry on into the next
        // pass, which is how tails cross the loop point.
        for (LayerState& ls : s.layers) ls.next = 0;
    }
}

} // namespace engine
