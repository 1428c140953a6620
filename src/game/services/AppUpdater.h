#pragma once
// Offers a newer version of the game through the store's in-app update service: once per launch
// it asks for update information, chooses an immediate or a flexible update, waits for the
// player to be at the menu, starts the flow, records the answer, follows a flexible download and
// installs a downloaded update at a quiet moment. The promotion code reads Settled and
// OfferedThisRun.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/WallClock.h"
#include "engine/platform/AppUpdateService.h"

namespace engine {
class KeyValueStore;
class Scene;
}

namespace Korvan {

class AppUpdater : public engine::Component {
public:
    static constexpr const char* SettingsKey = "AppUpdateSettings";
    static constexpr const char* OfferedVersionKey = "appUpdateOfferedVersion";
    static constexpr const char* OfferedTimeKey = "appUpdateOfferedTime";
    static constexpr const char* AcceptedVersionKey = "appUpdateAcceptedVersion";
    static constexpr int Flexible = engine::AppUpdateService::Flexible;
    static constexpr int Immediate = engine::AppUpdateService::Immediate;
    static constexpr int UpdateAvailable = engine::AppUpdateService::UpdateAvailable;
    static constexpr int ImmediateUpdateInProgress = engine::AppUpdateService::ImmediateUpdateInProgress;
    static constexpr int StatusFailed = engine::AppUpdateService::StatusFailed;
    static constexpr int StatusCanceled = engine::AppUpdateService::StatusCanceled;
    static constexpr int StatusDownloaded = engine::AppUpdateService::StatusDownloaded;
    static constexpr int ResultOk = engine::AppUpdateService::ResultOk;
    static constexpr int ResultCanceled = engine::AppUpdateService::ResultCanceled;
    static constexpr float TaskTimeoutSeconds = 15.0f;
    static constexpr float RemoteConfigWaitSeconds = 3.0f;
    static constexpr float MenuWaitSeconds = 10.0f;
    static constexpr float DownloadPollSeconds = 5.0f;
    static constexpr float DownloadWaitMinutes = 60.0f;
    static constexpr float AwayMinutesBeforeInstall = 5.0f;

    // Remote settings, read from "AppUpdateSettings".
    struct Settings {
        int immediateBelow = 0;  // installed versions below this are offered an immediate update
        int promptEveryDays = 3; // days between flexible offers of one version; negative: none
    };

    // Application-wide state (one run of the program); written only by this component.
    static inline bool Settled = true;        // no check is running
    static inline bool OfferedThisRun = false; // a flow was started or an install triggered
    static inline bool started = false;       // Begin has run

    // Called by the scene start: the first call creates the "AppUpdater" object.
    static void Begin(engine::Scene& scene);
    // A fresh application start, for tests that play several launches in one process.
    static void ResetForNewLaunch();

    int downloadedVersion = 0; // version code of a finished flexible download; 0 when none
    bool installing = false;   // an install was triggered in this run
    engine::WallClock::TimePoint pausedAt{};

    // Whether a flexible offer of this version is due at `now` (algorithm C).
    static bool FlexibleOfferDue(const engine::KeyValueStore& store, const Settings& settings, int availableVersion,
                                 engine::WallClock::TimePoint now);
    // Settings from the remote value (empty: defaults; broken: defaults and a warning).
    static Settings ParseSettings(const std::string& json);
    // At the menu: the scene exists, no run is going, and it shows the start or game-over screen.
    static bool PlayerAtMenu();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Check();
    engine::Routine FollowDownload(int versionCode);
    void Install(const std::string& reason, int versionCode);
    void ReportInstalled(int installedVersion);
    engine::AppUpdateService& Service() const;
};

} // namespace Korvan
