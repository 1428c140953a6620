/*
 * Plays the part of a store's update service from a JSON description and the real-time clock.
 * GetAppUpdateInfo turns the description into a snapshot, and StartUpdateFlow either answers from
 * it or leaves a task open for AnswerFlow; the tasks count as complete once the clock reaches
 * their readyAt. An accepted flexible update stores only its start time, and status and percentage
 * are worked out from that on request, so nothing has to be updated per frame. CompleteUpdate sets
 * a flag that outranks the download until SetDescription clears it.
 */
#include "engine/platform/AppUpdateService.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/JsonParse.h"
#include "engine/data/TextFile.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Looks the key up on each call, so a bad value logs its warning again with every query. An absent
// key gives the fallback silently.
template <class T>
T Read(const nlohmann::json& description, const char* key, T fallback) {
    const auto it = description.find(key);
    if (it == description.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) return it->get<std::string>();
    } else {
        if (it->is_number()) {
            const double value = it->get<double>();
            // Checked before the cast because converting a double that does not fit an int is
            // undefined. The cast drops the fraction: 2.9 read as int gives 2.
            if (value >= -1e9 && value <= 1e9) return static_cast<T>(value);
        }
    }
    Log::Warning(std::string("[AppUpdate] ignoring \"") + key + "\" in the update description: wrong type or range");
    return fallback;
}

} // namespace

template <class T>
bool StoreTask<T>::IsComplete() const {
    return Time::RealtimeExact() >= readyAt;
}
// IsComplete is defined in this source file, not in the header, so each result type used elsewhere
// needs an instantiation here.
template class StoreTask<AppUpdateService::Info>;
template class StoreTask<int>;

AppUpdateService::AppUpdateService(std::filesystem::path folder) {
    if (!folder.empty()) file = folder / FileName;
    LoadFile();
}

void AppUpdateService::LoadFile() {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    std::string error;
    const std::optional<std::string> text = ReadTextFile(file, error);
    std::optional<nlohmann::json> parsed = text ? ParseJson(*text, error) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        Log::Error("[AppUpdate] " + (text ? file.string() + " is not a JSON object" : error) +
                   "; the store has no update");
        return;
    }
    description = std::move(*parsed);
}

// Download, open question and completion belong to the old description, so they are cleared along
// with it.
void AppUpdateService::SetDescription(nlohmann::json value) {
    description = value.is_object() ? std::move(value) : nlohmann::json::object();
    downloadStartedAt.reset();
    asking.reset();
    completed = false;
}

double AppUpdateService::Now() const { return Time::RealtimeExact(); }

double AppUpdateService::ResponseSeconds() const {
    return std::clamp(Read<double>(description, "responseSeconds", 0.2), 0.0, 3600.0);
}

void AppUpdateService::ThrowIfUnavailable() const {
    const std::string message = Read<std::string>(description, "unavailable", "");
    if (!message.empty()) throw AppUpdateUnavailable(message);
}

bool AppUpdateService::Downloading() const {
    return downloadStartedAt && Now() - *downloadStartedAt < Read<double>(description, "downloadSeconds", 20.0);
}

int AppUpdateService::DownloadPercent() const {
    if (!downloadStartedAt) return 0;
    // The lower bound avoids dividing by zero when downloadSeconds is 0. Five seconds into a 20
    // second download gives 0.25, so 25.
    const double length = std::max(0.001, Read<double>(description, "downloadSeconds", 20.0));
    return static_cast<int>(std::clamp((Now() - *downloadStartedAt) / length, 0.0, 1.0) * 100.0);
}

// The order sets the priority: a completed update first, then a download started in this run, and
// only then the description's "installStatus".
int AppUpdateService::CurrentInstallStatus() const {
    if (completed) return StatusInstalled;
    if (downloadStartedAt) {
        if (Downloading()) return StatusDownloading;
        const std::string end = Read<std::string>(description, "download", "downloaded");
        if (end == "failed") return StatusFailed;
        if (end == "canceled") return StatusCanceled;
        // Any other word for "download" counts as a successful end.
        return StatusDownloaded;
    }
    return Read<std::string>(description, "installStatus", "none") == "downloaded" ? StatusDownloaded : StatusUnknown;
}

std::shared_ptr<StoreTask<AppUpdateService::Info>> AppUpdateService::GetAppUpdateInfo() {
    ThrowIfUnavailable();
    Info info;
    info.availableVersionCode = std::max(0, Read<int>(description, "availableVersionCode", 0));
    // An unfinished immediate update takes precedence over a merely available one.
    if (Read<bool>(description, "immediateInProgress", false)) info.availability = ImmediateUpdateInProgress;
    else if (info.availableVersionCode > 0) info.availability = UpdateAvailable;
    info.immediateAllowed = info.availableVersionCode > 0 && Read<bool>(description, "immediateAllowed", true);
    info.flexibleAllowed = info.availableVersionCode > 0 && Read<bool>(description, "flexibleAllowed", true);
    info.installStatus = CurrentInstallStatus();
    info.downloadPercent = DownloadPercent();
    // The task holds a copy of info made now, so a download that moves on during the wait does not
    // change it.
    return std::make_shared<StoreTask<Info>>(Now() + ResponseSeconds(), true, info);
}

std::shared_ptr<StoreTask<int>> AppUpdateService::StartUpdateFlow(const Info& info, int type) {
    ThrowIfUnavailable();
    // The permission is read from the caller's Info, not from the description. A default Info
    // allows neither type and ends here.
    if (!info.IsUpdateTypeAllowed(type)) throw std::invalid_argument("this update type is not allowed");
    const std::string answer = Read<std::string>(description, "answer", "ask");
    if (answer == "ask") {
        // Open until the player answers the dialog.
        asking = std::make_shared<StoreTask<int>>(1e300, true, ResultCanceled);
        // AnswerFlow gets only yes or no, so the type is kept to decide whether acceptance starts
        // a download.
        askingType = type;
        return asking;
    }
    // Any answer other than "accept", "decline" or "ask" gives ResultFailed.
    const int result = answer == "accept" ? ResultOk : answer == "decline" ? ResultCanceled : ResultFailed;
    // The download clock starts at once, before the returned task completes. Immediate updates
    // start no download.
    if (result == ResultOk && type == Flexible) downloadStartedAt = Now();
    return std::make_shared<StoreTask<int>>(Now() + ResponseSeconds(), true, result);
}

void AppUpdateService::AnswerFlow(bool accepted) {
    if (!asking) return;
    // The caller holds the same task object, so these writes reach it. Setting readyAt to the
    // present completes it without the usual response delay.
    asking->result = accepted ? ResultOk : ResultCanceled;
    asking->readyAt = Now();
    if (accepted && askingType == Flexible) downloadStartedAt = Now();
    // Drops only the service's own reference; the caller's task stays valid.
    asking.reset();
}

void AppUpdateService::CompleteUpdate() {
    completed = true;
    Log::Info("[AppUpdate] the downloaded update would be installed now; the desktop build keeps running");
}

} // namespace engine
