// The advertising side of MonetizationManager: the advert service's start-up and events, the
// interstitial cadence and the rewarded placements.
#include "game/services/MonetizationManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "game/core/MenuManager.h"
#include "game/scoring/RunTally.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"

namespace Korvan {
namespace {

using engine::AdvertFormat;

AnalyticsManager* Analytics() { return AnalyticsManager::instance; }

// Null until a SaveLoadManager exists, so callers test it first. The pointer leads to that
// manager's own playerData: a write through it changes the live record at once, and SaveRecord is
// the separate step that saves it.
PlayerSaveData* Record() { return SaveLoadManager::instance ? &SaveLoadManager::instance->playerData : nullptr; }

void SaveRecord() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();
}

void Info(const std::string& line) { engine::Log::Info("[MonetizationManager] " + line); }

} // namespace

engine::AdvertService* MonetizationManager::Adverts() const {
    engine::Engine* engine = GetScene().GetEngine();
    return engine ? &engine->Adverts() : nullptr;
}

// --- start-up ---------------------------------------------------------------------------------

void MonetizationManager::StartAdverts() {
    // The privacy settings are handed over before Initialize, so that the service starts up with
    // them already in place.
    if (engine::AdvertService* ads = Adverts()) {
        engine::AdvertPrivacy privacy;
        privacy.showPrivacyDialog = false;
        privacy.ageDialog.titleBackground = engine::Color::White();
        privacy.ageDialog.titleText = engine::Color::Black();
        privacy.ageDialog.contentBackground = engine::Color::White();
        privacy.ageDialog.contentText = engine::Color::Black();
        privacy.ageDialog.buttonBackground = engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f);
        privacy.ageDialog.buttonText = engine::Color::White();
        privacy.requestTrackingAuthorization = true;
        constexpr const char* policySetting = "privacyPolicyUrl";
        privacy.privacyPolicyUrl = GetEngine().GetSettings().GetString(policySetting);
        privacy.ageRestrictedUser = false;
        privacy.userConsent = true;
        privacy.doNotSell = false;
        privacy.pauseGameWhileShowing = false;
        ads->ConfigurePrivacy(privacy);
        ads->Initialize();
    }

    // These are working copies of the saved counters. Start has already run ClampRecordCounters by
    // now, so the values copied here are in range.
    if (PlayerSaveData* record = Record()) {
        gameOverCount = record->gameoverCount;
        freeGiftCount = record->freeGiftCount;
        gotItemCount = record->gotItemCount;
        lastGiftTime = ReadGiftTime(record->lastGiftTimeString, LocalNow());
        interstitialShowRate = 4;
        interstitialShowCount = record->interstitialShowCount;
        // A saved 0 is taken as "not set yet" and is replaced by a mark one ahead of the game
        // overs so far. With gameOverCount at 12 the mark becomes 13, the difference tested in
        // ShowInterstitial is -1, and it turns positive only when gameOverCount reaches 14. The
        // new mark is saved at once, so the next start finds it set and keeps it.
        if (interstitialShowCount == 0) {
            interstitialShowCount = gameOverCount + 1;
            record->interstitialShowCount = interstitialShowCount;
            SaveRecord();
        }
    }
}

// Corrects the live record in place and does not save it; the corrected values are stored with the
// next save. It has to run before the wallet and StartAdverts take their copies, or they would
// keep the bad numbers.
void MonetizationManager::ClampRecordCounters() {
    PlayerSaveData* record = Record();
    if (!record) return;
    // A record edited by hand or damaged on the way: counters below 0 (or more fixed items than
    // there are) would index past the tables, so they are brought back with a note.
    const auto clamp = [](int& value, int low, int high, const char* name) {
        // Both bounds are allowed values. A gotItemCount of 7 becomes 3, one of -2 becomes 0, and
        // 3 stays as it is.
        if (value >= low && value <= high) return;
        const int fixed = value < low ? low : high;
        engine::Log::Warning(std::string("[MonetizationManager] saved ") + name + " " + std::to_string(value) +
                             " is out of range; using " + std::to_string(fixed));
        value = fixed;
    };
    // A billion is less than half of what a 32-bit int holds, which leaves room for later sums
    // such as gameOverCount + 1.
    constexpr int Most = 1'000'000'000;
    clamp(record->coins, 0, Most, "coins");
    clamp(record->gameoverCount, 0, Most, "gameoverCount");
    clamp(record->interstitialShowCount, 0, Most, "interstitialShowCount");
    clamp(record->freeGiftCount, 0, Most, "freeGiftCount");
    clamp(record->gotItemCount, 0, 3, "gotItemCount");
}

void MonetizationManager::OnEnable() { SubscribeAdverts(); }

// The handlers capture this component, so their connections have to be gone before it can be;
// otherwise the service would go on calling into it.
void MonetizationManager::OnDisable() { UnsubscribeAdverts(); }

