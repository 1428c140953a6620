// ronin-rush: the game in a window, or headless for tests, soak runs and screenshots.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Device.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/resources/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/platform/QuitSignal.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "LogFilter.h"
#include "gallery/UiGallery.h"
#include "game/core/AutoPlay.h"
#include "game/core/GameSettings.h"
#include "game/core/RunSummary.h"
#include "game/items/ItemManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TidewalkerPromo.h"
#include "game/scene/GameScene.h"

namespace {

constexpr int ReplayErrorStatus = 4;
constexpr int DataFolderInUseStatus = 5;

void PrintSummary(const engine::RunSummary& run, const engine::KeyValueStore& store) {
    std::printf("frames=%lld simulated_s=%.1f wall_s=%.3f fps=%.0f", run.frames, run.simulatedSeconds, run.wallSeconds,
                run.FramesPerSecond());
    for (const auto& [key, value] : Korvan::GameSummary(store)) std::printf(" %s=%s", key.c_str(), value.c_str());
    std::printf("\n");
}

// A folder of its own for a replay's device files, removed when the replay ends: a replay
// leaves the player's data folder alone unless --data-dir names one.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ronin-rush-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

} // namespace

// Who the application is: its data folder and usage name, and its window title.
constexpr const char* AppName = "ronin-rush";
constexpr const char* AppTitle = "Ronin Rush: Night Sentinel";
constexpr const char* NoDisplayMessage = "ronin-rush: no display could be opened; try --headless --seconds N\n";
constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

