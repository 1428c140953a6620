/*
 * Writes a run's input to a line-based text file and reads it back to feed the same events into a
 * later run. Open puts down the header, seed, clock, autoplay flag and store contents, then
 * OnFrame appends a line per event and Finish adds the end line. On the way back, Load hands the
 * file's text to Parse, which checks it line by line into a replay; ApplySnapshot fills a store
 * and OnFrame swaps the platform's events for the recorded ones. Writer and parser must agree on
 * word order and hex form, so a format change touches both.
 */
#include "engine/input/InputRecording.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/data/TextFile.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

// Parse compares the whole first line with this, so changing the number here makes recordings with
// the present header unreadable unless it is still accepted there.
constexpr const char* Header = "input-recording 1";
// Recordings made before the marker was neutral.
constexpr const char* OldHeader = "ronin-rush-input 1";

// The longest result, such as -1.17549435e-38, is 15 characters and fits the buffer.
std::string FloatText(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

// Takes the whole word or fails: "12x" stops before the end and a value past the int range reports
// an error. out may already hold 12 in the first case, so callers must not use it after a false.
bool ParseInt(const std::string& text, int& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    // strtod on an empty text converts nothing and leaves end at the start, which would pass the
    // full-length check below.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

// Splits on any run of whitespace, so a blank line gives no words and a value that is empty or
// holds spaces could not survive as one word. That is why keys and texts are hex-encoded.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

} // namespace

std::string HexEncode(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a byte of 0x80 or more in a signed char would give a negative
    // index into digits. "Hi" becomes 4869.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    // An empty text still needs a word of its own.
    return out.empty() ? "-" : out;
}

std::optional<std::string> HexDecode(const std::string& hex) {
    // Must come before the length check, which would refuse this single character as odd. It
    // cannot be mistaken for data, since '-' is not a hex digit.
    if (hex == "-") return std::string();
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "4a" gives 4 * 16 + 10 = 74, the letter J.
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& file, std::uint32_t seed,
                                                   std::int64_t clockStart, bool autoPlay,
                                                   const KeyValueStore& store, std::string& error) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder());
    recorder->out.open(file, std::ios::out | std::ios::trunc);
    if (!recorder->out) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    std::ofstream& out = recorder->out;
    out << Header << "\n" << "seed " << seed << "\n" << "clock " << clockStart << "\n"
        << "autoplay " << (autoPlay ? 1 : 0) << "\n";
    // The store does not say a key's kind; a key holds one kind, and only reads of that kind see
    // the value rather than the default, so two different defaults tell the kinds apart.
    for (const std::string& key : store.Keys()) {
        // A key holding int 7 reads 7 both times and is an int; a key of another kind reads 0 and
        // then 1, so the test moves on to float and finally string.
        if (store.GetInt(key, 0) == store.GetInt(key, 1)) {
            out << "store int " << HexEncode(key) << " " << store.GetInt(key, 0) << "\n";
        } else if (store.GetFloat(key, 0.0f) == store.GetFloat(key, 1.0f)) {
            out << "store float " << HexEncode(key) << " " << FloatText(store.GetFloat(key, 0.0f)) << "\n";
        } else {
            out << "store string " << HexEncode(key) << " " << HexEncode(store.GetString(key)) << "\n";
        }
    }
    // Pushes the buffered lines out now, so that a failed write shows in the stream state while
    // Open can still report it.
    out.flush();
    if (!out) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    return recorder;
}

InputRecorder::~InputRecorder() { Finish(); }

void InputRecorder::OnFrame(int frame, std::vector<Input::Event>& events) {
    // Updated even when the frame has no events, so the end line covers a quiet tail: last input
    // in frame 40, last call for frame 95, gives "end 95".
    lastFrame = frame;
    for (const Input::Event& e : events) {
        out << frame << " ";
        switch (e.kind) {
        case Input::Event::Kind::Press:
        case Input::Event::Kind::Release:
            // The words after the frame number are kind, x, y and finger, the order in which Parse
            // reads them back.
            out << (e.kind == Input::Event::Kind::Press ? "press " : "release ") << FloatText(e.position.x) << " "
                << FloatText(e.position.y) << " " << e.fingerId;
            break;
        case Input::Event::Kind::Move: out << "move " << FloatText(e.position.x) << " " << FloatText(e.position.y); break;
        case Input::Event::Kind::Text: out << "text " << HexEncode(e.text); break;
        case Input::Event::Kind::Key: out << "key " << Input::KeyName(e.key); break;
        case Input::Event::Kind::Pad: out << "pad " << Input::PadName(e.pad); break;
        case Input::Event::Kind::Focus: out << "focus " << (e.focused ? 1 : 0); break;
        }
        out << "\n";
    }
}