void MonetizationManager::SubscribeAdverts() {
    engine::AdvertService* ads = Adverts();
    // A repeated call for the same service is ignored, so no handler is connected twice and no
    // event is counted twice. If the service is a different one, the old connections are dropped
    // before the new ones are made.
    if (!ads || subscribed == ads) return;
    UnsubscribeAdverts();
    subscribed = ads;
    // The parameters are generic because the signals carry different arguments. The returned
    // connection has to be stored: its lifetime is what keeps the handler attached.
    const auto on = [this](auto& signal, auto handler) {
        advertConnections.push_back(signal.Connect(handler));
    };
    on(ads->initialized, [this](bool ok, const std::string& error) { OnAdvertsInitialized(ok, error); });
    engine::AdvertEvents& inter = ads->Events(AdvertFormat::interstitial);
    // The loaded events are only logged. Whether an advert is ready is not remembered here but
    // asked of the service with IsLoaded when one is about to be offered or shown.
    on(inter.loaded, [] { Info("interstitial loaded"); });
    on(inter.loadFailed, [this](const std::string& error) { OnInterstitialLoadFailed(error); });
    on(inter.opened, [this] { OnInterstitialOpened(); });
    on(inter.openFailed, [this](const std::string& error) { OnInterstitialOpenFailed(error); });
    on(inter.closed, [this] { OnInterstitialClosed(); });
    engine::AdvertEvents& rewarded = ads->Events(AdvertFormat::rewarded);
    on(rewarded.loaded, [] { Info("rewarded advert loaded"); });
    on(rewarded.loadFailed, [this](const std::string& error) { OnRewardedLoadFailed(error); });
    on(rewarded.opened, [this] { OnRewardedOpened(); });
    on(rewarded.openFailed, [this](const std::string& error) { OnRewardedOpenFailed(error); });
    on(rewarded.closed, [this] { OnRewardedClosed(); });
    on(rewarded.earned, [this] { OnRewardedEarned(); });
}

void MonetizationManager::UnsubscribeAdverts() {
    // Each connection removes its listener from the service (which outlives every scene).
    advertConnections.clear();
    // Resetting the pointer lets a later SubscribeAdverts for the same service pass its check and
    // connect again.
    subscribed = nullptr;
}

void MonetizationManager::OnAdvertsInitialized(bool success, const std::string& error) {
    if (!success) {
        engine::Log::Warning("[MonetizationManager] the advert service failed to initialise: " + error);
        return;
    }
    Info("the advert service is initialised");
    // The identifier is set ahead of the first two loads, so that those requests are already made
    // under it.
    if (engine::AdvertService* ads = Adverts()) ads->SetUserId(engine::Device::UniqueIdentifier());
    LoadAdvert(false);
    LoadAdvert(true);
}

void MonetizationManager::LoadAdvert(bool rewarded) {
    // Before (or after a failed) initialisation every load fails at once; asking again would
    // only spin.
    engine::AdvertService* ads = Adverts();
    if (ads && ads->IsInitialized()) ads->Load(rewarded ? AdvertFormat::rewarded : AdvertFormat::interstitial);
}

void MonetizationManager::KeepAdvertsLoaded() {
    LoadAdvert(false);
    LoadAdvert(true);
}

// The object belongs to ItemManager and is looked up on each call, as either of them may be
// absent. SetActive is called only on a real change.
void MonetizationManager::ShowLoading(bool shown) {
    engine::SceneObject* loading = ItemManager::instance ? ItemManager::instance->loadingObject : nullptr;
    if (loading && loading->ActiveSelf() != shown) loading->SetActive(shown);
}

// --- interstitial events ----------------------------------------------------------------------

void MonetizationManager::OnInterstitialOpened() {
    Info("interstitial opened");
    ++RunTally::advertsShown;
    if (Analytics()) Analytics()->InterstitialShown();
    // Sound stops when the advert has really opened, not when it was asked for. The closed and
    // open-failed handlers both lift the pause.
    PauseAudioForAd(true);
}

void MonetizationManager::OnInterstitialOpenFailed(const std::string& error) {
    engine::Log::Warning("[MonetizationManager] interstitial failed to open: " + error);
    if (Analytics()) Analytics()->InterstitialFailed();
    // The advert may have failed before its opened event, in which case no pause was made and this
    // call changes nothing.
    PauseAudioForAd(false);
    LoadAdvert(false);
}

void MonetizationManager::OnInterstitialClosed() {
    Info("interstitial closed");
    PauseAudioForAd(false);
    LoadAdvert(false);
}

void MonetizationManager::OnInterstitialLoadFailed(const std::string& error) {
    Info("interstitial failed to load: " + error);
    LoadAdvert(false);
}

// --- rewarded events --------------------------------------------------------------------------

