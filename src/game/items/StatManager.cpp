/*
 * Keeps the lifetime statistics in a list indexed by id and shows them as rows. Initialize builds
 * the list and rows from the definitions and fills in the saved values; game code then changes
 * them through the static functions, which find the live instance through Live. Changes stay in
 * this list until Save copies them into the player data, and nothing here writes that data to
 * storage.
 */
#include "game/items/StatManager.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/StatContainer.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {
namespace {

struct StatDefinition {
    const char* labelKey;  // nullptr: no label
    const char* suffixKey; // localized suffix, or nullptr
    const char* suffix;    // literal suffix, or nullptr
};

// By id. Ids 3 to 6 hold places only.
constexpr std::array<StatDefinition, StatManager::StatCount> Definitions = {{
    {"highestScore", "pointsSuffixLetter", nullptr},
    {"belt", nullptr, nullptr},
    {"enemiesKilled", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, "s"},
    {nullptr, nullptr, nullptr},
    {"deaths", nullptr, nullptr},
    {"coinsCollected", "coinsSuffixLetter", nullptr},
    {"highestCoinCombo", nullptr, nullptr},
    {"coinsSpent", nullptr, nullptr},
    {"giftsOpened", nullptr, nullptr},
    {"duplicateItemsWon", nullptr, nullptr},
}};

bool ValidId(int id) { return id >= 0 && id < StatManager::StatCount; }

} // namespace

void StatManager::Start() { Initialize(); }

// Can run again: the old rows are destroyed first, and labels and suffixes are fetched anew in the
// language then set. Values are read from the player data again, so changes not yet copied there
// by SaveStats are lost, and pointers from Get become invalid.
void StatManager::Initialize() {
    for (const engine::ComponentRef<StatContainer>& row : rows)
        if (StatContainer* container = row.Get()) GetScene().Destroy(container->Object());
    rows.clear();

    stats.clear();
    // Rows keep pointers into this vector. They are taken in the second loop, once the list is
    // full, so no later growth can move the statistics under them.
    stats.reserve(StatCount);
    for (int id = 0; id < StatCount; ++id) {
        const StatDefinition& definition = Definitions[static_cast<std::size_t>(id)];
        std::string label = definition.labelKey ? LanguageManager::Text(definition.labelKey) : std::string();
        std::string suffix = definition.suffixKey ? LanguageManager::Text(definition.suffixKey)
                                                  : std::string(definition.suffix ? definition.suffix : "");
        stats.emplace_back(id, std::move(label), std::move(suffix));
    }

    static const std::vector<int> none;
    const std::vector<int>& saved = SaveLoadManager::instance ? SaveLoadManager::instance->playerData.stats : none;
    if (!SaveLoadManager::instance) engine::Log::Warning("[StatManager] no saved records; every statistic starts at 0");

    int rowNumber = 0;
    for (Stat& stat : stats) {
        if (Stat::IsFixed(stat.id)) continue;
        // Counts shown statistics, not ids, so the striping stays even across the skipped ids 3 to
        // 6: ids 0, 1 and 2 are rows 1 to 3 and id 7 is row 4, a faint one.
        ++rowNumber;
        if (statContainerPrefab && statContainerParent) {
            engine::SceneObject& row = GetScene().Instantiate(*statContainerPrefab, statContainerParent);
            if (auto* container = row.GetComponent<StatContainer>()) {
                rows.emplace_back(container);
                if (rowNumber % 2 == 0 && container->bg) container->bg->color = FaintRowColor;
                container->stat = &stat;
                stat.statContainer = container;
            } else {
                engine::Log::Warning("[StatManager] the row template carries no StatContainer");
            }
        }
        const std::size_t at = static_cast<std::size_t>(stat.id);
        // Comes after the row is attached, so the value's text is written too. A shorter saved
        // list leaves the rest at 0: with 10 saved values, ids 10 to 12 start at 0.
        stat.UpdateStat(at < saved.size() ? saved[at] : 0);
        if (stat.statContainer) {
            if (stat.statContainer->descriptionText) stat.statContainer->descriptionText->text = stat.description;
            stat.statContainer->Object().SetActive(true);
        }
    }
}

// Replaces the whole saved list, so call it after Initialize. The fixed ids are written as well,
// which keeps each value at the position of its id.
void StatManager::SaveStats() {
    if (!SaveLoadManager::instance) {
        engine::Log::Warning("[StatManager] no saved records to copy the statistics into");
        return;
    }
    std::vector<int>& saved = SaveLoadManager::instance->playerData.stats;
    saved.clear();
    for (const Stat& stat : stats) saved.push_back(stat.value);
}

// Checks the real list size too, because the list is empty until Initialize has run.
Stat* StatManager::Get(int id) {
    return ValidId(id) && static_cast<std::size_t>(id) < stats.size() ? &stats[static_cast<std::size_t>(id)] : nullptr;
}

const Stat* StatManager::Get(int id) const {
    return ValidId(id) && static_cast<std::size_t>(id) < stats.size() ? &stats[static_cast<std::size_t>(id)] : nullptr;
}

int StatManager::Value(int id) const {
    const Stat* stat = Get(id);
    return stat ? stat->value : 0;
}

// The static functions that read or change one statistic go through here, so a bad id or a call
// made too early is logged and otherwise ignored.
Stat* StatManager::Live(int id) {
    if (!ValidId(id)) {
        engine::Log::Warning("[StatManager] no statistic " + std::to_string(id));
        return nullptr;
    }
    Stat* stat = instance ? instance->Get(id) : nullptr;
    if (!stat) engine::Log::Warning("[StatManager] statistic " + std::to_string(id) + " changed before the statistics exist");
    return stat;
}

int StatManager::Read(int id) {
    const Stat* stat = Live(id);
    return stat ? stat->value : 0;
}

void StatManager::Set(int id, int value) {
    if (Stat* stat = Live(id)) stat->UpdateStat(value);
}

// Stops at the limits of int instead of wrapping round.
void StatManager::Add(int id, int amount) {
    if (Stat* stat = Live(id)) stat->UpdateStat(engine::Mathf::SaturatingAdd(stat->value, amount));
}

// For records: with 40 stored, 35 changes nothing and 52 becomes the new value.
void StatManager::Raise(int id, int value) {
    if (Stat* stat = Live(id); stat && value > stat->value) stat->UpdateStat(value);
}

void StatManager::Save() {
    if (instance) instance->SaveStats();
    else engine::Log::Warning("[StatManager] no statistics to save");
}

} // namespace Korvan
