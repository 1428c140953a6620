/*
 * Stores a statistic's new value and rewrites its row's text, if it has a row; the belt level is
 * shown by name, other values as digits with a suffix.
 */
#include "game/items/Stat.h"

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/items/ItemManager.h"
#include "game/items/StatContainer.h"
#include "game/localization/LanguageManager.h"

namespace Korvan {

void Stat::UpdateStat(int newValue) {
    if (IsFixed(id)) return;
    value = newValue;
    if (statContainer && statContainer->valueText) {
        std::string shown = ValueText();
        // Assigned just when it differs, so an unchanged value leaves the text alone.
        if (statContainer->valueText->text != shown) statContainer->valueText->text = std::move(shown);
    }
}

std::string Stat::ValueText() const {
    if (id == 1) return engine::TextFormat::Format(LanguageManager::Text("colorBelt"), ItemManager::LevelToBeltString(value));
    return std::to_string(value) + suffix;
}

} // namespace Korvan
