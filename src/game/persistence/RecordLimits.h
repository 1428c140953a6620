#pragma once
// Saved values the game uses as positions or list lengths, brought back into the range the game
// can use as the records are loaded. A record edited by hand or damaged on the way could
// otherwise hold input off for ever (a tutorial step that does not exist) or make every frame
// walk a list far longer than the game has use for. Each change is logged as a warning.
#include "game/persistence/SaveRecords.h"

namespace Korvan {

// tutorialIndex, lastTipIndex and storyLevel into their ranges; the statistics list cut to
// the statistics that exist.
void KeepInRange(PlayerSaveData& record);
// The mission list cut to one belt's set.
void KeepInRange(MissionData& record);

} // namespace Korvan
