#pragma once
// The sound bank: every event the game can play, described as synthesis data (oscillators, noise,
// envelopes, filters, and notes written on a step grid), never as recorded samples. Loaded once
// from a JSON text; the format is described in assets/Sounds/README.md.
//
// An event has one or more layers. A one-shot is usually one layer; a long-lived event (the
// background music) has several, each with a gain curve over one of the event's named
// parameters, so setting a parameter moves between mixes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A point of a piecewise-linear curve: time in seconds (or a parameter value) and a value.
struct Breakpoint {
    float at = 0.0f;
    float value = 0.0f;
};

// Linear interpolation through the points, held flat before the first and after the last.
float EvaluateCurve(const std::vector<Breakpoint>& curve, float at, float fallback);

struct FilterDesc {
    enum class Type { None, Lowpass, Highpass, Bandpass };
    Type type = Type::None;
    float cutoff = 1000.0f; // Hz
    float q = 0.707f;
    std::vector<Breakpoint> sweep; // cutoff in Hz over the voice's time, replaces `cutoff`
};

// One sound generator: an oscillator or noise source through an amplitude envelope and a filter.
struct VoiceDesc {
    enum class Wave { Sine, Triangle, Saw, Square, Noise, Pink, Brown, Pluck };
    Wave wave = Wave::Sine;
    float freq = 0.0f;             // fixed pitch in Hz; 0 follows the note that plays the voice
    float ratio = 1.0f;            // multiplies the pitch (partials of a bell, an octave up)
    float detune = 0.0f;           // cents
    std::vector<Breakpoint> pitch; // pitch multiplier over the voice's seconds (a drum's drop)
    // Envelope, seconds: a linear attack, a hold at full level, an exponential decay to the
    // sustain level (reaching -60 dB of the way in `decay` seconds), held while the gate is open,
    // then a linear release to silence.
    float attack = 0.002f;
    float hold = 0.0f;
    float decay = 0.2f;
    float sustain = 0.0f;
    float release = 0.02f;
    float length = -1.0f; // gate of a one-shot voice in seconds; negative: attack + hold + decay
    float gain = 1.0f;
    float pan = 0.0f;   // -1 left to 1 right
    float delay = 0.0f; // seconds after the event (or note) starts
    FilterDesc filter;
    float vibratoRate = 0.0f, vibratoDepth = 0.0f; // Hz, semitones
    float tremoloRate = 0.0f, tremoloDepth = 0.0f; // Hz, 0..1
    float fmRatio = 0.0f, fmIndex = 0.0f, fmDecay = 0.0f; // sine phase modulation, decay in s
    float duty = 0.5f;       // pulse width of the square
    float drive = 0.0f;      // soft saturation, 0 clean
    float brightness = 0.5f; // pluck: 0 dull to 1 bright
    std::uint32_t seed = 0;  // noise seed; 0 derives one from the event and voice position
    // In a loop: the gate lasts the whole loop and the release overlaps the attack at the
    // start, so a steady sound (rain) crosses the loop point without a seam.
    bool loopSpan = false;
    // Scattered copies (rain drops): `count` plays at random moments across the event (or
    // loop), each with a random pitch within +-`pitchSpread` octaves, gain down to 1 - `gainSpread`
    // and pan within +-`panSpread`.
    int scatterCount = 0;
    float pitchSpread = 0.0f, gainSpread = 0.0f, panSpread = 0.0f;
};

struct Instrument {
    std::string name;
    std::vector<VoiceDesc> voices;
};

// One note of a track, in beats from the start of the track's loop.
struct NoteDesc {
    float beat = 0.0f;
    float lengthBeats = 0.0f;
    float pitchHz = 0.0f; // 0 for unpitched hits ("x"): the voices use their own `freq`
    float velocity = 0.75f;
};

struct TrackDesc {
    int instrument = -1; // index into SoundBank::instruments
    float gain = 1.0f;
    float pan = 0.0f;
    float lengthBeats = 0.0f; // the written length; repeated to fill the event
    std::vector<NoteDesc> notes;
};

struct EchoDesc {
    float seconds = 0.0f;
    float feedback = 0.0f;
    float mix = 0.0f;
};

struct LayerDesc {
    std::string name;
    int parameter = -1;            // index into EventDesc::parameters; -1 plays at full gain
    std::vector<Breakpoint> curve; // gain by the parameter's value
    float gain = 1.0f;
    std::vector<VoiceDesc> voices; // free voices, each at its own delay
    std::vector<TrackDesc> tracks; // notes on the event's beat grid
    EchoDesc echo;
};

struct EventDesc {
    std::string name;
    bool loop = false;
    float peakDb = -6.0f; // loudest moment of the event after rendering, in dBFS
    float tempo = 120.0f; // beats per minute, for tracks
    int beatsPerBar = 4;
    int bars = 0;          // a loop's length in bars (when it has tracks)
    float seconds = 0.0f;  // a loop's length in seconds (without bars), or a one-shot's minimum
    std::vector<std::string> parameters;
    std::vector<LayerDesc> layers;

    float BeatSeconds() const { return 60.0f / tempo; }
    // The loop length in seconds (0 for a one-shot).
    float LoopSeconds() const;
    int FindParameter(std::string_view parameterName) const;
};

struct SoundBank {
    int sampleRate = 44100;
    std::vector<Instrument> instruments;
    std::vector<EventDesc> events;

    const EventDesc* Find(std::string_view eventName) const;
    int IndexOf(std::string_view eventName) const;

};

struct SoundBankParse {
    std::optional<SoundBank> bank;
    std::string error; // "<file>: event \"Fight/Gong\": ..." when `bank` is empty
};
// `sourceName` names the file in error messages.
SoundBankParse ParseSoundBank(std::string_view jsonText, std::string_view sourceName);

// 440 Hz for "A4"; sharps (#) and flats (b); octave -1 to 9. Nothing for anything else.
std::optional<float> NoteFrequency(std::string_view noteName);

} // namespace engine
