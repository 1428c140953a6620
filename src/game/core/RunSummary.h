#pragma once
// The game's figures for the headless summary line: runs, kills, best score and the enemy pool.
#include <map>
#include <string>

namespace Korvan {

// Extra key=value figures for the headless summary line; a run still going counts with what it
// has so far.
std::map<std::string, std::string> GameSummary();

} // namespace Korvan
