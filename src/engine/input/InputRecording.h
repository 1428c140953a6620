#pragma once
// Recording and replaying a run's input, so that a run can be reproduced exactly (same seed,
// same starting records, same inputs at the same frames) and a bug report becomes a test.
//
// The file is text, one record a line:
//   ronin-rush-input 1                  header and format version
//   seed 12345                          the seed of the recorded run
//   clock 1798000000                    the calendar time the run started at (WallClock)
//   autoplay 0|1                        whether the auto-play bot played (it acts on the game
//                                       directly too, so a replay needs it on as well)
//   store int|float|string KEY VALUE    the key-value store as it was before the first frame
//                                       (keys and string values hex-encoded UTF-8)
//   F press X Y FINGER | release X Y FINGER | move X Y | text HEX | key NAME | pad NAME | focus 0|1
//                                       an input read in frame F (frames never go down)
//   end F                               the last frame of the recording; a file without it
//                                       is truncated
// Floats are written with nine significant digits, which reads back to the same float.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class KeyValueStore;

// Writes every frame's events to a file; the header and store snapshot go first.
class InputRecorder : public Input::InputTap {
public:
    // nullptr with `error` set when the file cannot be written.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& file, std::uint32_t seed,
                                               std::int64_t clockStart, bool autoPlay,
                                               const KeyValueStore& store, std::string& error);
    ~InputRecorder() override;

    void OnFrame(int frame, std::vector<Input::Event>& events) override;
    // Writes the end line; also done on destruction.
    void Finish();
    bool Failed() const { return !out.good(); }

private:
    InputRecorder() = default;
    std::ofstream out;
    int lastFrame = 0;
    bool finished = false;
};

class InputReplay : public Input::InputTap {
public:
    struct StoreValue {
        enum class Kind { Int, Float, String } kind = Kind::Int;
        std::string key;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };
    struct FrameEvent {
        int frame = 0;
        Input::Event event;
    };

    // The whole file is read and checked first: an error names the file and the line.
    static std::unique_ptr<InputReplay> Load(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<InputReplay> Parse(const std::string& text, const std::string& name, std::string& error);

    std::uint32_t Seed() const { return seed; }
    // 0 when the recording does not say.
    std::int64_t ClockStart() const { return clockStart; }
    bool AutoPlay() const { return autoPlay; }
    int EndFrame() const { return endFrame; }
    const std::vector<StoreValue>& StoreSnapshot() const { return snapshot; }
    const std::vector<FrameEvent>& Events() const { return events; }
    // Fills a store with the snapshot.
    void ApplySnapshot(KeyValueStore& store) const;

    // Replaces the platform's events with the recorded ones of this frame.
    void OnFrame(int frame, std::vector<Input::Event>& frameEvents) override;
    bool Finished(int frame) const { return frame >= endFrame; }

private:
    InputReplay() = default;
    std::uint32_t seed = 0;
    std::int64_t clockStart = 0;
    bool autoPlay = false;
    int endFrame = 0;
    std::vector<StoreValue> snapshot;
    std::vector<FrameEvent> events;
    std::size_t next = 0;
};

std::string HexEncode(const std::string& bytes);
std::optional<std::string> HexDecode(const std::string& hex);

} // namespace engine
