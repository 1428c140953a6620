/*
 * Keeps the coin balance and runs the pickup chain. UpdateCoins drives it: the counter text first,
 * then the coin's scale and pickup, then the spawn and expiry timers. A pickup places the next
 * coin at once, which restarts the timer through coinSpawnTime. HideCoin only clears coinSpawned
 * and the combo; the coin object shrinks away over later UpdateCoin calls.
 */
#include "game/scoring/CoinWallet.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiText.h"
#include "game/core/AudioManager.h"
#include "game/core/CharacterManager.h"
#include "game/core/NpcManager.h"
#include "game/core/SceneManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/missions/MissionManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/story/TutorialManager.h"

namespace Korvan {
namespace {

void SetShown(engine::SceneObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

void SetUniformScale(engine::SceneObject& object, float scale) { object.SetLocalScale({scale, scale, scale}); }

bool EndlessRun() { return SceneManager::instance && SceneManager::instance->isEndless; }

// The live tutorial's index wins over the saved one. With neither manager present the tutorial
// counts as passed, so coins may still spawn.
int TutorialIndex() {
    if (TutorialManager::instance) return TutorialManager::instance->tutorialIndex;
    return SaveLoadManager::instance ? SaveLoadManager::instance->playerData.tutorialIndex
                                     : TutorialManager::TutorialPassed;
}

float PlayerX() { return CharacterManager::instance ? CharacterManager::instance->Object().Position().x : 0.0f; }

} // namespace

void CoinWallet::LoadWallet(const PlayerSaveData& record) {
    coinDoublerBought = record.coinDoublerBought;
    coins = record.coins;
    if (coinObject) {
        SetUniformScale(*coinObject, 0.0f);
        coinObject->SetActive(false);
    }
}

// --- balance ----------------------------------------------------------------------------------

void CoinWallet::GetCoins(int amt, bool save) {
    coins = engine::Mathf::SaturatingAdd(coins, amt);
    if (save) SaveCoins();
}

void CoinWallet::SaveCoins() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->playerData.coins = coins;
}

// --- the coin on the roof ---------------------------------------------------------------------

void CoinWallet::OnRunStartCoins() {
    // Backdated by the whole pause, so in UpdateCoinSpawning only the kill count still holds back
    // the first coin.
    coinSpawnTime = engine::Time::CurrentTimeExact() - ChainPause;
    highestCoinCombo = 0;
}

void CoinWallet::SpawnCoin(int side) {
    coinSpawnTime = engine::Time::CurrentTimeExact();
    if (side == 0) side = CharacterManager::instance ? -CharacterManager::instance->side : 1;
    // The redraw below may give the same side again, so the requested side holds about three times
    // in four. Range(0, 2) gives 0 or 1, which maps to -1 or 1.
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

void CoinWallet::HideCoin() {
    coinSpawned = false;
    comboCount = 0;
}

void CoinWallet::CoinCollected() {
    if (AudioManager::instance) AudioManager::instance->CoinCollectSound();
    // Must run before SpawnCoin below, which moves this same object to the next coin's place.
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

    // The doubler changes the coins paid, not the combo, which counts pickups.
    const int amount = coinDoublerBought ? 2 : 1;
    coins = engine::Mathf::SaturatingAdd(coins, amount);
    if (AnalyticsManager::instance) AnalyticsManager::instance->CoinPickedUp(amount);
    if (EndlessRun() && MissionManager::instance) MissionManager::instance->OnCoinCollected(amount);
    StatManager::Add(StatManager::CoinsCollected, amount);
}

// Pickup is tested before expiry, so a coin reached on the frame its lifetime runs out still
// counts and renews the chain.
void CoinWallet::UpdateCoins(double now, float deltaTime) {
    UpdateComboText();
    UpdateCoin(deltaTime);
    UpdateCoinSpawning(now);
}

void CoinWallet::UpdateComboText() {
    if (!comboText) return;
    if (comboCount > 1) {
        SetShown(&comboText->Object(), true);
        std::string format = LanguageManager::Text("currentCoinComboCount");
        // The wording is compared as well as the count, so a language change in mid-combo shows at
        // once.
        if (comboCount != shownComboCount || format != shownComboFormat) {
            engine::SetTextIfDifferent(comboText, engine::TextFormat::Format(format, comboCount));
            shownComboCount = comboCount;
            shownComboFormat = std::move(format);
        }
    } else {
        SetShown(&comboText->Object(), false);
    }
}

void CoinWallet::UpdateCoin(float deltaTime) {
    if (!coinObject) return;
    const float step = deltaTime * CoinGrowthPerSecond;
    float scale = coinObject->LocalScale().x;
    if (coinSpawned) {
        SetShown(coinObject, true);
        if (scale < CoinFullScale) SetUniformScale(*coinObject, std::min(scale + step, CoinFullScale));
        // The gap is negative while the fighter is short of the coin, whichever side it is on.
        // With a coin at 5 on the right, a fighter at 4.6 gives -0.4 and misses, one at 4.8 gives
        // -0.2 and collects, and one already past it collects too.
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
    // The last step usually overshoots: 0.003 less a step of 0.005 is -0.002, which is set to
    // exactly 0 here before the object is switched off.
    if (scale != 0.0f) SetUniformScale(*coinObject, 0.0f);
    SetShown(coinObject, false);
}

void CoinWallet::UpdateCoinSpawning(double now) {
    const SceneManager* scene = SceneManager::instance;
    const bool allowed = scene && scene->gameStarted && scene->isEndless && TutorialIndex() >= TutorialManager::TutorialPassed;
    // A coin never outlives a run, and never shows in a belt exam or the tutorial.
    if (!allowed) {
        HideCoin();
        return;
    }
    const int kills = NpcManager::instance ? NpcManager::instance->killCount : 0;
    // The pause runs from the last placement, not from the miss: a coin that expires after 4 s
    // leaves about 6 s until the next chain.
    if (now - coinSpawnTime >= ChainPause && kills >= 1) SpawnCoin(0);
    // Not collected in time: the combo is lost.
    if (coinSpawned && now - coinSpawnTime >= CoinLifetime) HideCoin();
}

} // namespace Korvan
