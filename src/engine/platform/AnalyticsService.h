#pragma once
// The desktop stand-in for a mobile analytics service: events are appended as JSON lines to a
// log file in the data folder and kept in memory (recent ones) for tests; remote configuration
// is read from a JSON file next to it.
//
// One line per event: {"time":"2026-12-24T15:04:05.123Z","session":"9f2c...","user":"...","kind":"design",...}
// Kinds and their members:
//   design       id (parts joined by ":"), value (optional number)
//   progression  status ("start", "complete", "fail"), names (one or two), score (optional)
//   advert       action ("show", "failed_show", "reward_received"), adType ("rewarded_video",
//                "interstitial"), network, placement
//   resource     flow ("source", "sink"), currency, amount, itemType, itemId
//   dimension    slot ("custom01"), value (one of the declared values)
//   link         url (a store or web link the game sent the player to; see StoreOpener)
//
// The log is rotated to "<name>.1" when it passes RotateBytes, so at most two files exist. A
// line is written with one write call; a short write is cut back, so no event is ever half on
// disk. When the folder cannot be written, events wait in memory (up to PendingLimit, oldest
// dropped first), one error is logged, and each later event tries the file again.
//
// Single-threaded, like the rest of the engine.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnalyticsService {
public:
    static constexpr const char* LogFileName = "analytics.jsonl";
    static constexpr const char* RemoteConfigFileName = "remote-config.json";
    static constexpr std::uintmax_t RotateBytes = 4u * 1024u * 1024u;
    static constexpr std::size_t PendingLimit = 5000;
    static constexpr std::size_t RecentLimit = 5000;

    enum class Progression { start, complete, fail };
    enum class AdAction { show, failedShow, rewardReceived };
    enum class AdType { rewardedVideo, interstitial };
    enum class Flow { source, sink };

    // logFolder empty: events are only kept in memory (tests, screenshots).
    explicit AnalyticsService(std::filesystem::path logFolder = {}, std::string sessionId = "");

    // Reads the remote configuration; a missing file means defaults everywhere.
    void Initialize();
    bool Initialized() const { return initialized; }

    void Design(std::string_view id, std::optional<double> value = std::nullopt);
    void ProgressionEvent(Progression status, std::string_view name1, std::string_view name2 = {},
                          std::optional<int> score = std::nullopt);
    void AdvertEvent(AdAction action, AdType type, std::string_view network, std::string_view placement);
    void Link(std::string_view url);
    void Resource(Flow flow, std::string_view currency, int amount, std::string_view itemType,
                  std::string_view itemId);

    // Custom dimension 01: values must be declared first; an undeclared value is logged and ignored.
    void ConfigureCustomDimensions01(std::vector<std::string> values);
    void SetCustomDimension01(const std::string& value);
    const std::string& CustomDimension01() const { return dimension01; }

    // Remote configuration: ready once Initialize has read (or failed to read) the file. Values
    // that are JSON objects or arrays come back as their JSON text, strings as themselves.
    bool RemoteConfigReady() const { return remoteReady; }
    std::string RemoteConfigValue(std::string_view key, std::string_view fallback = "") const;
    // What the dashboard holds, set directly (tests; a service without a folder keeps it).
    void SetRemoteConfig(nlohmann::json values) {
        remoteConfig = values.is_object() ? std::move(values) : nlohmann::json::object();
    }

    const std::string& SessionId() const { return session; }
    // The installation's identifier, carried by every later event as "user" (empty: none).
    void SetUserId(std::string id) { user = std::move(id); }
    const std::filesystem::path& LogPath() const { return logPath; }
    // The most recent events, oldest first, each as the object written to the log.
    const std::deque<nlohmann::json>& Recent() const { return recent; }
    std::size_t PendingCount() const { return pending.size(); }
    void ClearRecent() { recent.clear(); }

private:
    void Emit(nlohmann::json event);
    bool WriteLine(const std::string& line);
    // False when the log is full and cannot be moved aside (then nothing more is appended).
    bool RotateIfLarge();

    std::filesystem::path remoteFolder;
    std::filesystem::path logPath;
    std::string session;
    std::string user;
    nlohmann::json remoteConfig = nlohmann::json::object();
    std::vector<std::string> declared01;
    std::string dimension01;
    std::deque<nlohmann::json> recent;
    std::deque<std::string> pending;
    bool initialized = false;
    bool remoteReady = false;
    bool writeFailureLogged = false;
};

// "rewarded_video", "failed_show", ... as written to the log.
const char* ToString(AnalyticsService::Progression status);
const char* ToString(AnalyticsService::AdAction action);
const char* ToString(AnalyticsService::AdType type);
const char* ToString(AnalyticsService::Flow flow);

} // namespace engine
