#pragma once
// The game's figures for the headless summary line: runs, kills, best score and the enemy pool.
#include <map>
#include <string>

namespace engine {
class KeyValueStore;
} // namespace engine

namespace Korvan {

// Extra key=value figures for the headless summary line (state_hash over the given store); a run
// still going counts with what it has so far.
std::map<std::string, std::string> GameSummary(const engine::KeyValueStore& store);
// A hash (16 hex digits) of every value in the store and the run's score, kills and coins, for
// telling whether two runs (a recording and its replay) ended the same.
std::string StateHash(const engine::KeyValueStore& store);

} // namespace Korvan
