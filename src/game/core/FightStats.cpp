#include "game/core/FightStats.h"

#include "game/items/StatManager.h"

namespace Korvan {

int GetFightStat(int id) { return StatManager::Read(id); }

void SetFightStat(int id, int value) { StatManager::Set(id, value); }

void AddToFightStat(int id, int amount) { StatManager::Add(id, amount); }

void SaveFightStats() { StatManager::Save(); }

} // namespace Korvan
