/*
 * Turns moments of the game into calls on the analytics service: design events with ids joined by
 * colons, progression events, advert events and coin flows. StartAnalytics is handed the service
 * and must initialise it before the other methods report through the engine's. Coins from pickups
 * are not sent one by one: CoinPickedUp gathers them and FlushRunCoins sends the sum as one flow.
 */
#include "game/services/AnalyticsManager.h"

#include <cstdio>
#include <limits>

#include "engine/core/Time.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/items/Belts.h"

namespace Korvan {
namespace {

using Service = engine::AnalyticsService;

// The name the advert service reports itself under, as advert events carry it.
constexpr const char* AdvertNetworkSetting = "advertNetwork";

// Pads to two digits, so 3 gives "03" and 12 gives "12", which keeps ids in numeric order when
// sorted as text. The buffer holds any int.
std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

} // namespace

void AnalyticsManager::StartAnalytics(engine::KeyValueStore& store, engine::AnalyticsService& service, bool online) {
    // This comes before the test for player data below, so that a record dropped here no longer
    // counts as an existing save.
    SaveLoadManager::ResetOutdatedSave(store);
    std::string playerType = store.GetString(PlayerTypeKey);
    bool firstLaunch = false;
    if (playerType.empty()) {
        // No stored type means it was not decided yet. Player data already in the store then marks
        // an updater; without it this is the first launch. Later starts find the type and skip
        // this block, so they report no first launch.
        firstLaunch = !store.HasKey(SaveLoadManager::PlayerDataKey);
        playerType = firstLaunch ? PlayerTypeNew : PlayerTypeUpdater;
        store.SetString(PlayerTypeKey, playerType);
        // Flushed at once because a lost type would be decided again at the next start, when
        // player data may exist and a new player would be taken for an updater.
        store.Flush();
    }
    // The dimension is declared, then set, and both come before Initialize, so that the first
    // events already carry the player type.
    service.ConfigureCustomDimensions01({PlayerTypeNew, PlayerTypeUpdater});
    service.SetCustomDimension01(playerType);
    service.Initialize();
    if (firstLaunch) {
        service.Design("boot:first_launch");
        if (!online) service.Design("boot:offline");
    }
}

std::string AnalyticsManager::BeltId(int level) { return level < Belts::BlackLevel ? "belt" + TwoDigits(level) : "eclipse"; }

engine::AnalyticsService& AnalyticsManager::Service() const { return GetEngine().Analytics(); }

std::string AnalyticsManager::Network() const { return GetEngine().GetSettings().GetString(AdvertNetworkSetting, "local"); }

void AnalyticsManager::Design(const std::string& id) { Service().Design(id); }
void AnalyticsManager::Design(const std::string& id, double value) { Service().Design(id, value); }

void AnalyticsManager::LoadingDone() {
    // The flag is static, so it outlasts this manager, and a later load in the same run of the
    // application does not send a second, larger time.
    if (loadingDoneSent) return;
    loadingDoneSent = true;
    Design("boot:loading_done", engine::Time::RealtimeExact());
}

void AnalyticsManager::PlayedFirstGame() { Design("funnel:first_game"); }
void AnalyticsManager::TutorialPassed(int tutorialNo) { Design("tutorial:step" + TwoDigits(tutorialNo)); }

void AnalyticsManager::EndlessStarted() { Service().ProgressionEvent(Service::Progression::start, "endless"); }
void AnalyticsManager::EndlessEnded(int score) {
    Service().ProgressionEvent(Service::Progression::complete, "endless", {}, score);
}
void AnalyticsManager::BeltStarted(int level) {
    Service().ProgressionEvent(Service::Progression::start, "belt", BeltId(level));
}
void AnalyticsManager::BeltCompleted(int level) {
    Service().ProgressionEvent(Service::Progression::complete, "belt", BeltId(level));
}
// Only exams above RedBlackLevel send the hits taken; the others use the call without a value, so
// they do not report a misleading number.
void AnalyticsManager::BeltFailed(int level, int hitsTaken) {
    if (level > Belts::RedBlackLevel)
        Service().ProgressionEvent(Service::Progression::fail, "belt", BeltId(level), hitsTaken);
    else
        Service().ProgressionEvent(Service::Progression::fail, "belt", BeltId(level));
}

void AnalyticsManager::Revived() { Design("revive:endless"); }

void AnalyticsManager::RewardedShown(const std::string& placement) {
    Service().AdvertEvent(Service::AdAction::show, Service::AdType::rewardedVideo, Network(), placement);
}
void AnalyticsManager::RewardedEarned(const std::string& placement) {
    Service().AdvertEvent(Service::AdAction::rewardReceived, Service::AdType::rewardedVideo, Network(), placement);
}
void AnalyticsManager::RewardedFailed(const std::string& placement) {
    Service().AdvertEvent(Service::AdAction::failedShow, Service::AdType::rewardedVideo, Network(), placement);
}
void AnalyticsManager::InterstitialShown() {
    Service().AdvertEvent(Service::AdAction::show, Service::AdType::interstitial, Network(), "game_over");
}
void AnalyticsManager::InterstitialFailed() {
    Service().AdvertEvent(Service::AdAction::failedShow, Service::AdType::interstitial, Network(), "game_over");
}
// The reason becomes part of the event id, so it should come from a small fixed set of words; free
// text would create a new event for each wording.
void AnalyticsManager::InterstitialSkipped(const std::string& reason) { Design("interstitial:skipped:" + reason); }
void AnalyticsManager::RewardedVideoAvailable() { Design("ad:offer:coins"); }
void AnalyticsManager::RewardedVideoStarted() { Design("ad:tap:coins"); }
void AnalyticsManager::RateShown() { Design("rate:shown"); }
void AnalyticsManager::RatePressed() { Design("rate:tap"); }

void AnalyticsManager::PromoShown(const std::string& game, const std::string& placement) {
    Design("promo:" + game + ":shown:" + placement);
}
void AnalyticsManager::PromoTapped(const std::string& game, const std::string& placement) {
    Design("promo:" + game + ":tap:" + placement);
}
void AnalyticsManager::PromoClosed(const std::string& game, const std::string& placement) {
    Design("promo:" + game + ":closed:" + placement);
}
void AnalyticsManager::PromoGameInstalled(const std::string& game, bool tapped) {
    Design("promo:" + game + ":installed:" + (tapped ? "tapped" : "not_tapped"));
}

// The version code travels as the event's value rather than in its id, so a new version adds no
// new event names. The other update events do the same.
void AnalyticsManager::UpdateOffered(const std::string& type, int versionCode) {
    Design("update:offered:" + type, versionCode);
}
// The answer comes before the type in the id: type "a", answer "b" and version 7 send "update:b:a"
// with the value 7.
void AnalyticsManager::UpdateAnswered(const std::string& type, const std::string& answer, int versionCode) {
    Design("update:" + answer + ":" + type, versionCode);
}
void AnalyticsManager::UpdateDownloaded(int versionCode, bool downloaded) {
    Design(downloaded ? "update:downloaded" : "update:download_failed", versionCode);
}
void AnalyticsManager::UpdateInstalling(const std::string& when, int versionCode) {
    Design("update:install:" + when, versionCode);
}
void AnalyticsManager::UpdateInstalled(int versionCode) { Design("update:installed", versionCode); }

void AnalyticsManager::FrameRateCapped(float fps) { Design("performance:fps_cap_30", fps); }
void AnalyticsManager::FrameRateCapLifted(float fps) { Design("performance:fps_cap_lifted", fps); }

void AnalyticsManager::CoinsEarned(int amount, const std::string& itemType, const std::string& itemId) {
    if (amount <= 0) return;
    Service().Resource(Service::Flow::source, "coins", amount, itemType, itemId);
}
// Spending is passed as a positive amount, with the direction given by the sink flow: 50 coins
// spent are 50, not -50. Zero and negative amounts are dropped.
void AnalyticsManager::CoinsSpent(int amount, const std::string& itemType, const std::string& itemId) {
    if (amount <= 0) return;
    Service().Resource(Service::Flow::sink, "coins", amount, itemType, itemId);
}

void AnalyticsManager::CoinPickedUp(int amount) {
    if (amount <= 0) return;
    // The room left is compared before adding, since the sum itself could overflow: at one below
    // the maximum, an amount of 2 exceeds the room of 1 and the count stops at the maximum.
    coinsPickedUp = amount > std::numeric_limits<int>::max() - coinsPickedUp ? std::numeric_limits<int>::max()
                                                                             : coinsPickedUp + amount;
}

// Sends the gathered pickups under the kind of run they came from; a run without any sends
// nothing. The reset keeps them from being counted again in the next run.
void AnalyticsManager::FlushRunCoins(bool endless) {
    if (coinsPickedUp > 0) CoinsEarned(coinsPickedUp, "gameplay", endless ? "endless" : "belt");
    coinsPickedUp = 0;
}

} // namespace Korvan
