/*
 * Routes each message through one shared state: first the level filter, then standard error unless
 * muted, then the sinks in ascending id order. The state sits in a function-local static that the
 * static calls reach through one accessor. The capture class is simply another sink, registered
 * for as long as it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    Log::Level filter = Log::Level::Info;
    bool console = true;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
};

// Built on first use, so logging from another file's static initializer already finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& state = State();
    // None ranks above Error, so as a filter it drops everything; as a message level it would pass
    // every filter, hence the second test.
    if (level < state.filter || level == Level::None) return;
    if (state.console) {
        // A string_view need not end in a zero byte, so the precision limits the read to its size.
        std::fprintf(stderr, "%s %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    if (state.sinks.empty()) return;
    const Entry entry{level, std::string(message)};
    for (auto& [id, sink] : state.sinks) sink(entry);
}

void Log::SetFilter(Level minimum) { State().filter = minimum; }
Log::Level Log::Filter() { return State().filter; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids only count up and are not handed out again, so removing a stale id cannot hit a newer
    // sink.
    const int id = state.nextSinkId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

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
    // The sink holds this object's address, which is why the class can be neither copied nor
    // moved.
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
