/*
 * Reads and writes go to StatManager when there is one, otherwise to the list in the player
 * record. RecordList is the way to that list and makes it long enough before handing it out.
 */
#include "game/core/FightStats.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/items/Stat.h"
#include "game/items/StatManager.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {
namespace {

std::vector<int>* RecordList() {
    if (!SaveLoadManager::instance) return nullptr;
    auto& stats = SaveLoadManager::instance->playerData.stats;
    // Only a short list grows, with zeros for the new places; existing values and longer lists
    // stay as they are. Indexing below Count relies on this.
    if (stats.size() < static_cast<std::size_t>(FightStat::Count)) stats.resize(FightStat::Count, 0);
    return &stats;
}

bool ValidId(int id) { return id >= 0 && id < FightStat::Count; }

} // namespace

int GetFightStat(int id) {
    if (StatManager::instance) return StatManager::Read(id);
    auto* stats = RecordList();
    return stats && ValidId(id) ? (*stats)[static_cast<std::size_t>(id)] : 0;
}

void SetFightStat(int id, int value) {
    if (StatManager::instance) {
        StatManager::Set(id, value);
        return;
    }
    if (!ValidId(id)) {
        engine::Log::Warning("[FightStats] no statistic " + std::to_string(id));
        return;
    }
    // A write to a fixed statistic is dropped without a warning, unlike an unknown id.
    if (Stat::IsFixed(id)) return;
    if (auto* stats = RecordList()) (*stats)[static_cast<std::size_t>(id)] = value;
}

// Without a StatManager an unknown id reads as 0, and the write then logs it.
void AddToFightStat(int id, int amount) { SetFightStat(id, GetFightStat(id) + amount); }

void SaveFightStats() {
    if (StatManager::instance) {
        StatManager::Save();
        return;
    }
    // The values already live in the record; only the places nothing counts are kept at zero.
    if (auto* stats = RecordList())
        for (int id = 3; id <= 6; ++id) (*stats)[static_cast<std::size_t>(id)] = 0;
}

} // namespace Korvan
