/*
 * Turns JSON text into a SoundBank, and answers the lookups and curve and pitch calculations that
 * go with it. ParseSoundBank reads the instruments first and then the events, descending from
 * event to layer to voices and tracks through helpers that each check one kind of object and
 * return it filled in. A helper that meets bad data throws BankError, and the callers on the way
 * up put the position in front, so the final message leads from the source name to the faulty
 * value. One bad value rejects the whole bank. Values left out take the defaults written at the
 * point where they are read.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown while parsing; the message says what is wrong, the parser adds where.
struct BankError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Makes a misspelled key an error instead of a silently used default. It also establishes that the
// value is an object, which the callers rely on for the lookups that follow. A new key must be
// added to the list at the call as well as being read.
void RejectUnknownKeys(const json& object, std::initializer_list<std::string_view> known) {
    if (!object.is_object()) throw BankError("expected an object");
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw BankError("unknown key \"" + key + "\"");
    }
}

// A JSON number as a float, refused when no float can hold it (no conversion is attempted).
float FloatOf(const json& value, const std::string& what) {
    float out = 0.0f;
    const json none;
    JsonFields fields(none, "");
    if (!value.is_number() || !fields.ReadElement(what, value, out))
        throw BankError("\"" + what + "\" must be a number");
    return out;
}

// The limits are inclusive and apply only to a value that is present; the fallback is returned
// unchecked. That lets a caller pass a fallback outside its own range when it already knows the
// key exists, as EchoOf does for "beats".
float Number(const json& object, const char* key, float fallback, float minimum, float maximum) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) throw BankError(std::string("\"") + key + "\" must be a number");
    const float value = FloatOf(*it, key);
    // The finite test is needed for NaN, which would pass both range comparisons.
    if (!std::isfinite(value) || value < minimum || value > maximum) {
        std::ostringstream out;
        out << "\"" << key << "\" is " << value << ", outside " << minimum << " to " << maximum;
        throw BankError(out.str());
    }
    return value;
}

// Guarantees at least one point and positions that never decrease, which EvaluateCurve depends on.
// The range of the y values differs by use, so each caller checks that itself.
std::vector<Breakpoint> Curve(const json& value, const char* what) {
    if (!value.is_array() || value.empty()) throw BankError(std::string("\"") + what + "\" must be a list of [x, y] pairs");
    std::vector<Breakpoint> points;
    for (const json& point : value) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            throw BankError(std::string("\"") + what + "\" must be a list of [x, y] pairs");
        const Breakpoint p{FloatOf(point[0], what), FloatOf(point[1], what)};
        // Equal positions are allowed and make a jump: [1, 1] followed by [1, 0] drops from 1 to 0
        // at position 1.
        if (!points.empty() && p.at < points.back().at)
            throw BankError(std::string("\"") + what + "\" must be in rising order");
        points.push_back(p);
    }
    return points;
}

float Pitch(const json& value) {
    if (value.is_number()) {
        const float hz = FloatOf(value, "freq");
        // Zero is refused because a `freq` of 0 already means that the voice follows the note;
        // leaving the key out is the way to ask for that.
        if (hz <= 0.0f || hz > 20000.0f) throw BankError("\"freq\" must be between 0 and 20000 Hz");
        return hz;
    }
    if (value.is_string()) {
        if (auto hz = NoteFrequency(value.get<std::string>())) return *hz;
        throw BankError("\"" + value.get<std::string>() + "\" is not a note name");
    }
    throw BankError("\"freq\" must be a number or a note name");
}

VoiceDesc::Wave WaveOf(const std::string& name) {
    using W = VoiceDesc::Wave;
    static const std::pair<const char*, W> waves[] = {{"sine", W::Sine},   {"triangle", W::Triangle}, {"saw", W::Saw},
                                                      {"square", W::Square}, {"noise", W::Noise},      {"pink", W::Pink},
                                                      {"brown", W::Brown}, {"pluck", W::Pluck}};
    for (const auto& [key, wave] : waves)
        if (name == key) return wave;
    throw BankError("unknown wave \"" + name + "\"");
}

FilterDesc FilterOf(const json& value) {
    RejectUnknownKeys(value, {"type", "cutoff", "q", "sweep"});
    FilterDesc filter;
    // A "type" that is not a string makes the JSON library throw its own exception. The handlers
    // that add voice, track and layer positions catch only BankError, so such an error reaches
    // ParseSoundBank with just the instrument or event named.
    const std::string type = value.value("type", std::string("lowpass"));
    if (type == "lowpass") filter.type = FilterDesc::Type::Lowpass;
    else if (type == "highpass") filter.type = FilterDesc::Type::Highpass;
    else if (type == "bandpass") filter.type = FilterDesc::Type::Bandpass;
    else throw BankError("unknown filter type \"" + type + "\"");
    filter.cutoff = Number(value, "cutoff", 1000.0f, 10.0f, 20000.0f);
    filter.q = Number(value, "q", 0.707f, 0.1f, 30.0f);
    if (value.contains("sweep")) {
        filter.sweep = Curve(value["sweep"], "sweep");
        for (const Breakpoint& p : filter.sweep)
            if (p.value < 10.0f || p.value > 20000.0f) throw BankError("\"sweep\" cutoffs must be 10 to 20000 Hz");
    }
    return filter;
}

// A missing key gives a rate and depth of zero. The numbers are not range checked here; VoiceOf
// limits the tremolo depth afterwards.
std::pair<float, float> Pair(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return {0.0f, 0.0f};
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw BankError(std::string("\"") + key + "\" must be [rate, depth]");
    return {FloatOf((*it)[0], key), FloatOf((*it)[1], key)};
}

VoiceDesc VoiceOf(const json& value) {
    RejectUnknownKeys(value, {"wave", "freq", "ratio", "detune", "pitch", "attack", "hold", "decay", "sustain", "release",
                              "length", "gain", "pan", "delay", "filter", "vibrato", "tremolo", "fm", "duty", "drive",
                              "brightness", "seed", "loopSpan", "scatter", "comment"});
    VoiceDesc voice;
    // The root is const, and on a const JSON object operator[] must not be given a missing key.
    // Each optional key is therefore tested with contains before it is indexed; keep that order
    // when adding one.
    if (!value.contains("wave") || !value["wave"].is_string()) throw BankError("a voice needs a \"wave\"");
    voice.wave = WaveOf(value["wave"].get<std::string>());
    if (value.contains("freq")) voice.freq = Pitch(value["freq"]);
    voice.ratio = Number(value, "ratio", 1.0f, 0.01f, 64.0f);
    voice.detune = Number(value, "detune", 0.0f, -1200.0f, 1200.0f);
    if (value.contains("pitch")) {
        voice.pitch = Curve(value["pitch"], "pitch");
        // A multiplier of 0 or less would leave no usable frequency, so the curve must stay above
        // 0 throughout.
        for (const Breakpoint& p : voice.pitch)
            if (p.value <= 0.0f) throw BankError("\"pitch\" multipliers must be above 0");
    }
    voice.attack = Number(value, "attack", 0.002f, 0.0005f, 30.0f);
    voice.hold = Number(value, "hold", 0.0f, 0.0f, 60.0f);
    voice.decay = Number(value, "decay", 0.2f, 0.0f, 60.0f);
    voice.sustain = Number(value, "sustain", 0.0f, 0.0f, 1.0f);
    voice.release = Number(value, "release", 0.02f, 0.002f, 30.0f);
    // The fallback of -1 keeps the negative value that stands for a gate worked out from attack,
    // hold and decay.
    voice.length = Number(value, "length", -1.0f, -1.0f, 120.0f);
    voice.gain = Number(value, "gain", 1.0f, 0.0f, 16.0f);
    voice.pan = Number(value, "pan", 0.0f, -1.0f, 1.0f);
    voice.delay = Number(value, "delay", 0.0f, 0.0f, 120.0f);
    if (value.contains("filter")) voice.filter = FilterOf(value["filter"]);
    std::tie(voice.vibratoRate, voice.vibratoDepth) = Pair(value, "vibrato");
    std::tie(voice.tremoloRate, voice.tremoloDepth) = Pair(value, "tremolo");
    if (voice.tremoloDepth < 0.0f || voice.tremoloDepth > 1.0f) throw BankError("tremolo depth must be 0 to 1");
    // Writing an "fm" object, even an empty one, sets ratio and index to 1. Without it both stay
    // at the 0 from VoiceDesc.
    if (value.contains("fm")) {
        const json& fm = value["fm"];
        RejectUnknownKeys(fm, {"ratio", "index", "decay"});
        voice.fmRatio = Number(fm, "ratio", 1.0f, 0.01f, 64.0f);
        voice.fmIndex = Number(fm, "index", 1.0f, 0.0f, 50.0f);
        voice.fmDecay = Number(fm, "decay", 0.0f, 0.0f, 60.0f);
    }
    voice.duty = Number(value, "duty", 0.5f, 0.05f, 0.95f);
    voice.drive = Number(value, "drive", 0.0f, 0.0f, 50.0f);
    voice.brightness = Number(value, "brightness", 0.5f, 0.0f, 1.0f);
    // The upper limit of 4.0e9 lies below 2^32 (4294967296), so the cast to 32 bits cannot
    // overflow.
    voice.seed = static_cast<std::uint32_t>(Number(value, "seed", 0.0f, 0.0f, 4.0e9f));
    if (value.contains("loopSpan")) {
        if (!value["loopSpan"].is_boolean()) throw BankError("\"loopSpan\" must be true or false");
        voice.loopSpan = value["loopSpan"].get<bool>();
    }
    if (value.contains("scatter")) {
        const json& scatter = value["scatter"];
        RejectUnknownKeys(scatter, {"count", "pitchSpread", "gainSpread", "panSpread"});
        // The count is cut to a whole number, so 2.7 becomes 2. With "scatter" present it is at
        // least 1; without it `scatterCount` stays 0, which keeps the two cases apart.
        voice.scatterCount = static_cast<int>(Number(scatter, "count", 1.0f, 1.0f, 5000.0f));
        voice.pitchSpread = Number(scatter, "pitchSpread", 0.0f, 0.0f, 4.0f);
        voice.gainSpread = Number(scatter, "gainSpread", 0.0f, 0.0f, 1.0f);
        voice.panSpread = Number(scatter, "panSpread", 0.0f, 0.0f, 1.0f);
    }
    return voice;
}

std::vector<VoiceDesc> VoicesOf(const json& value) {
    if (!value.is_array() || value.empty()) throw BankError("\"voices\" must be a list of voices");
    std::vector<VoiceDesc> voices;
    for (std::size_t i = 0; i < value.size(); ++i) {
        try {
            voices.push_back(VoiceOf(value[i]));
        } catch (const BankError& e) {
            // Positions count from 1 in messages. The new exception carries the old text, so each
            // level adds its own prefix, as in: voice 2: unknown wave "hiss".
            throw BankError("voice " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return voices;
}

// A step-grid line: one token per step. "." rests, "-" holds the note before, "x" is an
// unpitched hit, a note name ("D4", "F#3") or a chord ("D3+F3+A3") plays; a trailing "^"
// accents it and "_" softens it.
void ParseSteps(const std::string& line, float step, float& beat, std::vector<NoteDesc>& notes) {
    // Appends to `notes` and moves `beat` on by one step per token, so successive calls continue
    // where the last one ended. With a step of 0.25 from beat 0, "D4 - . x^" gives D4 at beat 0
    // lasting 0.5, then an unpitched hit at 0.75 with velocity 1, and leaves `beat` at 1.
    std::istringstream tokens(line);
    std::string token;
    // Holds indices rather than pointers because `notes` may reallocate as it grows. The list is
    // local to the call, so a "-" that opens a pattern does not lengthen a note from the pattern
    // before.
    std::vector<std::size_t> sounding; // notes started by the last played step, for "-"
    while (tokens >> token) {
        // Bar marks are for the reader only and take no time. They must stand between spaces to be
        // seen as a token of their own.
        if (token == "|") continue;
        if (token == ".") {
            // After a rest there is nothing to hold, so a following "-" only lets another step
            // pass.
            sounding.clear();
        } else if (token == "-") {
            for (std::size_t index : sounding) notes[index].lengthBeats += step;
        } else {
            float velocity = 0.75f;
            // The accent mark is removed before the token is split, so it applies to the whole
            // chord: "D3+F3^" plays both notes at velocity 1.
            if (token.back() == '^') velocity = 1.0f, token.pop_back();
            else if (token.back() == '_') velocity = 0.45f, token.pop_back();
            sounding.clear();
            std::size_t start = 0;
            // Using <= makes an empty last part count. "D3+" yields "D3" and then "", which is not
            // a note and is reported; with < the stray plus would go unnoticed. For "D3+F3" the
            // parts start at 0 and 3, and the next start, 6, is past the size of 5 and ends the
            // loop.
            while (start <= token.size()) {
                const std::size_t plus = std::min(token.find('+', start), token.size());
                const std::string part = token.substr(start, plus - start);
                float hz = 0.0f;
                if (part != "x") {
                    const auto note = NoteFrequency(part);
                    if (!note) throw BankError("\"" + part + "\" is not a note, \"x\", \".\" or \"-\"");
                    hz = *note;
                }
                sounding.push_back(notes.size());
                notes.push_back({beat, step, hz, velocity});
                start = plus + 1;
            }
        }
        beat += step;
    }
}

TrackDesc TrackOf(const json& value, const std::map<std::string, int, std::less<>>& instruments) {
    RejectUnknownKeys(value, {"instrument", "gain", "pan", "step", "patterns", "sequence", "notes", "comment"});
    TrackDesc track;
    const std::string name = value.value("instrument", std::string());
    // A missing "instrument" is looked up as an empty name, so it normally ends in the same error
    // as a misspelled one.
    const auto it = instruments.find(name);
    if (it == instruments.end()) throw BankError("unknown instrument \"" + name + "\"");
    track.instrument = it->second;
    track.gain = Number(value, "gain", 1.0f, 0.0f, 16.0f);
    track.pan = Number(value, "pan", 0.0f, -1.0f, 1.0f);
    const float step = Number(value, "step", 0.25f, 0.01f, 64.0f);
    float beat = 0.0f;
    // "notes" takes priority: when it is present, "patterns" and "sequence" are not looked at.
    if (value.contains("notes")) {
        if (!value["notes"].is_string()) throw BankError("\"notes\" must be a string of steps");
        ParseSteps(value["notes"].get<std::string>(), step, beat, track.notes);
    } else {
        if (!value.contains("patterns") || !value["patterns"].is_object() || !value.contains("sequence") ||
            !value["sequence"].is_string())
            throw BankError("a track needs \"notes\", or \"patterns\" and a \"sequence\"");
        std::istringstream order(value["sequence"].get<std::string>());
        std::string patternName;
        while (order >> patternName) {
            if (patternName == "|") continue;
            const auto pattern = value["patterns"].find(patternName);
            if (pattern == value["patterns"].end() || !pattern->is_string())
                throw BankError("the sequence names an unknown pattern \"" + patternName + "\"");
            try {
                // One `beat` runs through the whole sequence. With two patterns A and B of 4 beats
                // each, "A B A" places them at beats 0, 4 and 8, and the track becomes 12 beats
                // long.
                ParseSteps(pattern->get<std::string>(), step, beat, track.notes);
            } catch (const BankError& e) {
                throw BankError("pattern \"" + patternName + "\": " + e.what());
            }
        }
    }
    track.lengthBeats = beat;
    // Catches text made only of spaces or bar marks. EventOf later divides by this length, so it
    // must be above zero.
    if (beat <= 0.0f) throw BankError("a track needs at least one step");
    return track;
}

EchoDesc EchoOf(const json& value, float beatSeconds) {
    RejectUnknownKeys(value, {"seconds", "beats", "feedback", "mix"});
    EchoDesc echo;
    // "beats" wins over "seconds" and follows the tempo: 0.75 beats at 120 per minute is 0.75 *
    // 0.5 = 0.375 seconds. The fallback of 0 is never used, as the key is known to be there.
    echo.seconds = value.contains("beats") ? Number(value, "beats", 0.0f, 0.01f, 16.0f) * beatSeconds
                                           : Number(value, "seconds", 0.25f, 0.001f, 4.0f);
    echo.feedback = Number(value, "feedback", 0.3f, 0.0f, 0.95f);
    echo.mix = Number(value, "mix", 0.3f, 0.0f, 1.0f);
    return echo;
}

// Needs the event's tempo and parameter names to be filled in already. It does not reject unknown
// keys itself, because `value` may be a whole event that doubles as its only layer; the caller
// checks against the list that fits.
LayerDesc LayerOf(const json& value, const EventDesc& event, const std::map<std::string, int, std::less<>>& instruments) {
    LayerDesc layer;
    layer.name = value.value("name", std::string("main"));
    // Without "parameter" the index stays -1 and a "curve" is not read.
    if (value.contains("parameter")) {
        if (!value["parameter"].is_string()) throw BankError("\"parameter\" must be a parameter name");
        layer.parameter = event.FindParameter(value["parameter"].get<std::string>());
        if (layer.parameter < 0)
            throw BankError("parameter \"" + value["parameter"].get<std::string>() + "\" is not among the event's parameters");
        if (!value.contains("curve")) throw BankError("a layer under a parameter needs a \"curve\"");
        layer.curve = Curve(value["curve"], "curve");
        for (const Breakpoint& p : layer.curve)
            if (p.value < 0.0f || p.value > 4.0f) throw BankError("\"curve\" gains must be 0 to 4");
    }
    layer.gain = Number(value, "gain", 1.0f, 0.0f, 16.0f);
    if (value.contains("voices")) layer.voices = VoicesOf(value["voices"]);
    if (value.contains("tracks")) {
        const json& tracks = value["tracks"];
        if (!tracks.is_array()) throw BankError("\"tracks\" must be a list");
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            try {
                layer.tracks.push_back(TrackOf(tracks[i], instruments));
            } catch (const BankError& e) {
                throw BankError("track " + std::to_string(i + 1) + ": " + e.what());
            }
        }
    }
    if (value.contains("echo")) layer.echo = EchoOf(value["echo"], event.BeatSeconds());
    if (layer.voices.empty() && layer.tracks.empty()) throw BankError("nothing to play: no \"voices\" and no \"tracks\"");
    return layer;
}

// The accepted keys are those of an event together with those of a layer, since a simple event may
// hold its voices and tracks directly. The order of reading matters: tempo and parameters come
// before the layers, which use both.
EventDesc EventOf(const std::string& name, const json& value, const std::map<std::string, int, std::less<>>& instruments) {
    RejectUnknownKeys(value, {"loop", "peakDb", "tempo", "beatsPerBar", "bars", "seconds", "parameters", "layers",
                              "voices", "tracks", "echo", "name", "parameter", "curve", "gain", "comment"});
    EventDesc event;
    event.name = name;
    if (value.contains("loop") && !value["loop"].is_boolean()) throw BankError("\"loop\" must be true or false");
    event.loop = value.value("loop", false);
    event.peakDb = Number(value, "peakDb", -6.0f, -60.0f, -0.1f);
    // The lower limit also keeps BeatSeconds from dividing by zero.
    event.tempo = Number(value, "tempo", 120.0f, 20.0f, 400.0f);
    event.beatsPerBar = static_cast<int>(Number(value, "beatsPerBar", 4.0f, 1.0f, 16.0f));
    event.bars = static_cast<int>(Number(value, "bars", 0.0f, 0.0f, 512.0f));
    event.seconds = Number(value, "seconds", 0.0f, 0.0f, 600.0f);
    if (value.contains("parameters")) {
        const json& parameters = value["parameters"];
        if (!parameters.is_array()) throw BankError("\"parameters\" must be a list of names");
        for (const json& parameter : parameters) {
            if (!parameter.is_string()) throw BankError("\"parameters\" must be a list of names");
            event.parameters.push_back(parameter.get<std::string>());
        }
    }
    // Must come after tempo, bars and seconds are read, because LoopSeconds works from them.
    // Passing it means the loop length used further down is above zero.
    if (event.loop && event.LoopSeconds() <= 0.0f) throw BankError("a loop needs \"bars\" or \"seconds\"");
    if (value.contains("layers")) {
        const json& layers = value["layers"];
        if (!layers.is_array() || layers.empty()) throw BankError("\"layers\" must be a list of layers");
        for (std::size_t i = 0; i < layers.size(); ++i) {
            // The label is worked out before the layer is parsed so that the handler can use it.
            // The is_object test keeps value() from throwing on something like a number, leaving
            // RejectUnknownKeys to report it with the layer's position.
            const std::string label = layers[i].is_object() ? layers[i].value("name", std::to_string(i + 1)) : std::to_string(i + 1);
            try {
                RejectUnknownKeys(layers[i], {"name", "parameter", "curve", "gain", "voices", "tracks", "echo", "comment"});
                event.layers.push_back(LayerOf(layers[i], event, instruments));
            } catch (const BankError& e) {
                throw BankError("layer \"" + label + "\": " + e.what());
            }
        }
    } else {
        // Without "layers" the event object itself is read as a single layer, named "main" unless
        // "name" is given. A "layers" list takes priority over voices and tracks written on the
        // event.
        event.layers.push_back(LayerOf(value, event, instruments));
    }
    if (event.loop) {
        // Written tracks repeat to fill the loop, so each must fit a whole number of times.
        const float loopBeats = event.LoopSeconds() / event.BeatSeconds();
        for (const LayerDesc& layer : event.layers)
            for (std::size_t t = 0; t < layer.tracks.size(); ++t) {
                // In a loop of 16 beats, a track of 8 gives 2 and fits; one of 6 gives 2.667 and
                // is refused.
                const float repeats = loopBeats / layer.tracks[t].lengthBeats;
                // The small tolerance absorbs rounding from adding up steps. The second test is
                // for a track far longer than the loop: 16 / 20000 is 0.0008, which is close
                // enough to 0 to pass the first test although it does not fit even once.
                if (std::fabs(repeats - std::round(repeats)) > 1e-3f || repeats < 0.999f) {
                    std::ostringstream out;
                    out << "layer \"" << layer.name << "\", track " << t + 1 << ": " << layer.tracks[t].lengthBeats
                        << " beats do not fill the loop of " << loopBeats << " beats";
                    throw BankError(out.str());
                }
            }
    }
    return event;
}

} // namespace

// Expects points sorted by `at`, as Curve delivers them; `fallback` is used only for an empty
// curve. Through (0, 0) and (2, 1), position 0.5 gives 0 + 1 * 0.5 / 2 = 0.25.
float EvaluateCurve(const std::vector<Breakpoint>& curve, float at, float fallback) {
    if (curve.empty()) return fallback;
    if (at <= curve.front().at) return curve.front().value;
    if (at >= curve.back().at) return curve.back().value;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        // Takes the first segment that reaches `at`. Where two inner points share a position, that
        // exact position gives the earlier point's value, and anything beyond it starts from the
        // later one.
        if (at <= curve[i].at) {
            const Breakpoint& a = curve[i - 1];
            const Breakpoint& b = curve[i];
            const float span = b.at - a.at;
            return span <= 0.0f ? b.value : a.value + (b.value - a.value) * (at - a.at) / span;
        }
    }
    // Reached when `at` is NaN, since every comparison above is then false.
    return curve.back().value;
}

float EventDesc::LoopSeconds() const {
    if (!loop) return 0.0f;
    // Bars take priority over `seconds`: 4 bars of 4 beats at tempo 120 last 16 * 0.5 = 8 seconds.
    if (bars > 0) return static_cast<float>(bars * beatsPerBar) * BeatSeconds();
    return seconds;
}

int EventDesc::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == parameterName) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `events`, so it holds only as long as the bank lives and that vector is
// not changed.
const EventDesc* SoundBank::Find(std::string_view eventName) const {
    const int index = IndexOf(eventName);
    return index < 0 ? nullptr : &events[static_cast<std::size_t>(index)];
}

// An index is a position in `events`, which ParseSoundBank fills in the JSON object's order,
// sorted by name rather than as written. Adding an event can shift the indices of others, so look
// them up again for each loaded bank.
int SoundBank::IndexOf(std::string_view eventName) const {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].name == eventName) return static_cast<int>(i);
    return -1;
}

std::optional<float> NoteFrequency(std::string_view noteName) {
    // The shortest form is a letter and an octave and the longest is like "C#-1". The lower bound
    // also makes reading the second character valid.
    if (noteName.size() < 2 || noteName.size() > 4) return std::nullopt;
    // Semitones above C, because octave numbers change at C, while the table is indexed from A.
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const char letter = noteName[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = semitones[letter - 'A'];
    std::size_t pos = 1;
    // The result may leave the range 0 to 11, and the sum below carries it over: "Cb4" gives -1
    // and so 59, the same as "B3".
    if (noteName[pos] == '#') ++semitone, ++pos;
    else if (noteName[pos] == 'b') --semitone, ++pos;
    const std::string_view octaveText = noteName.substr(pos);
    int octave = 0;
    if (octaveText == "-1") octave = -1;
    else if (octaveText.size() == 1 && octaveText[0] >= '0' && octaveText[0] <= '9') octave = octaveText[0] - '0';
    else return std::nullopt;
    // "A4" gives 5 * 12 + 9 = 69, the reference at 440 Hz. "C4" gives 60, nine semitones lower, or
    // about 261.6 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

SoundBankParse ParseSoundBank(std::string_view jsonText, std::string_view sourceName) {
    const std::string source(sourceName);
    std::string problem;
    std::optional<json> parsed = ParseJson(jsonText, problem);
    if (!parsed) return {std::nullopt, source + ": " + problem};
    const json root = std::move(*parsed);
    SoundBank bank;
    // Kept up to date as parsing moves on, because the handlers below run after the loop variables
    // are gone. A full message then reads like: bank.json: event "Rain": voice 2: unknown wave
    // "hiss".
    std::string where;
    try {
        where = "the bank";
        RejectUnknownKeys(root, {"sampleRate", "instruments", "events", "comment"});
        bank.sampleRate = static_cast<int>(Number(root, "sampleRate", 44100.0f, 8000.0f, 96000.0f));
        std::map<std::string, int, std::less<>> instrumentIndex;
        if (root.contains("instruments")) {
            if (!root["instruments"].is_object()) throw BankError("\"instruments\" must be an object");
            for (const auto& [name, value] : root["instruments"].items()) {
                where = "instrument \"" + name + "\"";
                RejectUnknownKeys(value, {"voices", "comment"});
                if (!value.contains("voices")) throw BankError("an instrument needs \"voices\"");
                // The size before the push is the index the new instrument gets, so these two
                // lines must stay in this order. Tracks refer to instruments by this number, which
                // is why all instruments are read before the first event.
                instrumentIndex[name] = static_cast<int>(bank.instruments.size());
                bank.instruments.push_back({name, VoicesOf(value["voices"])});
            }
        }
        where = "the bank";
        if (!root.contains("events") || !root["events"].is_object() || root["events"].empty())
            throw BankError("\"events\" must be an object of named events");
        for (const auto& [name, value] : root["events"].items()) {
            where = "event \"" + name + "\"";
            bank.events.push_back(EventOf(name, value, instrumentIndex));
        }
    } catch (const BankError& e) {
        return {std::nullopt, source + ": " + where + ": " + e.what()};
    } catch (const json::exception& e) {
        // Takes type errors thrown by the JSON library itself, for example from value() on a key
        // of the wrong type, so that they too become a returned error instead of leaving the
        // function.
        return {std::nullopt, source + ": " + where + ": " + e.what()};
    }
    return {std::move(bank), {}};
}

} // namespace engine
