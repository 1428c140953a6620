#include "game/core/FightStats.h"

#include <string>

#include "engine/core/Log.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {
namespace {

std::vector<int>* StatList() {
    if (!SaveLoadManager::instance) return nullptr;
    auto& stats = SaveLoadManager::instance->playerData.stats;
    if (stats.size() < static_cast<std::size_t>(FightStat::Count)) stats.resize(FightStat::Count, 0);
    return &stats;
}

bool Counted(int id) { return id >= 0 && id < FightStat::Count && (id < 3 || id > 6); }

} // namespace

int GetFightStat(int id) {
    auto* stats = StatList();
    if (!stats || id < 0 || id >= FightStat::Count) return 0;
    return (*stats)[static_cast<std::size_t>(id)];
}

void SetFightStat(int id, int value) {
    if (!Counted(id)) {
        if (id < 0 || id >= FightStat::Count) engine::Log::Warning("[FightStats] no statistic " + std::to_string(id));
        return;
    }
    if (auto* stats = StatList()) (*stats)[static_cast<std::size_t>(id)] = value;
}

void AddToFightStat(int id, int amount) { SetFightStat(id, GetFightStat(id) + amount); }

void SaveFightStats() {
    // The values already live in the record; only the places nothing counts are kept at zero.
    if (auto* stats = StatList())
        for (int id = 3; id <= 6; ++id) (*stats)[static_cast<std::size_t>(id)] = 0;
}

} // namespace Korvan
