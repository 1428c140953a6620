#pragma once
// The thirteen lifetime statistics, rebuilt from the player record at every scene start, with
// one row each in the statistics list for the nine that are shown. Whoever counts something
// changes it through Stat::UpdateStat (or Set / Add below) and later calls SaveStats, which
// copies the values into the player record; the caller saves the record.
#include <string>
#include <vector>

#include "engine/core/ComponentRef.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "game/items/Stat.h"

namespace engine {
class SceneObject;
struct Template;
} // namespace engine

namespace Korvan {

class StatManager : public engine::Singleton<StatManager> {
public:
    static constexpr int StatCount = 13;
    // Ids of the statistics that something changes.
    static constexpr int HighestScore = 0;
    static constexpr int Belt = 1;
    static constexpr int EnemiesKilled = 2;
    static constexpr int Deaths = 7;
    static constexpr int CoinsCollected = 8;
    static constexpr int HighestCoinCombo = 9;
    static constexpr int CoinsSpent = 10;
    static constexpr int GiftsOpened = 11;
    static constexpr int DuplicateItemsWon = 12;
    // Every second row of the list.
    static constexpr engine::Color FaintRowColor = engine::Color(1.0f, 1.0f, 1.0f, 15.0f / 255.0f);

    // In id order once Initialize has run (empty before).
    std::vector<Stat> stats;
    // The row template (its root carries a StatContainer) and the list the rows go under;
    // without them the statistics are kept but not shown.
    const engine::Template* statContainerPrefab = nullptr;
    engine::SceneObject* statContainerParent = nullptr;

    // Builds the statistics from the saved list and their rows; runs at scene start. Running it
    // again rebuilds both.
    void Initialize();
    // Replaces the record's list by the thirteen values in id order.
    void SaveStats();

    // nullptr for an id outside 0 to 12 or before Initialize.
    Stat* Get(int id);
    const Stat* Get(int id) const;
    int Value(int id) const;

    // The live instance's statistic; an unknown id or no instance is logged and ignored (0).
    static int Read(int id);
    static void Set(int id, int value);
    // Stops at the ends of the int range rather than wrapping.
    static void Add(int id, int amount);
    // Set when value is higher than the current one.
    static void Raise(int id, int value);
    static void Save();

protected:
    void Start() override;

private:
    static Stat* Live(int id);
    std::vector<engine::ComponentRef<StatContainer>> rows; // each row's root carries its StatContainer
};

} // namespace Korvan
