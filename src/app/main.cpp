// ronin-rush: the game in a window, or headless for tests, soak runs and screenshots.
#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/store/SqliteStore.h"
#include "LogFilter.h"
#include "gallery/UiGallery.h"
#include "game/core/AutoPlay.h"
#include "game/core/RunSummary.h"
#include "game/items/ItemManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/scene/GameScene.h"

namespace {

void PrintSummary(const engine::RunSummary& run) {
    std::printf("frames=%lld simulated_s=%.1f wall_s=%.3f fps=%.0f", run.frames, run.simulatedSeconds, run.wallSeconds,
                run.FramesPerSecond());
    for (const auto& [key, value] : Korvan::GameSummary()) std::printf(" %s=%s", key.c_str(), value.c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const engine::ParsedLaunch parsed = engine::ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.error) {
        std::fprintf(stderr, "ronin-rush: %s\n%s", parsed.error->c_str(), engine::LaunchUsage());
        return 2;
    }
    const engine::LaunchOptions& options = parsed.options;
    if (options.showHelp) {
        std::fputs(engine::LaunchUsage(), stdout);
        return 0;
    }

    app::DisableDebugLogsInRelease();

    const std::filesystem::path dataFolder = engine::ResolveDataFolder(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (ec) engine::Log::Error("[App] cannot create the data folder " + dataFolder.string() + ": " + ec.message());
    engine::Device::SetDataFolder(dataFolder);

    engine::Settings settings;
    settings.LoadFile(options.settingsFile.empty() ? dataFolder / "settings.json"
                                                  : std::filesystem::path(options.settingsFile));
    for (const auto& assignment : options.settingOverrides) settings.ApplyOverride(assignment);
    engine::Resources::ConfigureSearchRoots(settings.GetString("assetsDir"));

    auto store = engine::SqliteStore::Open(dataFolder / "store.db");
    const bool offscreenOnly = options.headless || !options.screenshotFile.empty();
    engine::Engine engine({.headless = offscreenOnly, .seed = options.seed, .serviceFolder = dataFolder}, *store, settings);
    Korvan::AnalyticsManager::StartAnalytics(*store, engine.Analytics(), engine::Device::HasNetworkConnection());
    // The item catalogue is read when the scene starts; without it there is no game to run.
    try {
        Korvan::SetAutoPlay(options.bot);
        engine.LoadScene(options.uiGallery ? std::function<void(engine::Scene&)>(engine::BuildUiGallery)
                                           : std::function<void(engine::Scene&)>(Korvan::BuildGameScene));

        if (!options.screenshotFile.empty()) {
            return engine::FrameLoop::Screenshot(engine, options.screenshotFile, options.screenshotAt) ? 0 : 1;
        }
        if (options.headless) {
            PrintSummary(engine::FrameLoop::RunHeadless(engine, options.seconds));
            return 0;
        }
        auto window = engine::Window::Open("Ronin Rush: Night Sentinel", 1280, 720);
        if (!window) {
            std::fprintf(stderr, "ronin-rush: no display could be opened; try --headless --seconds N\n");
            return 1;
        }
        engine::FrameLoop::RunWindowed(engine, *window, options.seconds);
        return 0;
    } catch (const Korvan::ItemConfigError& error) {
        std::fprintf(stderr, "ronin-rush: %s\n", error.what());
        return 3;
    }
}
