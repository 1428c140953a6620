/*
 * Starts the manager, advances it each frame and offers an item for coins. Start-up repairs the
 * saved counters, then loads the wallet and the advert side, which both read that record. While
 * the scene is in its game-over state, the frame update refreshes that screen as well as the
 * coins.
 */
#include "game/services/MonetizationManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiText.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {
namespace {

// Accepts null because scene references may be left unset, and calls SetActive only when the state
// really changes.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

bool EndlessRun() { return SceneManager::instance && SceneManager::instance->isEndless; }

} // namespace

void MonetizationManager::Start() {
    // The record's counters are brought into range before anything reads them.
    ClampRecordCounters();
    if (SaveLoadManager::instance) LoadWallet(SaveLoadManager::instance->playerData);
    StartAdverts();
}

// --- runs -------------------------------------------------------------------------------------

void MonetizationManager::OnGameStart() {
    OnRunStartCoins();
    // One of each format stays loaded, even after the network let one expire.
    KeepAdvertsLoaded();
}

void MonetizationManager::Update() {
    UpdateCoins(engine::Time::CurrentTimeExact(), engine::Time::DeltaTime());
    if (SceneManager::instance && SceneManager::instance->currentState == SceneManager::State::gameOver) UpdateGameOverScreen();
}

// --- the item for coins ----------------------------------------------------------------------

bool MonetizationManager::CheckForCoinGift() {
    const bool completedStory = StoryManager::instance && StoryManager::instance->levelCompleted;
    if (!EndlessRun() && !completedStory) return false;
    // The price itself is enough: 200 coins show the claim button, while 150 hide it and show the
    // text for the 50 still missing.
    const bool ready = coins >= CoinItemPrice;
    if (!ready)
        engine::SetTextIfDifferent(coinNotReady, engine::TextFormat::Format(LanguageManager::CountText("remainingCoinsToGo", CoinItemPrice - coins), CoinItemPrice - coins));
    SetShown(coinClaim, ready);
    // The text is tested here because Object() is called on it before SetShown could do its own
    // null check.
    if (coinNotReady) SetShown(&coinNotReady->Object(), !ready);
    return ready;
}

} // namespace Korvan