void MonetizationManager::OnRewardedOpened() {
    Info("rewarded advert opened (" + RewardedPlacement() + ")");
    ++RunTally::advertsShown;
    if (Analytics()) Analytics()->RewardedShown(RewardedPlacement());
    PauseAudioForAd(true);
}

void MonetizationManager::OnRewardedOpenFailed(const std::string& error) {
    engine::Log::Warning("[MonetizationManager] rewarded advert failed to open: " + error);
    // Read before the flag is cleared below, since the last step still needs to know whether a
    // player was waiting for this advert.
    const bool wasShowing = isShowingRewardedAd;
    PauseAudioForAd(false);
    if (Analytics()) Analytics()->RewardedFailed(RewardedPlacement());
    isShowingRewardedAd = false;
    willShowAd = false;
    ShowLoading(false);
    LoadAdvert(true);
    // Done last, when the flags are reset and the next load is requested, so that menu code called
    // from here finds no advert in progress.
    if (wasShowing && rewardedVideoType == RewardRevive) EndReviveWithoutReward();
}

void MonetizationManager::OnRewardedLoadFailed(const std::string& error) {
    Info("rewarded advert failed to load: " + error);
    // A load can also fail in the background with no advert asked for. Then wasShowing is false:
    // no failed placement is reported, the indicator is left alone and no revive offer is ended.
    const bool wasShowing = isShowingRewardedAd;
    if (wasShowing && Analytics()) Analytics()->RewardedFailed(RewardedPlacement());
    isShowingRewardedAd = false;
    willShowAd = false;
    // The indicator is shared; only an advert of ours that was waiting hides it.
    if (wasShowing) ShowLoading(false);
    LoadAdvert(true);
    if (wasShowing && rewardedVideoType == RewardRevive) EndReviveWithoutReward();
}

void MonetizationManager::OnRewardedClosed() {
    Info("rewarded advert closed (" + RewardedPlacement() + ")");
    // If the reward came first, OnRewardedEarned has already cleared the flag, so wasShowing is
    // false and a granted revive is not ended a second time. If the advert closes without a
    // reward, the flag is still set and a revive offer is ended below.
    const bool wasShowing = isShowingRewardedAd;
    PauseAudioForAd(false);
    isShowingRewardedAd = false;
    willShowAd = false;
    ShowLoading(false);
    LoadAdvert(true);
    if (wasShowing && !rewardGranted && rewardedVideoType == RewardRevive) EndReviveWithoutReward();
}

void MonetizationManager::OnRewardedEarned() {
    // One reward per advert: an earned event for an advert that has already ended (or a second
    // one for the same advert) grants nothing.
    if (!isShowingRewardedAd || rewardGranted) {
        engine::Log::Warning("[MonetizationManager] an advert reward came after its advert had ended; ignored");
        return;
    }
    Info("rewarded advert earned (" + RewardedPlacement() + ")");
    if (Analytics()) Analytics()->RewardedEarned(RewardedPlacement());
    // The state is settled before the reward is given, because GetRewardedAdReward calls into the
    // scene and the menu. A second earned event raised meanwhile is then turned away by the check
    // above.
    willShowAd = false;
    isShowingRewardedAd = false;
    rewardGranted = true;
    ShowLoading(false);
    GetRewardedAdReward();
}

void MonetizationManager::OnApplicationFocus(bool focused) {
    // Only a return of focus while a rewarded advert is still marked as showing matters. The
    // routine check keeps quick switches away and back from starting several timers.
    if (!focused || !isShowingRewardedAd || IsRoutineRunning(missedCallbackRoutine)) return;
    missedCallbackRoutine = StartRoutine(MissedCallbackCheck());
}

engine::Routine MonetizationManager::MissedCallbackCheck() {
    co_await engine::WaitForRealSeconds(MissedCallbackSeconds);
    // The wait gives a late callback its chance: with focus back at 10 s the test runs at 12 s. If
    // an event handler has cleared the flag by then, the advert has been dealt with and there is
    // nothing to withdraw.
    if (!isShowingRewardedAd) co_return;
    engine::Log::Warning("[MonetizationManager] the rewarded advert's callback was missed; the offer is withdrawn");
    PauseAudioForAd(false);
    isShowingRewardedAd = false;
    willShowAd = false;
    ShowLoading(false);
    if (!rewardGranted && rewardedVideoType == RewardRevive) EndReviveWithoutReward();
    LoadAdvert(true);
}

// Tells the menu that the revive offer ended with no reward. Callers check for the revive
// placement first, so the coin and belt retry adverts do not come through here.
void MonetizationManager::EndReviveWithoutReward() {
    if (MenuManager::instance) MenuManager::instance->OnAdComplete(false);
}