void InputRecorder::Finish() {
    // The destructor calls this again after an explicit call; a second end line would make Parse
    // refuse the file.
    if (finished) return;
    finished = true;
    // Nothing may be recorded after this line, since Parse accepts only blank lines behind it.
    out << "end " << lastFrame << "\n";
    out.flush();
}

std::unique_ptr<InputReplay> InputReplay::Load(const std::filesystem::path& file, std::string& error) {
    std::string problem;
    const std::optional<std::string> text = ReadTextFile(file, problem);
    if (!text) {
        error = file.string() + ": cannot open the replay (" + problem + ")";
        return nullptr;
    }
    return Parse(*text, file.string(), error);
}

// Builds the replay as it goes, but hands it over only when every line has passed; on an error the
// partial object is dropped. Seed and end lines are required, while clock and autoplay keep their
// defaults of 0 and false when absent.
std::unique_ptr<InputReplay> InputReplay::Parse(const std::string& text, const std::string& name, std::string& error) {
    std::unique_ptr<InputReplay> replay(new InputReplay());
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    bool sawSeed = false;
    bool sawEnd = false;
    int lastFrame = 0;
    // Captures by reference, so the message carries the line number at the moment of failure. The
    // returned nullptr converts to the empty unique_ptr that Parse returns.
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNumber) + ": " + why;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // getline strips only the newline, so a file with CRLF line ends would otherwise fail the
        // exact header comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNumber == 1) {
            if (line != Header && line != OldHeader) return fail("not an input recording (expected \"" + std::string(Header) + "\")");
            continue;
        }
        const std::vector<std::string> w = Words(line);
        if (w.empty()) continue;
        if (sawEnd) return fail("text after the end line");
        if (w[0] == "seed") {
            // Read as a wider signed type because a seed may go up to 4294967295, past the int
            // range. The value -1 stands for a wrong word count or a bad number, so one range
            // check catches those and negative input alike.
            long long seed = -1;
            if (w.size() == 2) {
                const auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seed);
                if (ec != std::errc() || ptr != w[1].data() + w[1].size()) seed = -1;
            }
            if (seed < 0 || seed > UINT32_MAX) return fail("the seed line needs one whole number");
            replay->seed = static_cast<std::uint32_t>(seed);
            sawSeed = true;
            continue;
        }
        if (w[0] == "clock") {
            long long start = -1;
            if (w.size() == 2) {
                const auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), start);
                if (ec != std::errc() || ptr != w[1].data() + w[1].size()) start = -1;
            }
            if (start < 0) return fail("the clock line needs one whole number of seconds");
            replay->clockStart = start;
            continue;
        }
        if (w[0] == "autoplay") {
            if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return fail("the autoplay line needs 0 or 1");
            replay->autoPlay = w[1] == "1";
            continue;
        }
        if (w[0] == "store") {
            // The snapshot describes the store before the first frame, so it may not follow an
            // input.
            if (!replay->events.empty()) return fail("store lines must come before the first input");
            if (w.size() != 4) return fail("a store line needs a kind, a key and a value");
            StoreValue value;
            const std::optional<std::string> key = HexDecode(w[2]);
            if (!key) return fail("the store key is not hex text");
            value.key = *key;
            if (w[1] == "int") {
                value.kind = StoreValue::Kind::Int;
                if (!ParseInt(w[3], value.intValue)) return fail("the store value is not a whole number");
            } else if (w[1] == "float") {
                value.kind = StoreValue::Kind::Float;
                if (!ParseFloat(w[3], value.floatValue)) return fail("the store value is not a number");
            } else if (w[1] == "string") {
                value.kind = StoreValue::Kind::String;
                const std::optional<std::string> decoded = HexDecode(w[3]);
                if (!decoded) return fail("the store value is not hex text");
                value.stringValue = *decoded;
            } else {
                return fail("unknown store kind \"" + w[1] + "\"");
            }
            replay->snapshot.push_back(std::move(value));
            continue;
        }
        if (w[0] == "end") {
            // With the last input in frame 120, "end 119" is refused and "end 120" is accepted.
            if (w.size() != 2 || !ParseInt(w[1], replay->endFrame) || replay->endFrame < lastFrame)
                return fail("the end line needs the last frame (not before the last input)");
            sawEnd = true;
            continue;
        }
        // Every other line must start with a frame number, so a misspelt keyword ends up here as
        // an unknown line.
        int frame = 0;
        if (!ParseInt(w[0], frame) || frame < 0) return fail("unknown line \"" + w[0] + "\"");
        // Equal frames are allowed, as one frame can hold several events. OnFrame walks the list
        // once from front to back and relies on this order.
        if (frame < lastFrame) return fail("frame " + w[0] + " comes after frame " + std::to_string(lastFrame));
        if (w.size() < 2) return fail("an input line needs a kind");
        lastFrame = frame;
        Input::Event e;
        const std::string& kind = w[1];
        if (kind == "press" || kind == "release") {
            e.kind = kind == "press" ? Input::Event::Kind::Press : Input::Event::Kind::Release;
            if (w.size() != 5 || !ParseFloat(w[2], e.position.x) || !ParseFloat(w[3], e.position.y) ||
                !ParseInt(w[4], e.fingerId) || e.fingerId < 0)
                return fail(kind + " needs x, y and a finger number");
        } else if (kind == "move") {
            e.kind = Input::Event::Kind::Move;
            if (w.size() != 4 || !ParseFloat(w[2], e.position.x) || !ParseFloat(w[3], e.position.y))
                return fail("move needs x and y");
        } else if (kind == "text") {
            e.kind = Input::Event::Kind::Text;
            const std::optional<std::string> decoded = w.size() == 3 ? HexDecode(w[2]) : std::nullopt;
            if (!decoded) return fail("text needs one hex word");
            e.text = *decoded;
        } else if (kind == "key") {
            e.kind = Input::Event::Kind::Key;
            // The size test comes first so that w[2] is not read when the name is missing; the
            // message then shows an empty name.
            if (w.size() != 3 || !Input::KeyFromName(w[2], e.key)) return fail("unknown key \"" + (w.size() > 2 ? w[2] : "") + "\"");
        } else if (kind == "pad") {
            e.kind = Input::Event::Kind::Pad;
            if (w.size() != 3 || !Input::PadFromName(w[2], e.pad))
                return fail("unknown controller button \"" + (w.size() > 2 ? w[2] : "") + "\"");
        } else if (kind == "focus") {
            e.kind = Input::Event::Kind::Focus;
            if (w.size() != 3 || (w[2] != "0" && w[2] != "1")) return fail("focus needs 0 or 1");
            e.focused = w[2] == "1";
        } else {
            return fail("unknown input \"" + kind + "\"");
        }
        replay->events.push_back({frame, std::move(e)});
    }
    if (lineNumber == 0) {
        lineNumber = 1;
        return fail("the file is empty");
    }
    ++lineNumber;
    if (!sawSeed) return fail("the seed line is missing");
    if (!sawEnd) return fail("the recording is truncated (no end line)");
    return replay;
}

// Sets values in file order, so for a repeated key the later line is applied last. It removes
// nothing: keys the store already has and the snapshot lacks stay as they are.
void InputReplay::ApplySnapshot(KeyValueStore& store) const {
    for (const StoreValue& value : snapshot) {
        switch (value.kind) {
        case StoreValue::Kind::Int: store.SetInt(value.key, value.intValue); break;
        case StoreValue::Kind::Float: store.SetFloat(value.key, value.floatValue); break;
        case StoreValue::Kind::String: store.SetString(value.key, value.stringValue); break;
        }
    }
}

// The cursor next only moves forward, so frames must be asked for in rising order, and asking
// twice for one frame gives nothing the second time. With events in frames 3, 3 and 5, a first
// call for frame 4 skips both events of frame 3 and returns none; frame 5 then returns its one.
void InputReplay::OnFrame(int frame, std::vector<Input::Event>& frameEvents) {
    // What the platform queued is not part of the replayed run.
    frameEvents.clear();
    while (next < events.size() && events[next].frame < frame) ++next;
    while (next < events.size() && events[next].frame == frame) frameEvents.push_back(events[next++].event);
}

} // namespace engine