int main(int argc, char** argv) {
    // One malloc arena for every thread. The helper threads (sound renders, the mixer, the
    // software renderer's workers) each got an arena of their own that kept 1 to 7 MB resident
    // after its thread had finished with it (12 MB in all). The one lock costs nothing here:
    // the audio thread allocates only when a note starts (a few times a second), the others
    // in large blocks.
    mallopt(M_ARENA_MAX, 1);
    const engine::ParsedLaunch parsed = engine::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error) {
        std::fprintf(stderr, "ronin-rush: %s\n%s", parsed.error->c_str(), engine::LaunchUsage(AppName).c_str());
        return 2;
    }
    const engine::LaunchOptions& options = parsed.options;
    if (options.showHelp) {
        std::fputs(engine::LaunchUsage(AppName).c_str(), stdout);
        return 0;
    }

    app::DisableDebugLogsInRelease();
    // A terminal's Ctrl+C or a system shutdown ends the frame loop and saves like a window close.
    engine::QuitSignal::Install();

    std::unique_ptr<engine::InputReplay> replay;
    if (!options.replayFile.empty()) {
        std::string error;
        replay = engine::InputReplay::Load(options.replayFile, error);
        if (!replay) {
            std::fprintf(stderr, "ronin-rush: %s\n", error.c_str());
            return ReplayErrorStatus;
        }
    }

    std::unique_ptr<ScratchFolder> scratch;
    std::filesystem::path dataFolder;
    if (replay && options.dataDir.empty()) {
        scratch = std::make_unique<ScratchFolder>();
        dataFolder = scratch->path;
    } else {
        dataFolder = engine::ResolveDataFolder(options.dataDir, AppName);
        std::error_code ec;
        std::filesystem::create_directories(dataFolder, ec);
        if (ec) engine::Log::Error("[App] cannot create the data folder " + dataFolder.string() + ": " + ec.message());
    }
    engine::Device::SetDataFolder(dataFolder);

    // One copy of the game per data folder: a second one would overwrite the first one's runs.
    // It stops with a clear message rather than playing a session it could not keep.
    std::unique_ptr<engine::FolderLock> folderLock;
    if (!scratch) {
        folderLock = std::make_unique<engine::FolderLock>(dataFolder);
        if (folderLock->Result() == engine::FolderLock::Outcome::InUse) {
            const std::string holder = folderLock->Holder().empty() ? "" : " (process " + folderLock->Holder() + ")";
            const std::string message = "the data folder " + dataFolder.string() + " is in use by another copy of the game" +
                                        holder + "; close that one first, or choose another folder with --data-dir";
            engine::Log::Error("[App] " + message);
            const bool windowed = !options.headless && options.screenshotFile.empty();
            if (windowed)
                engine::Window::ShowError(AppTitle, std::string(AppTitle) + " is already running with the data folder " +
                                                        dataFolder.string() + holder +
                                                        ".\n\nClose that copy first, or start this one with another --data-dir.");
            return DataFolderInUseStatus;
        }
        if (folderLock->Result() == engine::FolderLock::Outcome::Failed)
            engine::Log::Warning("[App] " + folderLock->Error() + "; running without the folder lock");
    }

    engine::Settings settings;
    Korvan::ApplyGameSettingDefaults(settings);
    const std::filesystem::path settingsFile = !options.settingsFile.empty() ? std::filesystem::path(options.settingsFile)
                                               : scratch ? engine::ResolveDataFolder("", AppName) / "settings.json"
                                                         : dataFolder / "settings.json";
    settings.LoadFile(settingsFile);
    for (const auto& assignment : options.settingOverrides) settings.ApplyOverride(assignment);
    engine::Resources::ConfigureSearchRoots(settings.GetString("assetsDir"));

    std::unique_ptr<engine::KeyValueStore> store;
    if (replay && options.dataDir.empty()) {
        store = std::make_unique<engine::MemoryStore>();
    } else {
        store = engine::SqliteStore::Open(dataFolder / "store.db");
    }
    if (replay) {
        // The replay starts from the records the recording started from; it will not mix them
        // into records a named folder already holds.
        if (!store->Keys().empty()) {
            std::fprintf(stderr, "ronin-rush: %s already holds saved records; replay into an empty --data-dir\n",
                         dataFolder.string().c_str());
            return ReplayErrorStatus;
        }
        replay->ApplySnapshot(*store);
        store->Flush();
        if (replay->ClockStart() > 0) engine::WallClock::Pin(static_cast<std::time_t>(replay->ClockStart()));
    }

    const std::uint32_t seed = replay && !options.seedGiven ? replay->Seed() : options.seed;
    const bool autoPlay = options.bot || (replay && replay->AutoPlay());
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        const std::time_t start = std::time(nullptr);
        std::string error;
        recorder = engine::InputRecorder::Open(options.recordFile, seed, start, autoPlay, *store, error);
        if (!recorder) {
            std::fprintf(stderr, "ronin-rush: %s\n", error.c_str());
            return 2;
        }
        engine::WallClock::Pin(start);
    }
    // A pinned calendar clock: saved times then repeat from run to run (the determinism check).
    if (options.clockStart > 0 && !recorder && !replay) engine::WallClock::Pin(static_cast<std::time_t>(options.clockStart));
    engine::Input::SetTap(recorder ? static_cast<engine::Input::InputTap*>(recorder.get()) : replay.get());

    const bool offscreenOnly = options.headless || !options.screenshotFile.empty();
    engine::Engine engine({.headless = offscreenOnly, .seed = seed, .serviceFolder = dataFolder}, *store, settings);
    // A headless run without a screenshot builds no frame at all.
    engine.Render().SetNothingDrawn(options.headless && options.screenshotFile.empty());
    // What the launch records before the scene builds: the analytics' user and player type, the
    // promotion's launch count (store, files and the network interfaces; no SDL).
    const auto recordLaunch = [&engine, &store] {
        engine.Analytics().SetUserId(engine::Device::UniqueIdentifier());
        Korvan::AnalyticsManager::StartAnalytics(*store, engine.Analytics(), engine::Device::HasNetworkConnection());
        Korvan::TidewalkerPromo::CountLaunch(*store);
    };
    // Recorded and replayed runs step by the fixed frame time in the window too.
    const float fixedStep = (recorder || replay) ? engine::FrameLoop::HeadlessFrameTime : 0.0f;
    int status = 0;
    // The item catalogue is read when the scene starts; without it there is no game to run.
    try {
        Korvan::SetAutoPlay(autoPlay);
        const std::function<void(engine::Scene&)> builder = options.uiGallery ? std::function<void(engine::Scene&)>(engine::BuildUiGallery)
                                                                                : std::function<void(engine::Scene&)>(Korvan::BuildGameScene);
        if (offscreenOnly) {
            recordLaunch();
            engine.LoadScene(builder);
        }

        if (!options.screenshotFile.empty()) {
            status = engine::FrameLoop::Screenshot(engine, options.screenshotFile, options.screenshotAt) ? 0 : 1;
        } else if (options.headless) {
            double seconds = options.seconds;
            if (replay && seconds <= 0.0) seconds = replay->EndFrame() * static_cast<double>(engine::FrameLoop::HeadlessFrameTime);
            PrintSummary(engine::FrameLoop::RunHeadless(engine, seconds), engine.Store());
        } else if (!engine::Window::StartVideo()) { // before the helper thread below
            std::fputs(NoDisplayMessage, stderr);
            status = 1;
        } else {
            // The launch's records, the scene build and the first frame (all but drawing it) on a
            // helper thread while the window opens: opening is mostly the display server and the
            // driver, and neither touches the store or the scene. Nothing else runs meanwhile; the
            // window tells Screen its size once that is done (the frame was laid out for the size
            // the window was asked for, and is built again if it came out otherwise).
            auto build = std::async(std::launch::async, [&engine, &builder, &recordLaunch, fixedStep] {
                recordLaunch();
                engine.LoadScene(builder);
                engine::FrameLoop::StepFirstFrameAhead(engine, WindowWidth, WindowHeight, fixedStep);
            });
            auto window = engine::Window::Open(AppTitle, WindowWidth, WindowHeight, false);
            build.get(); // a broken item catalogue throws here, as it did before the window
            if (window) window->ReportToScreen();
            if (!window) {
                std::fputs(NoDisplayMessage, stderr);
                status = 1;
            } else {
                double seconds = options.seconds;
                if (replay && seconds <= 0.0) seconds = replay->EndFrame() * static_cast<double>(fixedStep);
                // Sound only with a window: headless runs and screenshots stay on the silent
                // backend. The device opens once the first frame is up; what plays by then
                // (the music) carries on in it.
                engine::FrameLoop::RunWindowed(engine, *window, seconds, fixedStep, [&engine, &window] {
                    window->StartControllers();
                    engine.Audio().OpenDevice();
                });
            }
        }
    } catch (const Korvan::ItemConfigError& error) {
        std::fprintf(stderr, "ronin-rush: %s\n", error.what());
        status = 3;
    }
    engine::Input::SetTap(nullptr);
    if (recorder) {
        recorder->Finish();
        if (recorder->Failed()) {
            std::fprintf(stderr, "ronin-rush: the recording %s could not be written completely\n", options.recordFile.c_str());
            if (status == 0) status = 2;
        }
    }
    return status;
}