void MonetizationManager::PauseAudioForAd(bool pause) {
    // Acts only on a change, so a resume without an earlier advert pause never reaches PauseAll
    // and cannot lift a pause that something else made.
    if (pause == audioPausedForAd) return;
    audioPausedForAd = pause;
    if (engine::Engine* engine = GetScene().GetEngine()) engine->Audio().PauseAll(pause);
}

// --- showing ----------------------------------------------------------------------------------

bool MonetizationManager::IsRewardedAdReady() const {
    const engine::AdvertService* ads = Adverts();
    return ads && ads->IsLoaded(AdvertFormat::rewarded);
}

std::string MonetizationManager::RewardedPlacement() const {
    // The result goes into the log and the analytics events. A type other than belt retry or
    // revive is reported as coins, matching the last branch of GetRewardedAdReward.
    if (rewardedVideoType == RewardBeltRetry) return "belt_retry";
    if (rewardedVideoType == RewardRevive) return "revive";
    return "coins";
}

void MonetizationManager::ShowInterstitial() {
    // The difference must be at least 1: with a mark of 13, game over 13 gives 0 and shows
    // nothing, while 14 gives 1 and goes on. Buying the coin doubler also ends interstitials.
    if (adsDisabled || coinDoublerBought || gameOverCount - interstitialShowCount <= 0) return;
    engine::AdvertService* ads = Adverts();
    if (ads && ads->IsLoaded(AdvertFormat::interstitial)) {
        ads->Show(AdvertFormat::interstitial);
    } else if (Analytics()) {
        Analytics()->InterstitialSkipped("not_loaded");
    }
}

// rewardedVideoType has to be set before this call, because the reported placement and the reward
// itself are both chosen from it later.
void MonetizationManager::ShowRewardedAd() {
    if (adsDisabled) return;
    // A second press while one is on its way would show two adverts for one reward.
    if (isShowingRewardedAd) return;
    ShowLoading(true);
    // Set before Show, since the event handlers judge by these two flags. An event raised from
    // inside Show would otherwise be taken for one without an advert, and a reward would be
    // refused.
    isShowingRewardedAd = true;
    rewardGranted = false;
    engine::AdvertService* ads = Adverts();
    if (ads && ads->IsLoaded(AdvertFormat::rewarded)) {
        ads->Show(AdvertFormat::rewarded);
        return;
    }
    // With nothing loaded the attempt is reported as failed, then the flag and the indicator go
    // back, so that a later press can try again.
    if (Analytics()) Analytics()->RewardedFailed(RewardedPlacement());
    isShowingRewardedAd = false;
    ShowLoading(false);
}

void MonetizationManager::GetRewardedAdReward() {
    willShowAd = false;
    ShowLoading(false);
    SceneManager* scene = SceneManager::instance;
    if (rewardedVideoType == RewardRevive) {
        // The fighter can only come back while his run is still going (the killing strike is
        // frozen under the offer); a reward that arrives after the run ended revives nothing.
        const bool runGoing = scene && scene->RunInProgress() && scene->isEndless &&
                              scene->currentState == SceneManager::State::gameStarted;
        if (!runGoing) {
            engine::Log::Warning("[MonetizationManager] the run ended before the revive advert did; no revive");
            return;
        }
        ++RunTally::revives;
        if (Analytics()) Analytics()->Revived();
        // The menu closes its offer and carries on from there; without a menu the scene revives
        // the fighter directly. The scene cannot be null here, as runGoing already required it.
        if (MenuManager::instance) MenuManager::instance->OnAdComplete(true);
        else scene->OnRevive();
    } else if (rewardedVideoType == RewardBeltRetry) {
        if (scene) {
            // Set before StartGame, so that the flag is already in place while the run is being
            // started.
            scene->isBeltExamReady = true;
            scene->StartGame();
        }
    } else {
        PlayCloseGameOver();
        if (ItemManager::instance) ItemManager::instance->GotCoin(watchToWinAmount);
        GetCoins(watchToWinAmount, true);
        RunTally::coinsFromAdverts += watchToWinAmount;
        if (Analytics()) Analytics()->CoinsEarned(watchToWinAmount, "ad", "watch_to_win");
        // The count already includes the game over at which the offer was made.
        interstitialShowCount = gameOverCount - 1;
        if (PlayerSaveData* record = Record()) record->interstitialShowCount = interstitialShowCount;
        SaveRecord();
    }
}

void MonetizationManager::RemoteSettingsUpdated() {
    // Moves the mark on by one when the difference is an exact multiple of the rate. With 12 game
    // overs, a mark of 8 and a rate of 4, the difference 4 becomes 3; a difference of 0 counts as
    // a multiple too and becomes -1. The test for 0 comes first because a remainder by zero is
    // undefined.
    if (interstitialShowRate != 0 && (gameOverCount - interstitialShowCount) % interstitialShowRate == 0) ++interstitialShowCount;
}

} // namespace Korvan
