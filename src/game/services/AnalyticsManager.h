#pragma once
// Reports what players do under fixed event names, so the names are the same in every build.
// Other code calls these operations at their moments and never talks to the analytics service
// itself (the remote configuration read by the update and promotion code aside).
#include <string>

#include "engine/core/Singleton.h"

namespace engine {
class AnalyticsService;
class KeyValueStore;
} // namespace engine

namespace Korvan {

class AnalyticsManager : public engine::Singleton<AnalyticsManager> {
public:
        // "boot:loading_done" went out in this run of the application (set by LoadingDone only).
    static inline bool loadingDoneSent = false;

    static constexpr const char* PlayerTypeKey = "ga_player_type";
    static constexpr const char* PlayerTypeNew = "new";
    static constexpr const char* PlayerTypeUpdater = "updater";

    // Coins picked up during the current run and not yet reported (changed by CoinPickedUp and
    // FlushRunCoins only).
    int coinsPickedUp = 0;

    // Once per application start, before the first scene is built: drops an outdated save,
    // decides the player type once for ever, declares and sets the dimension, initialises the
    // service, and reports a first launch (and being offline at it).
    static void StartAnalytics(engine::KeyValueStore& store, engine::AnalyticsService& service, bool online);

    void LoadingDone();
    void PlayedFirstGame();
    void TutorialPassed(int tutorialNo);
    void EndlessStarted();
    void EndlessEnded(int score);
    void BeltStarted(int level);
    void BeltCompleted(int level);
    void BeltFailed(int level, int hitsTaken);
    void Revived();
    void RewardedShown(const std::string& placement);
    void RewardedEarned(const std::string& placement);
    void RewardedFailed(const std::string& placement);
    void InterstitialShown();
    void InterstitialFailed();
    void InterstitialSkipped(const std::string& reason);
    void RewardedVideoAvailable();
    void RewardedVideoStarted();
    void RateShown();
    void RatePressed();
    void PromoShown(const std::string& game, const std::string& placement);
    void PromoTapped(const std::string& game, const std::string& placement);
    void PromoClosed(const std::string& game, const std::string& placement);
    void PromoGameInstalled(const std::string& game, bool tapped);
    void UpdateOffered(const std::string& type, int versionCode);
    void UpdateAnswered(const std::string& type, const std::string& answer, int versionCode);
    void UpdateDownloaded(int versionCode, bool downloaded);
    void UpdateInstalling(const std::string& when, int versionCode);
    void UpdateInstalled(int versionCode);
    void FrameRateCapped(float fps);
    void FrameRateCapLifted(float fps);
    void CoinsEarned(int amount, const std::string& itemType, const std::string& itemId);
    void CoinsSpent(int amount, const std::string& itemType, const std::string& itemId);
    void CoinPickedUp(int amount);
    void FlushRunCoins(bool endless);

    // "belt00".."belt15" below 16, "eclipse" from 16 on.
    static std::string BeltId(int level);


private:
    engine::AnalyticsService& Service() const;
    std::string Network() const;
    void Design(const std::string& id);
    void Design(const std::string& id, double value);
};

} // namespace Korvan
