#pragma once
// The game's figures for the headless summary line: runs, kills, best score and the enemy pool.
#include <map>
#include <string>

namespace Korvan {

// Extra key=value figures for the headless summary line; a run still going counts with what it
// has so far.
std::map<std::string, std::string> GameSummary();
// A hash (16 hex digits) of every stored value and the run's score, kills and coins, for telling
// whether two runs (a recording and its replay) ended the same.
std::string StateHash();

} // namespace Korvan
