#pragma once
// Logging with a level filter. Messages carry their own bracketed tag at the front,
// as the game writes them: Log::Warning("[NpcManager] no free enemy in the pool").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

    struct Entry {
        Level level;
        std::string message;
    };

    static void Debug(std::string_view message) { Write(Level::Debug, message); }
    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);

    // Messages below this level are dropped before they reach any sink. Default: Info.
    static void SetFilter(Level minimum);
    static Level Filter();

    // Standard error gets every message that passes the filter unless muted (tests mute it).
    static void SetConsoleEnabled(bool enabled);

    // Extra receivers, for example a test capturing what was logged. Returns an id for RemoveSink.
    using Sink = std::function<void(const Entry&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static const char* LevelName(Level level);
};

// Records every message while alive; the tool tests use to assert on logged text.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Log::Entry>& Entries() const { return entries; }
    bool Contains(std::string_view text) const;
    bool Contains(Log::Level level, std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    std::vector<Log::Entry> entries;
    int sinkId;
};

} // namespace engine
