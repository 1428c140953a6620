#include "game/core/RunSummary.h"

#include <algorithm>

#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/scoring/RunTally.h"

namespace Korvan {

std::map<std::string, std::string> GameSummary() {
    // The run still going counts with what it has so far.
    long long kills = RunTally::kills;
    int best = RunTally::bestScore;
    if (SceneManager::instance && SceneManager::instance->RunInProgress()) {
        if (NpcManager::instance) kills += NpcManager::instance->killCount;
        if (SceneManager::instance->isEndless && EndlessManager::instance)
            best = std::max(best, EndlessManager::instance->point);
    }
    std::map<std::string, std::string> summary{{"runs", std::to_string(RunTally::runs)},
                                               {"kills", std::to_string(kills)},
                                               {"best_score", std::to_string(best)}};
    if (const NpcManager* npcs = NpcManager::instance) {
        summary["pool_total"] = std::to_string(npcs->PoolTotal());
        summary["pool_lost"] = std::to_string(npcs->LostCount());
    }
    return summary;
}

} // namespace Korvan
