/*
 * Fills one leaderboard row from a player record, choosing its background, texts and belt picture.
 * The device id held by LeaderboardsManager marks the player's own row, and the saved champion
 * record decides who gets the title around the name.
 */
#include "game/online/RankContainer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/Belts.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/online/LeaderboardsManager.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {
namespace {

constexpr int TopBeltLevel = 15;

// The static empty string gives the returned reference something to refer to when there is no
// manager; an empty id matches no row.
const std::string& DeviceId() {
    static const std::string none;
    return LeaderboardsManager::instance ? LeaderboardsManager::instance->deviceId : none;
}

std::string SavedChampionId() {
    if (!SaveLoadManager::instance || SaveLoadManager::instance->playerData.nightSentinelData.empty()) return {};
    return SaveLoadManager::instance->playerData.nightSentinelData[0];
}

} // namespace

void RankContainer::Initialize(const wire::PlayerData& data, int indexValue) {
    playerData = data;
    index = indexValue;
    if (editTitle) editTitle->SetActive(false);

    // The empty check keeps records without an id from being marked as own when this device has
    // none.
    const bool own = !DeviceId().empty() && data.id == DeviceId();
    if (image) image->color = own ? OwnRowColor : (data.ranking % 2 != 0 ? OddRowColor : EvenRowColor);

    if (score) score->text = std::to_string(data.score);
    if (coinCombo) coinCombo->text = std::to_string(data.coinCombo);
    if (rank) rank->text = std::to_string(data.ranking) + ".   ";
    if (name) name->text = data.name;

    // Level 15 shows no number, 16 shows "(16)"; the champion's title also appears only above 15.
    if (data.beltLevel > TopBeltLevel) {
        if (eclipseBelt) eclipseBelt->text = "(" + std::to_string(data.beltLevel) + ")";
        const std::string champion = SavedChampionId();
        if (name && !champion.empty() && data.id == champion)
            name->text = engine::TextFormat::Format(LanguageManager::Text("leaderTitle"), data.name);
    } else if (eclipseBelt) {
        eclipseBelt->text.clear();
    }

    // Without a belt the picture turns transparent, and returning here keeps a negative index from
    // reaching the colour table.
    if (data.beltLevel <= 0) {
        if (belt) belt->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
        if (altBelt) altBelt->Object().SetActive(false);
        return;
    }
    const int colorIndex = std::min(data.beltLevel - 1, Belts::ColorCount - 1);
    if (belt) {
        const auto& colors = ItemManager::instance ? ItemManager::instance->beltColors : Belts::DefaultColors();
        belt->color = colors[static_cast<std::size_t>(colorIndex)];
    }
    // Level 1 is excluded although its index 0 is even; level 2 (index 1) hides the overlay, level
    // 3 (index 2) shows it.
    if (altBelt) altBelt->Object().SetActive(data.beltLevel - 1 != 0 && colorIndex % 2 == 0);
}

} // namespace Korvan
