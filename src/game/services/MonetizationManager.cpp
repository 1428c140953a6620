#include "game/services/MonetizationManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/CharacterManager.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/missions/MissionManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/StoryManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

// The tutorial index from which coins come out.
constexpr int CoinsFromTutorialIndex = 5;

void SetShown(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& value) {
    if (label && label->text != value) label->text = value;
}

void SetUniformScale(engine::SceneObject& object, float scale) { object.SetLocalScale({scale, scale, scale}); }

bool EndlessRun() { return SceneManager::instance && SceneManager::instance->isEndless; }

int TutorialIndex() {
    if (TutorialManager::instance) return TutorialManager::instance->tutorialIndex;
    return SaveLoadManager::instance ? SaveLoadManager::instance->playerData.tutorialIndex : CoinsFromTutorialIndex;
}

} // namespace

void MonetizationManager::Awake() { instance = this; }

void MonetizationManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MonetizationManager::Start() {
    if (!SaveLoadManager::instance) return;
    const PlayerSaveData& record = SaveLoadManager::instance->playerData;
    gameOverCount = record.gameoverCount;
    coinDoublerBought = record.coinDoublerBought;
    coins = record.coins;
    gotItemCount = record.gotItemCount;
    if (coinObject) {
        SetUniformScale(*coinObject, 0.0f);
        coinObject->SetActive(false);
    }
}

// --- balance ----------------------------------------------------------------------------------

void MonetizationManager::GetCoins(int amt, bool save) {
    coins += amt;
    if (save) SaveCoins();
}

void MonetizationManager::SaveCoins() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->playerData.coins = coins;
}

// --- runs -------------------------------------------------------------------------------------

void MonetizationManager::OnGameStart() {
    // A coin may come out at the first kill.
    coinSpawnTime = engine::Time::CurrentTimeExact() - ChainPause;
    highestCoinCombo = 0;
}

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

// --- the coin on the roof ---------------------------------------------------------------------

float MonetizationManager::PlayerX() const {
    return CharacterManager::instance ? CharacterManager::instance->Object().Position().x : 0.0f;
}

void MonetizationManager::SpawnCoin(int side) {
    coinSpawnTime = engine::Time::CurrentTimeExact();
    if (side == 0) side = CharacterManager::instance ? -CharacterManager::instance->side : 1;
    coinSide = side;
    // Half the time the side is drawn afresh.
    if (engine::Random::Range(0, 2) == 0) coinSide = engine::Random::Range(0, 2) * 2 - 1;
    if (coinObject) {
        engine::Vector3 p = coinObject->Position();
        p.x = PlayerX() + engine::Random::Range(CoinMinDistance, CoinMaxDistance) * static_cast<float>(coinSide);
        coinObject->SetPosition(p);
        SetUniformScale(*coinObject, 0.0f);
    }
    lastCoinSide = coinSide;
    coinSpawned = true;
}

void MonetizationManager::HideCoin() {
    coinSpawned = false;
    comboCount = 0;
}

void MonetizationManager::CoinCollected() {
    if (AudioManager::instance) AudioManager::instance->CoinCollectSound();
    if (coinEffect && coinObject) {
        // The sparks stay where the coin was: they live in the world once out.
        coinEffect->Object().SetPosition(coinObject->Position());
        coinEffect->Object().SetActive(true);
        coinEffect->Stop();
        coinEffect->Play();
    }

    ++comboCount;
    if (comboCount > highestCoinCombo) highestCoinCombo = comboCount;
    StatManager::Raise(StatManager::HighestCoinCombo, comboCount);

    // The chain usually changes sides.
    SpawnCoin(-lastCoinSide);

    const int amount = coinDoublerBought ? 2 : 1;
    coins += amount;
    if (AnalyticsManager::instance) AnalyticsManager::instance->CoinPickedUp(amount);
    if (EndlessRun() && MissionManager::instance) MissionManager::instance->OnCoinCollected(amount);
    StatManager::Add(StatManager::CoinsCollected, amount);
}

void MonetizationManager::Update() {
    const double now = engine::Time::CurrentTimeExact();
    UpdateComboText();
    UpdateCoin(engine::Time::DeltaTime());
    UpdateCoinSpawning(now);
    if (SceneManager::instance && SceneManager::instance->currentState == SceneManager::State::gameOver) UpdateGameOverScreen();
}

void MonetizationManager::UpdateComboText() {
    if (!comboText) return;
    if (comboCount > 1) {
        SetShown(&comboText->Object(), true);
        SetText(comboText, engine::TextFormat::Format(LanguageManager::Text("currentCoinComboCount"), comboCount));
    } else {
        SetShown(&comboText->Object(), false);
    }
}

void MonetizationManager::UpdateCoin(float deltaTime) {
    if (!coinObject) return;
    const float step = deltaTime * CoinGrowthPerSecond;
    float scale = coinObject->LocalScale().x;
    if (coinSpawned) {
        SetShown(coinObject, true);
        if (scale < CoinFullScale) SetUniformScale(*coinObject, std::min(scale + step, CoinFullScale));
        const float gap = coinSide == 1 ? PlayerX() - coinObject->Position().x : coinObject->Position().x - PlayerX();
        if (gap > -CollectDistance) CoinCollected();
        return;
    }
    if (scale > 0.0f) {
        scale -= step;
        if (scale > 0.0f) {
            SetUniformScale(*coinObject, scale);
            return;
        }
    }
    if (scale != 0.0f) SetUniformScale(*coinObject, 0.0f);
    SetShown(coinObject, false);
}

void MonetizationManager::UpdateCoinSpawning(double now) {
    const SceneManager* scene = SceneManager::instance;
    const bool allowed = scene && scene->gameStarted && scene->isEndless && TutorialIndex() >= CoinsFromTutorialIndex;
    // A coin never outlives a run, and never shows in a belt exam or the tutorial.
    if (!allowed) {
        HideCoin();
        return;
    }
    const int kills = NpcManager::instance ? NpcManager::instance->killCount : 0;
    if (now - coinSpawnTime >= ChainPause && kills >= 1) SpawnCoin(0);
    // Not collected in time: the combo is lost.
    if (coinSpawned && now - coinSpawnTime >= CoinLifetime) HideCoin();
}

// --- the game-over screen ---------------------------------------------------------------------

void MonetizationManager::UpdateGameOverScreen() {
    const float now = engine::Time::UnscaledTime();
    if (lastGiftCheckTime < 0.0f || now - lastGiftCheckTime >= 1.0f) {
        lastGiftCheckTime = now;
        CheckForCoinGift();
    }
    SetShown(itemObject, willShowItem);
}

bool MonetizationManager::CheckForCoinGift() {
    const bool completedStory = StoryManager::instance && StoryManager::instance->levelCompleted;
    if (!EndlessRun() && !completedStory) return false;
    const bool ready = coins >= CoinItemPrice;
    if (!ready)
        SetText(coinNotReady, engine::TextFormat::Format(LanguageManager::Text("remainingCoinsToGo"), CoinItemPrice - coins));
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

bool MonetizationManager::IsRewardedAdReady() const { return false; }

} // namespace Korvan
