#pragma once
// The game's own settings with their defaults, added to the engine's: the leaderboard's base
// address and the privacy policy's address. The launcher and the game harness apply them before
// the settings file, so a file or a --set still wins.
namespace engine {
class Settings;
}

namespace Korvan {

// Sets each game setting that nothing has set yet.
void ApplyGameSettingDefaults(engine::Settings& settings);

} // namespace Korvan
