#pragma once
#include "engine/core/ComponentRef.h"
// One lifetime statistic. Its id is its place in StatManager::stats and in the saved list.
#include <string>

namespace Korvan {

class StatContainer;

class Stat {
public:
    Stat(int statId, std::string statDescription, std::string statSuffix)
        : id(statId), description(std::move(statDescription)), suffix(std::move(statSuffix)) {}

    int id = 0;
    std::string description; // localized label, empty for the hidden ones
    int value = 0;
    std::string suffix;      // put straight after the value
    engine::ComponentRef<StatContainer> statContainer; // its row; empty for hidden statistics

    // Ids 3 to 6 only keep their places: nothing changes them.
    static bool IsFixed(int statId) { return statId >= 3 && statId <= 6; }

    // Sets the value and rewrites the row; does nothing for the fixed ids.
    void UpdateStat(int newValue);
    // What the row shows for the current value: the belt's name for statistic 1, else the
    // value followed by the suffix.
    std::string ValueText() const;
};

} // namespace Korvan
