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

void SetShown(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

bool EndlessRun() { return SceneManager::instance && SceneManager::instance->isEndless; }

} // namespace

void MonetizationManager::Start() {
    if (!SaveLoadManager::instance) return;
    const PlayerSaveData& record = SaveLoadManager::instance->playerData;
    gameOverCount = record.gameoverCount;
    gotItemCount = record.gotItemCount;
    LoadWallet(record);
}

// --- runs -------------------------------------------------------------------------------------

void MonetizationManager::OnGameStart() { OnRunStartCoins(); }

void MonetizationManager::OnGameOver() {
    SaveCoins();
    willShowItem = false;
    HideCoin();

    // The review prompt, the coin advert, the interstitial cadence, the tips and the free gift
    // are decided here once the adverts are in.

    const bool itemOffered = EndlessRun() || (StoryManager::instance && StoryManager::instance->levelCompleted);
    if (itemOffered) {
        willShowItem = CheckForCoinGift() || (coins >= ItemOfferBalance && gameOverCount % 2 == 0) ||
                       (coins < ItemOfferBalance && gameOverCount % 4 == 0);
    }
    // A failed belt exam offers its retry here once the adverts are in.

    ++gameOverCount;
    if (SaveLoadManager::instance) {
        SaveLoadManager::instance->playerData.gameoverCount = gameOverCount;
        SaveLoadManager::instance->SavePlayerData();
    }
}

void MonetizationManager::Update() {
    UpdateCoins(engine::Time::CurrentTimeExact(), engine::Time::DeltaTime());
    if (SceneManager::instance && SceneManager::instance->currentState == SceneManager::State::gameOver) UpdateGameOverScreen();
}

// --- the game-over screen ---------------------------------------------------------------------

void MonetizationManager::UpdateGameOverScreen() {
    const float now = engine::Time::UnscaledTime();
    if (lastGiftCheckTime < 0.0f || now - lastGiftCheckTime >= 1.0f) {
        lastGiftCheckTime = now;
        CheckForCoinGift();
    }
    // The offer waits while the item menu or a gift is on screen.
    SetShown(itemObject, willShowItem && !ItemManager::ScreensOpen());
}

bool MonetizationManager::CheckForCoinGift() {
    const bool completedStory = StoryManager::instance && StoryManager::instance->levelCompleted;
    if (!EndlessRun() && !completedStory) return false;
    const bool ready = coins >= CoinItemPrice;
    if (!ready)
        engine::SetTextIfDifferent(coinNotReady, engine::TextFormat::Format(LanguageManager::CountText("remainingCoinsToGo", CoinItemPrice - coins), CoinItemPrice - coins));
    SetShown(coinClaim, ready);
    if (coinNotReady) SetShown(&coinNotReady->Object(), !ready);
    return ready;
}

void MonetizationManager::OnClaimWithCoinPressed() {
    SceneManager* scene = SceneManager::instance;
    if ((scene && scene->gettingItem) || !CheckForCoinGift()) return;
    ItemManager* items = ItemManager::instance;
    if (!items) {
        // Nothing to hand out: keep the coins.
        engine::Log::Warning("[MonetizationManager] no item manager; the item for coins is not sold");
        return;
    }
    if (scene && scene->menu && scene->menu->HasState("closeGameOver")) scene->menu->Play("closeGameOver");
    StatManager::Add(StatManager::CoinsSpent, CoinItemPrice);
    StatManager::Save();
    GetCoins(-CoinItemPrice, false);
    if (AnalyticsManager::instance) AnalyticsManager::instance->CoinsSpent(CoinItemPrice, "item", "random_item");
    SaveCoins();

    PlayerSaveData* record = SaveLoadManager::instance ? &SaveLoadManager::instance->playerData : nullptr;
    // The first three items bought are fixed; every later one is drawn.
    static constexpr struct {
        int type;
        const char* id;
    } fixedItems[] = {{2, "viking"}, {1, "sword1h0"}, {1, "dagger2"}};
    if (gotItemCount >= 0 && gotItemCount < 3) {
        const auto& item = fixedItems[gotItemCount];
        ++gotItemCount;
        if (record) record->gotItemCount = gotItemCount;
        items->GotItem(item.type, item.id, false);
    } else {
        items->GotItem();
    }
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();
}

bool MonetizationManager::IsRewardedAdReady() const { return rewardedAdLoaded; }

void MonetizationManager::ShowRewardedAd() {
    engine::Log::Info("[MonetizationManager] no advert service yet; the rewarded advert ends unwatched");
    if (rewardedVideoType == 2 && MenuManager::instance) MenuManager::instance->OnAdComplete(false);
}

} // namespace Korvan
