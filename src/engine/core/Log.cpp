/*
 * Filters messages by level, prints what passes to standard error and hands a copy to each
 * registered sink. One shared state holds the filter, the console switch and the sinks; Write
 * works under its lock once a message has passed the filter. LogCapture is itself a sink,
 * registered from its constructor to its destructor.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <atomic>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Sound renders and the scene build write from helper threads; a sink may log in turn.
struct LogState {
    // Recursive because a sink that logs enters Write again on the same thread, which already
    // holds the lock.
    std::recursive_mutex lock;
    std::atomic<Log::Level> filter = Log::Level::Info; // read without the lock: most debug lines stop here
    bool console = true;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& State() {
    // Built on first use, so a static object elsewhere can log from its constructor.
    static LogState state;
    return state;
}

} // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& state = State();
    // With the filter at Warning (2), an Info message (1) stops here. None is the highest level,
    // so as a filter it silences everything.
    if (level < state.filter || level == Level::None) return;
    const std::lock_guard guard(state.lock);
    if (state.console) {
        // A string_view need not end in a zero, so its length goes along as the precision.
        std::fprintf(stderr, "%s %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (state.sinks.empty()) return;
    const Entry entry{level, std::string(message)};
    for (auto& [id, sink] : state.sinks) sink(entry);
}

void Log::SetFilter(Level minimum) { State().filter = minimum; }
Log::Level Log::Filter() { return State().filter; }
void Log::SetConsoleEnabled(bool enabled) {
    const std::lock_guard guard(State().lock);
    State().console = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const std::lock_guard guard(state.lock);
    // Ids count up and are not reused, so an old id cannot remove a newer sink.
    const int id = state.nextSinkId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    const std::lock_guard guard(State().lock);
    State().sinks.erase(id);
}

const char* Log::LevelName(Level level) {
    switch (level) {
    case Level::Debug: return "debug:";
    case Level::Info: return "info:";
    case Level::Warning: return "warning:";
    case Level::Error: return "error:";
    case Level::None: break;
    }
    return "";
}

LogCapture::LogCapture() {
    sinkId = Log::AddSink([this](const Log::Entry& entry) { entries.push_back(entry); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& entry : entries)
        if (entry.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(Log::Level level, std::string_view text) const {
    for (const auto& entry : entries)
        if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
    return false;
}

} // namespace engine
