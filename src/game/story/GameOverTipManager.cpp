/*
 * Hands out localized tips in rotation: Start takes the position from the player record and loads
 * the texts, GetNextTip advances it, and Save writes it back.
 */
#include "game/story/GameOverTipManager.h"

#include "engine/core/Log.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"

namespace Korvan {

void GameOverTipManager::Start() {
    // Without a save manager the rotation begins at the first tip.
    lastTipIndex = SaveLoadManager::instance ? SaveLoadManager::instance->playerData.lastTipIndex : 0;
    if (lastTipIndex < 0) {
        engine::Log::Warning("[GameOverTipManager] saved tip index " + std::to_string(lastTipIndex) + " is negative; starting at the first tip");
        lastTipIndex = 0;
    }
    LoadTips();
}

void GameOverTipManager::LoadTips() {
    for (int i = 0; i < TipCount; ++i) {
        const std::string key = "tip" + std::to_string(i);
        tips[static_cast<std::size_t>(i)] = LanguageManager::Text(key);
    }
}

std::string GameOverTipManager::GetNextTip() {
    int i = lastTipIndex;
    lastTipIndex = i + 1;
    // Past the last tip (or an index that makes no sense): the rotation starts again.
    if (i >= TipCount || i < 0) {
        i = 0;
        lastTipIndex = 1;
    }
    return tips[static_cast<std::size_t>(i)];
}

void GameOverTipManager::Save() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->playerData.lastTipIndex = lastTipIndex;
}

} // namespace Korvan
