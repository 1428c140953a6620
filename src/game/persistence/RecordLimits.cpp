#include "game/persistence/RecordLimits.h"

#include <climits>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "game/items/StatManager.h"
#include "game/missions/MissionManager.h"
#include "game/story/GameOverTipManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

void Clamp(int& value, int low, int high, int fallback, const char* name) {
    if (value >= low && value <= high) return;
    engine::Log::Warning(std::string("[SaveLoadManager] saved ") + name + " " + std::to_string(value) +
                         " is outside " + std::to_string(low) + " to " + std::to_string(high) + "; using " +
                         std::to_string(fallback));
    value = fallback;
}

template <class List>
void Cut(List& list, std::size_t most, const char* name) {
    if (list.size() <= most) return;
    engine::Log::Warning(std::string("[SaveLoadManager] saved ") + name + " holds " + std::to_string(list.size()) +
                         " entries; kept the first " + std::to_string(most));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(most), list.end());
}

} // namespace

void KeepInRange(PlayerSaveData& record) {
    // Below 0 nothing would start the tutorial; past "passed" means the same as "passed".
    const int tutorial = record.tutorialIndex < 0 ? 0 : TutorialManager::TutorialPassed;
    Clamp(record.tutorialIndex, 0, TutorialManager::TutorialPassed, tutorial, "tutorialIndex");
    // TipCount itself is the saved form of "the last tip was shown": the rotation starts again.
    Clamp(record.lastTipIndex, 0, GameOverTipManager::TipCount, 0, "lastTipIndex");
    // Above the top belt the level is a fight's hit count, so only a negative level is wrong.
    Clamp(record.storyLevel, 0, INT_MAX, 0, "storyLevel");
    Cut(record.stats, StatManager::StatCount, "stats");
}

void KeepInRange(MissionData& record) { Cut(record.missionsData, MissionManager::missionCount, "missionsData"); }

} // namespace Korvan
