/*
 * Turns each game event into a JSON object, keeps the latest ones in memory and appends each as a
 * line to a log file. The event methods build the object and pass it to Emit, which adds time and
 * session, queues the text and drains the queue through WriteLine; that in turn calls
 * RotateIfLarge before it opens the file. A line that fails to write stays at the front of the
 * queue, so the next event retries it first and the log keeps its order. Remote configuration is
 * separate: Initialize loads it and RemoteConfigValue looks values up.
 */
#include "engine/platform/AnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"
#include "engine/data/TextFile.h"

namespace engine {
namespace {

std::string RandomSessionId() {
    std::random_device device;
    std::ostringstream out;
    out << std::hex;
    // Each number is written without leading zeros, so the length of the id varies: 0x1f adds
    // "1f", not "0000001f".
    for (int i = 0; i < 4; ++i) out << device();
    return out.str();
}

std::string UtcNowIso() {
    const auto now = std::chrono::system_clock::now();
    // The remainder is the part below one second: 1700000000123 ms leaves 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026-12.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

} // namespace

const char* ToString(AnalyticsService::Progression status) {
    switch (status) {
    case AnalyticsService::Progression::start: return "start";
    case AnalyticsService::Progression::complete: return "complete";
    case AnalyticsService::Progression::fail: return "fail";
    }
    // Reached only by a value outside the enumerators. Without a default label the compiler can
    // warn when a new enumerator has no case.
    return "?";
}

const char* ToString(AnalyticsService::AdAction action) {
    switch (action) {
    case AnalyticsService::AdAction::show: return "show";
    case AnalyticsService::AdAction::failedShow: return "failed_show";
    case AnalyticsService::AdAction::rewardReceived: return "reward_received";
    }
    return "?";
}

const char* ToString(AnalyticsService::AdType type) {
    return type == AnalyticsService::AdType::rewardedVideo ? "rewarded_video" : "interstitial";
}

const char* ToString(AnalyticsService::Flow flow) { return flow == AnalyticsService::Flow::source ? "source" : "sink"; }

AnalyticsService::AnalyticsService(std::filesystem::path logFolder, std::string sessionId)
    : session(sessionId.empty() ? RandomSessionId() : std::move(sessionId)) {
    // Without a folder logPath stays empty, which Emit takes as "memory only". The path has to be
    // built before logFolder is moved from below.
    if (!logFolder.empty()) logPath = logFolder / LogFileName;
    remoteFolder = std::move(logFolder);
}

void AnalyticsService::Initialize() {
    initialized = true;
    remoteReady = true;
    // Returning before the reset below keeps values given through SetRemoteConfig when there is no
    // folder. With a folder they are dropped, even if the file is missing.
    if (remoteFolder.empty()) return;
    remoteConfig = nlohmann::json::object();
    const std::filesystem::path file = remoteFolder / RemoteConfigFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    const std::optional<std::string> text = ReadTextFile(file, error);
    // ReadTextFile's error is used only when there is no text; once text was read, the message
    // names the file instead.
    std::optional<nlohmann::json> parsed = text ? ParseJson(*text, error) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        Log::Error("[Analytics] " + (text ? file.string() + " is not a JSON object" : error) +
                   "; remote configuration uses defaults");
        return;
    }
    remoteConfig = std::move(*parsed);
}

// Relies on remoteConfig being an object, which Initialize and SetRemoteConfig both ensure. A null
// value counts as absent and gives the fallback.
std::string AnalyticsService::RemoteConfigValue(std::string_view key, std::string_view fallback) const {
    const auto it = remoteConfig.find(std::string(key));
    if (it == remoteConfig.end() || it->is_null()) return std::string(fallback);
    // Strings need their own branch because dump would put quotes around them; the number 3 comes
    // back as "3" and true as "true".
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

void AnalyticsService::Design(std::string_view id, std::optional<double> value) {
    nlohmann::json event{{"kind", "design"}, {"id", id}};
    // Without a value the member is left out, so a reader can tell "no value" from 0.
    if (value) event["value"] = *value;
    Emit(std::move(event));
}

void AnalyticsService::Link(std::string_view url) { Emit({{"kind", "link"}, {"url", url}}); }

void AnalyticsService::ProgressionEvent(Progression status, std::string_view name1, std::string_view name2,
                                        std::optional<int> score) {
    nlohmann::json names = nlohmann::json::array({name1});
    if (!name2.empty()) names.push_back(name2);
    nlohmann::json event{{"kind", "progression"}, {"status", ToString(status)}, {"names", std::move(names)}};
    if (score) event["score"] = *score;
    Emit(std::move(event));
}

void AnalyticsService::AdvertEvent(AdAction action, AdType type, std::string_view network,
                                   std::string_view placement) {
    Emit({{"kind", "advert"},
          {"action", ToString(action)},
          {"adType", ToString(type)},
          {"network", network},
          {"placement", placement}});
}

void AnalyticsService::Resource(Flow flow, std::string_view currency, int amount, std::string_view itemType,
                                std::string_view itemId) {
    Emit({{"kind", "resource"},
          {"flow", ToString(flow)},
          {"currency", currency},
          {"amount", amount},
          {"itemType", itemType},
          {"itemId", itemId}});
}

void AnalyticsService::ConfigureCustomDimensions01(std::vector<std::string> values) { declared01 = std::move(values); }

// Setting the value that is already held emits another event; there is no check for a change.
void AnalyticsService::SetCustomDimension01(const std::string& value) {
    if (std::find(declared01.begin(), declared01.end(), value) == declared01.end()) {
        Log::Warning("[Analytics] custom dimension 01 value \"" + value + "\" was not declared; ignored");
        return;
    }
    dimension01 = value;
    Emit({{"kind", "dimension"}, {"slot", "custom01"}, {"value", value}});
}

// Builds two forms of the event: an ordered line for the file and the plain object for the recent
// list.
void AnalyticsService::Emit(nlohmann::json event) {
    // Time and session first, so the log reads left to right.
    nlohmann::ordered_json line{{"time", UtcNowIso()}, {"session", session}};
    if (!user.empty()) line["user"] = user;
    line["kind"] = event["kind"];
    // Plain json iterates its keys in sorted order, so "kind" is placed by hand above and skipped
    // here.
    for (auto& [key, value] : event.items())
        if (key != "kind") line[key] = value;
    std::string text = line.dump() + "\n";
    // Copied from the line instead of asking the clock again, so the log and the recent list carry
    // the same time.
    event["time"] = line["time"];
    event["session"] = session;
    // Making room before the push keeps the list at RecentLimit or below.
    if (recent.size() >= RecentLimit) recent.pop_front();
    recent.push_back(std::move(event));
    if (logPath.empty()) return;

    pending.push_back(std::move(text));
    // Oldest first, stopping at the first failure: skipping a stuck line would put later events
    // ahead of it in the file.
    while (!pending.empty()) {
        if (!WriteLine(pending.front())) break;
        pending.pop_front();
    }
    // Each call adds one line, so this drops one at a time: 5001 waiting lines become 5000.
    if (pending.size() > PendingLimit) pending.erase(pending.begin(), pending.begin() + (pending.size() - PendingLimit));
}

bool AnalyticsService::WriteLine(const std::string& line) {
    if (!RotateIfLarge()) return false;
    // Opened anew for each line, so a log that was just rotated or deleted is created again.
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = false;
    int error = 0;
    if (fd >= 0) {
        struct stat before {};
        const bool sized = ::fstat(fd, &before) == 0;
        const ssize_t written = ::write(fd, line.data(), line.size());
        ok = written == static_cast<ssize_t>(line.size());
        if (!ok) {
            // The error is saved before close can change errno. A short write sets no errno, so it
            // is reported as a full disk.
            error = written < 0 ? errno : ENOSPC;
            // A short write would leave half an event: cut the file back to where it was.
            if (written > 0 && sized && ::ftruncate(fd, before.st_size) != 0) error = errno;
        }
        ::close(fd);
    } else {
        error = errno;
    }
    if (ok) {
        // The flag limits an outage to one error message; the first line that gets through reports
        // the recovery and arms it again.
        if (writeFailureLogged) Log::Info("[Analytics] the event log can be written again");
        writeFailureLogged = false;
    } else if (!writeFailureLogged) {
        writeFailureLogged = true;
        Log::Error("[Analytics] cannot write " + logPath.string() + ": " + std::strerror(error) +
                   "; events wait in memory");
    }
    return ok;
}

bool AnalyticsService::RotateIfLarge() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(logPath, ec);
    // A size that cannot be read, as when the log does not exist yet, is no reason to stop: open
    // creates the file or reports the real error. The check comes before the write, so the last
    // line may carry the log past RotateBytes.
    if (ec || size < RotateBytes) return true;
    std::filesystem::path old = logPath;
    old += ".1";
    // On POSIX, rename replaces an existing ".1" file, so the older log is dropped here.
    std::filesystem::rename(logPath, old, ec);
    if (!ec) return true;
    // Shares its flag with WriteLine, so a failed rotation and a failed write in the same outage
    // log one error between them.
    if (!writeFailureLogged) Log::Error("[Analytics] cannot rotate " + logPath.string() + ": " + ec.message());
    writeFailureLogged = true;
    return false;
}

} // namespace engine
