/*
 * Samples frame times during active play and turns them into one stored verdict. Awake either
 * reapplies a stored cap or starts measuring; Update then collects frames until Decide ends the
 * measurement, sets the cap or clears it, and saves the result.
 */
#include "game/services/FrameRateGovernor.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/services/AnalyticsManager.h"

namespace Korvan {

void FrameRateGovernor::Awake() {
    engine::KeyValueStore& store = GetEngine().Store();
    const int launches = store.GetInt(LaunchesKey, 0);
    const bool capped = store.GetInt(CappedKey, 0) == 1;
    // With 18 stored, 19 is written and the cap stays; with 19 stored, 19 + 1 reaches 20 and the
    // machine is measured again.
    if (capped && store.GetString(CappedVersionKey) == engine::Device::AppVersion() && launches + 1 < RecheckLaunches) {
        store.SetInt(LaunchesKey, launches + 1);
        store.Flush();
        engine::Screen::SetTargetFrameRate(CappedFrameRate);
        return;
    }
    measuring = true;
}

bool FrameRateGovernor::PlayGoesOn() const {
    const SceneManager* scene = SceneManager::instance;
    if (!scene || !scene->gameStarted) return false;
    if (engine::Time::TimeScale() == 0.0f) return false;
    return !(MenuManager::instance && MenuManager::instance->isPaused);
}

void FrameRateGovernor::Update() {
    if (!measuring) return;
    if (!PlayGoesOn()) {
        // An interruption restarts the warm-up but keeps the samples gathered so far.
        playTime = 0.0f;
        return;
    }
    const float frame = engine::Time::UnscaledDeltaTime();
    playTime += frame;
    // A frame over the limit, such as a loading hitch, still counts towards playTime but not
    // towards the average.
    if (frame > MaxFrameSeconds || playTime < WarmUpSeconds) return;
    ++sampledFrames;
    sampledTime += frame;
    if (sampledTime < SampleSeconds) return;
    Decide();
}

void FrameRateGovernor::Decide() {
    measuring = false;
    // At least SampleSeconds have been sampled, so the divisor isn't zero. 600 frames in 12 s give
    // 50 fps, below 54, and the cap is set.
    const float average = static_cast<float>(sampledFrames) / sampledTime;
    engine::KeyValueStore& store = GetEngine().Store();
    if (average < MinFps) {
        engine::Screen::SetTargetFrameRate(CappedFrameRate);
        store.SetInt(CappedKey, 1);
        store.SetString(CappedVersionKey, engine::Device::AppVersion());
        store.SetInt(LaunchesKey, 0);
        if (AnalyticsManager::instance) AnalyticsManager::instance->FrameRateCapped(average);
    } else if (store.GetInt(CappedKey, 0) == 1) {
        store.SetInt(CappedKey, 0);
        if (AnalyticsManager::instance) AnalyticsManager::instance->FrameRateCapLifted(average);
    }
    store.Flush();
    char line[160];
    std::snprintf(line, sizeof line, "[FrameRate] %.1f fps over %.1f s of play; now targeting %d fps", average,
                  sampledTime, engine::Screen::TargetFrameRate());
    engine::Log::Info(line);
}

} // namespace Korvan
