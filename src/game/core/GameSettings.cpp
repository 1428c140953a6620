/*
 * Gives the leaderboard and privacy policy addresses fallback values, which code started without a
 * settings file can read.
 */
#include "game/core/GameSettings.h"

#include "engine/platform/Settings.h"

namespace Korvan {

void ApplyGameSettingDefaults(engine::Settings& settings) {
    settings.SetDefault("leaderboardBaseUrl", "https://leaderboard.roninrush.invalid/");
    settings.SetDefault("privacyPolicyUrl", "https://roninrush.invalid/privacy");
}

} // namespace Korvan
