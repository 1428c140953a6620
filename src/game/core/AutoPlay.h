#pragma once
// The auto-play switch: whether the scene carries the bot and its driver. Set it before the
// scene is built (the launcher's --bot, tests of the bot); the scene reads it while building.
namespace Korvan {

void SetAutoPlay(bool enabled);
bool AutoPlayEnabled();

} // namespace Korvan
