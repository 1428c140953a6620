#pragma once
// The desktop stand-in for a store's in-app update service. It answers as a store would, from a
// description of what the store holds (a JSON file in the data folder, "update-service.json",
// or one set by a test); without one there is never an update.
//
//   {
//     "availableVersionCode": 121,     // 0 or absent: no update
//     "immediateInProgress": false,    // an immediate update was started and not finished
//     "immediateAllowed": true, "flexibleAllowed": true,
//     "installStatus": "none",         // or "downloaded": a flexible download finished earlier
//     "answer": "ask",                 // the flow's answer: "accept", "decline", "fail", or "ask"
//                                      // (the player answers in the game's dialog)
//     "download": "downloaded",        // how a flexible download ends: "downloaded", "failed", "canceled"
//     "downloadSeconds": 20,           // how long it takes
//     "responseSeconds": 0.2,          // how long every request takes
//     "unavailable": ""                // non-empty: the service cannot be reached (this message)
//   }
//
// Requests return tasks that complete after responseSeconds of real time (Time's real clock), as
// a store's do; callers poll them. Single-threaded.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Thrown by requests when the service cannot be reached.
class AppUpdateUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class StoreTask {
public:
    StoreTask(double readyAtValue, bool successfulValue, T resultValue)
        : readyAt(readyAtValue), successful(successfulValue), result(std::move(resultValue)) {}
    bool IsComplete() const;
    bool IsSuccessful() const { return IsComplete() && successful; }
    const T& GetResult() const { return result; }

private:
    friend class AppUpdateService;
    double readyAt;
    bool successful;
    T result;
};

class AppUpdateService {
public:
    static constexpr const char* FileName = "update-service.json";

    // Values as the store reports them.
    static constexpr int Flexible = 0, Immediate = 1;
    static constexpr int UpdateNotAvailable = 1, UpdateAvailable = 2, ImmediateUpdateInProgress = 3;
    static constexpr int StatusUnknown = 0, StatusPending = 1, StatusDownloading = 2, StatusInstalled = 4,
                         StatusFailed = 5, StatusCanceled = 6, StatusDownloaded = 11;
    static constexpr int ResultOk = -1, ResultCanceled = 0, ResultFailed = 1;

    struct Info {
        int availability = UpdateNotAvailable;
        int availableVersionCode = 0;
        int installStatus = StatusUnknown;
        bool immediateAllowed = false;
        bool flexibleAllowed = false;
        int downloadPercent = 0;
        bool IsUpdateTypeAllowed(int type) const { return type == Immediate ? immediateAllowed : flexibleAllowed; }
    };

    explicit AppUpdateService(std::filesystem::path folder = {});

    // What the store holds; replaces the file's description (tests, the dialog's answer).
    void SetDescription(nlohmann::json description);
    const nlohmann::json& Description() const { return description; }

    std::shared_ptr<StoreTask<Info>> GetAppUpdateInfo();
    // Starts the update flow; its task completes with ResultOk, ResultCanceled or ResultFailed.
    // With the answer "ask" it stays open until AnswerFlow.
    std::shared_ptr<StoreTask<int>> StartUpdateFlow(const Info& info, int type);
    // The player's answer in the update dialog (only while a flow asks).
    void AnswerFlow(bool accepted);
    bool FlowAsking() const { return asking != nullptr; }
    int AskingType() const { return askingType; }
    // Installs a finished flexible download (the desktop stand-in records it and logs).
    void CompleteUpdate();
    bool UpdateCompleted() const { return completed; }
    // 0..100 while a flexible download runs.
    int DownloadPercent() const;
    bool Downloading() const;

private:
    void LoadFile();
    void ThrowIfUnavailable() const;
    double Now() const;
    double ResponseSeconds() const;
    int CurrentInstallStatus() const;

    std::filesystem::path file;
    nlohmann::json description = nlohmann::json::object();
    std::shared_ptr<StoreTask<int>> asking;
    int askingType = Flexible;
    std::optional<double> downloadStartedAt;
    bool completed = false;
};

} // namespace engine
