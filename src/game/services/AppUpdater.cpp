/*
 * Runs one coroutine per launch that goes from a store query, through remote settings and a wait
 * for the menu, to an update flow, and then polls a flexible download until it ends. Begin creates
 * the object, Start launches Check, and Check hands an accepted flexible update to FollowDownload.
 * The version that FollowDownload leaves in downloadedVersion is picked up by OnApplicationPause,
 * which installs it after a long enough absence. Keys in the key-value store carry the last
 * flexible offer and the accepted version from one launch to the next.
 */
#include "game/services/AppUpdater.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/SceneManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/UpdateDialog.h"

namespace Korvan {
namespace {

using Info = engine::AppUpdateService::Info;

// Algorithm A: poll every 0.1 s of real time, for at most `timeout`.
template <class T>
engine::Routine AwaitTask(std::shared_ptr<engine::StoreTask<T>> task, float timeout) {
    // Unscaled time keeps a time scale of zero from stretching the wait. A timeout is not reported
    // here, so callers ask Succeeded afterwards.
    const float until = engine::Time::UnscaledTime() + timeout;
    while (!task->IsComplete() && engine::Time::UnscaledTime() < until) co_await engine::WaitForRealSeconds(0.1f);
}

template <class T>
bool Succeeded(const std::shared_ptr<engine::StoreTask<T>>& task) {
    return task && task->IsComplete() && task->IsSuccessful();
}

} // namespace

void AppUpdater::Begin(engine::Scene& scene) {
    // The flag is static and outlives the scene, so a reloaded scene doesn't start a second check
    // in the same run.
    if (started) return;
    started = true;
    // Cleared before the object exists, so code that reads it between this call and Start already
    // sees a check under way.
    Settled = false;
    scene.CreateObject("AppUpdater").AddComponent<AppUpdater>();
}

// Leaves the store keys alone, so the simulated launch still knows the last offer and the accepted
// version.
void AppUpdater::ResetForNewLaunch() {
    Settled = true;
    OfferedThisRun = false;
    started = false;
}

engine::AppUpdateService& AppUpdater::Service() const { return GetEngine().Updates(); }

bool AppUpdater::PlayerAtMenu() {
    const SceneManager* scene = SceneManager::instance;
    if (!scene || scene->gameStarted) return false;
    return scene->currentState == SceneManager::State::trainArrived ||
           scene->currentState == SceneManager::State::gameOver;
}

// Every failure is thrown to the one handler below, so bad syntax, a non-object and a bad field
// all end in the same defaults.
AppUpdater::Settings AppUpdater::ParseSettings(const std::string& json) {
    Settings settings;
    if (json.empty()) return settings;
    try {
        std::string problem;
        const std::optional<nlohmann::json> value = engine::ParseJson(json, problem);
        if (!value) throw std::runtime_error(problem);
        if (!value->is_object()) throw std::runtime_error("not a JSON object");
        engine::JsonFields fields(*value, "AppUpdateSettings");
        if (!fields.Read("immediateBelow", settings.immediateBelow) ||
            !fields.Read("promptEveryDays", settings.promptEveryDays))
            throw std::runtime_error(fields.Error());
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[AppUpdater] Ignoring AppUpdateSettings: ") + error.what());
        // A fresh object, because the first field may already be filled when the second fails: a
        // good immediateBelow is dropped along with a broken promptEveryDays.
        return Settings{};
    }
    return settings;
}

bool AppUpdater::FlexibleOfferDue(const engine::KeyValueStore& store, const Settings& settings, int availableVersion,
                                  engine::WallClock::TimePoint now) {
    // Comes first, so a negative value silences even a version that was not offered before.
    if (settings.promptEveryDays < 0) return false;
    if (availableVersion != store.GetInt(OfferedVersionKey, 0)) return true;
    const auto ticks = engine::WallClock::ParseTicks(store.GetString(OfferedTimeKey));
    if (!store.HasKey(OfferedTimeKey) || !ticks) return true;
    // With promptEveryDays at 3, an offer made 2 days ago is not due again; one made exactly 3
    // days ago is.
    return engine::WallClock::DaysBetween(engine::WallClock::FromTicks(*ticks), now) >= settings.promptEveryDays;
}

void AppUpdater::Start() {
    Object().AddComponent<UpdateDialog>();
    // The component is passed as a parameter, not captured: the coroutine frame keeps its
    // parameters, while captures would die with the temporary lambda at the first suspension.
    StartRoutine([](AppUpdater* self) -> engine::Routine {
        co_await self->Check();
        // Reached after every co_return in Check, and after FollowDownload, so Settled stays false
        // while a download is followed.
        Settled = true;
    }(this));
}

void AppUpdater::OnDestroy() {
    // A scene reload ends the check with the scene; nothing waits on it any more.
    Settled = true;
}

engine::Routine AppUpdater::Check() {
    engine::KeyValueStore& store = GetEngine().Store();
    const int installed = engine::Device::AppVersionCode();
    std::shared_ptr<engine::StoreTask<Info>> infoTask;
    try {
        infoTask = Service().GetAppUpdateInfo();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[AppUpdater] Play in-app updates unavailable: ") + error.what());
        co_return;
    }
    // Done before the first wait, so a finished update is reported even when the store query times
    // out.
    ReportInstalled(installed);

    co_await AwaitTask(infoTask, TaskTimeoutSeconds);
    if (!Succeeded(infoTask)) co_return;
    const Info info = infoTask->GetResult();
    const int available = info.availableVersionCode;
    // A download that is already complete is installed at once, without remote settings or the
    // wait for the menu.
    if (info.installStatus == StatusDownloaded) {
        Install("launch", available);
        co_return;
    }
    if (info.availability != UpdateAvailable && info.availability != ImmediateUpdateInProgress) co_return;

    engine::AnalyticsService& analytics = GetEngine().Analytics();
    const float configUntil = engine::Time::UnscaledTime() + RemoteConfigWaitSeconds;
    while (!analytics.RemoteConfigReady() && engine::Time::UnscaledTime() < configUntil) co_await engine::NextFrame();
    // If the remote values are still not ready after the wait, the empty string yields the default
    // settings.
    const Settings settings =
        ParseSettings(analytics.RemoteConfigReady() ? analytics.RemoteConfigValue(SettingsKey, "") : std::string());

    int type = Flexible;
    // An immediate update already in progress is continued whatever the settings say. Otherwise,
    // with immediateBelow at 120, version 118 gets the immediate type if it is allowed and version
    // 120 goes on to the flexible test. An immediate update skips FlexibleOfferDue, so
    // promptEveryDays doesn't hold it back.
    if (info.availability == ImmediateUpdateInProgress ||
        (installed < settings.immediateBelow && info.IsUpdateTypeAllowed(Immediate))) {
        type = Immediate;
    } else if (!info.IsUpdateTypeAllowed(Flexible) ||
               !FlexibleOfferDue(store, settings, available, engine::WallClock::UtcNow())) {
        co_return;
    }

    const float menuUntil = engine::Time::UnscaledTime() + MenuWaitSeconds;
    while (!PlayerAtMenu() && engine::Time::UnscaledTime() < menuUntil) co_await engine::NextFrame();
    // The loop also ends on timeout, so the menu is tested again. Nothing has been stored yet, and
    // a later launch can still make the offer.
    if (!PlayerAtMenu()) co_return;

    const std::string typeName = type == Immediate ? "immediate" : "flexible";
    std::shared_ptr<engine::StoreTask<int>> flow;
    try {
        flow = Service().StartUpdateFlow(info, type);
    } catch (const std::exception& error) {
        engine::Log::Error("[AppUpdater] Couldn't start the " + typeName + " update: " + error.what());
        co_return;
    }
    if (type == Flexible) {
        // Stored once the flow has started but before the answer: a failed start doesn't use up
        // the offer, while a declined one does.
        store.SetInt(OfferedVersionKey, available);
        store.SetString(OfferedTimeKey, std::to_string(engine::WallClock::ToTicks(engine::WallClock::UtcNow())));
        store.Flush();
    }
    OfferedThisRun = true;
    if (AnalyticsManager::instance) AnalyticsManager::instance->UpdateOffered(typeName, available);

    while (!flow->IsComplete()) co_await engine::WaitForRealSeconds(0.2f);
    const int result = flow->IsSuccessful() ? flow->GetResult() : engine::AppUpdateService::ResultFailed;
    const std::string answer = result == ResultOk ? "accepted" : result == ResultCanceled ? "declined" : "failed";
    if (AnalyticsManager::instance) AnalyticsManager::instance->UpdateAnswered(typeName, answer, available);
    if (answer != "accepted") co_return;
    // Kept until ReportInstalled finds this version or a newer one running, or FollowDownload sees
    // the download fail.
    store.SetInt(AcceptedVersionKey, available);
    store.Flush();
    if (type == Flexible) co_await FollowDownload(available);
}

engine::Routine AppUpdater::FollowDownload(int versionCode) {
    engine::KeyValueStore& store = GetEngine().Store();
    const float until = engine::Time::UnscaledTime() + DownloadWaitMinutes * 60.0f;
    while (engine::Time::UnscaledTime() < until) {
        // Waiting at the top of the loop means that each continue below also pauses before the
        // next query.
        co_await engine::WaitForRealSeconds(DownloadPollSeconds);
        std::shared_ptr<engine::StoreTask<Info>> task;
        try {
            task = Service().GetAppUpdateInfo();
        } catch (const std::exception& error) {
            engine::Log::Warning(std::string("[AppUpdater] download check failed: ") + error.what());
            continue;
        }
        co_await AwaitTask(task, TaskTimeoutSeconds);
        if (!Succeeded(task)) continue;
        const int status = task->GetResult().installStatus;
        if (status == StatusFailed || status == StatusCanceled) {
            // Without this, ReportInstalled would later credit the failed download with any
            // version at or above it.
            store.DeleteKey(AcceptedVersionKey);
            store.Flush();
            if (AnalyticsManager::instance) AnalyticsManager::instance->UpdateDownloaded(versionCode, false);
            co_return;
        }
        if (status == StatusDownloaded) {
            downloadedVersion = versionCode;
            if (AnalyticsManager::instance) AnalyticsManager::instance->UpdateDownloaded(versionCode, true);
            co_return;
        }
    }
}

void AppUpdater::Install(const std::string& reason, int versionCode) {
    if (installing) return;
    // Set before the call and not cleared, so further resumes can't trigger a second install.
    installing = true;
    OfferedThisRun = true;
    if (AnalyticsManager::instance) AnalyticsManager::instance->UpdateInstalling(reason, versionCode);
    try {
        Service().CompleteUpdate();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[AppUpdater] Couldn't install the update: ") + error.what());
    }
}

void AppUpdater::ReportInstalled(int installedVersion) {
    engine::KeyValueStore& store = GetEngine().Store();
    const int accepted = store.GetInt(AcceptedVersionKey, 0);
    // Zero means nothing was accepted. With 120 accepted, a running 118 keeps the key waiting,
    // while 120 or 121 reports the install and deletes the key, so it is reported once.
    if (accepted == 0 || installedVersion < accepted) return;
    store.DeleteKey(AcceptedVersionKey);
    store.Flush();
    if (AnalyticsManager::instance) AnalyticsManager::instance->UpdateInstalled(installedVersion);
}

void AppUpdater::OnApplicationPause(bool paused) {
    if (paused) {
        pausedAt = engine::WallClock::UtcNow();
        return;
    }
    if (downloadedVersion == 0 || pausedAt == engine::WallClock::TimePoint{}) return;
    // Converts days to minutes: 0.004 days is 5.76 minutes, enough for the limit of 5.
    const double awayMinutes = engine::WallClock::DaysBetween(pausedAt, engine::WallClock::UtcNow()) * 24.0 * 60.0;
    // If the player isn't at the menu, downloadedVersion stays set and a later resume tries again.
    if (awayMinutes >= AwayMinutesBeforeInstall && PlayerAtMenu()) Install("resume", downloadedVersion);
}

} // namespace Korvan
