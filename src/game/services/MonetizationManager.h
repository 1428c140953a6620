#pragma once
// The coin balance and the advertising side of the game, in one component:
//  - coins: it carries the coin wallet (game/scoring/CoinWallet.h), so the balance, the coin
//    pickups and the combos are read through it as the rest of the game expects;
//  - adverts: the advert service's start-up and events, interstitials on a cadence of game
//    overs, and the three rewarded placements, revive, coins and belt retry, with sound paused
//    while an advert is on screen (MonetizationAdverts.cpp);
//  - the game-over screen's offers: the coin advert or a tip, the timed free gift, the item for
//    coins, the belt retry, promotions and the rate button (GameOverOffers.cpp).
//
// Scene references are borrowed for the life of the scene; any may be left unset.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Connection.h"
#include "engine/core/Singleton.h"
#include "game/scoring/CoinWallet.h"

namespace engine {
class AdvertService;
class Image;
class SceneObject;
class Text;
struct Sprite;
} // namespace engine

namespace Korvan {

class MonetizationManager : public engine::Singleton<MonetizationManager>, public CoinWallet {
public:
    static constexpr int CoinItemPrice = 200;
    // Balances at which the game-over screen offers the item for coins more or less often.
    static constexpr int ItemOfferBalance = 180;

    // Adverts.
    static constexpr int ReviewFromBelt = 2;
    static constexpr const char* GiftTimeFormat = "dd-MM-yyyy HH:mm:ss";
    static constexpr const char* Rrns3Promo = "rrns3";
    static constexpr const char* RateStoreLink = "market://details?id=com.kalemira.roninrushnightsentinel";
    static constexpr const char* Rrns3StoreLink =
        "market://details?id=com.brightforge.rrns3&referrer=utm_source%3Drrns1%26utm_medium%3Dcross_promo%26utm_campaign%3Dgameover";
    // Seconds of real time after the focus returns before a missing advert callback is assumed.
    static constexpr float MissedCallbackSeconds = 2.0f;
    // Rewarded placements.
    static constexpr int RewardCoins = 0;
    static constexpr int RewardBeltRetry = 1;
    static constexpr int RewardRevive = 2;
    // The belt retry for coins: L x RetryPricePerLevel, kept between the two bounds.
    static constexpr int RetryPricePerLevel = 50;
    static constexpr int RetryPriceMin = 200;
    static constexpr int RetryPriceMax = 600;
    // Dates are seconds of local wall time counted as if it were UTC; this one means "never".
    static constexpr std::int64_t MinGiftTime = -62135596800; // 1 January of year 1

    int gameOverCount = 0;
    int interstitialShowCount = 0;
    int interstitialShowRate = 4;
    int watchToWinAmount = 100;
    int rewardedVideoType = RewardCoins;
    bool isShowingRewardedAd = false;
    bool rewardGranted = false;
    bool audioPausedForAd = false;
    bool adsDisabled = false;

    // Game-over offers.
    int gotItemCount = 0;
    int freeGiftCount = 0;
    std::int64_t lastGiftTime = MinGiftTime;
    int targetMinutes = 0;
    bool willShowAd = false;
    bool willShowItem = false;
    bool willShowGift = false;
    bool willShowRate = false;
    bool crossPromShownOnce = false;
    int crossPromCount = 0;
    std::string crossPromGame; // "" for none
    std::shared_ptr<const engine::Sprite> rrns3PromoSprite;
    float lastGiftCheckTime = -1.0f; // unscaled time of the last once-a-second check

    // Scene references on the game-over screen: the item panel with its claim button and its
    // "not yet" text.
    engine::SceneObject* itemObject = nullptr;
    engine::SceneObject* coinClaim = nullptr;
    engine::Text* coinNotReady = nullptr;
    // The rest of the game-over screen: the tip, the coin-advert area with its offer (the watch
    // button inside it), the rate button, the gift panel with its claim button, countdown and
    // promotion button, and in the item panel the belt retry with the belt and its advert icon.
    engine::SceneObject* tipObject = nullptr;
    engine::Text* tipText = nullptr;
    engine::SceneObject* adObject = nullptr;
    engine::SceneObject* watchButton = nullptr;
    engine::Text* watchToWin = nullptr;
    engine::SceneObject* rateObject = nullptr;
    engine::SceneObject* giftObject = nullptr;
    engine::SceneObject* giftClaim = nullptr;
    engine::Text* giftNotReady = nullptr;
    engine::SceneObject* adForGiftObject = nullptr;
    engine::Image* adForGiftImage = nullptr;
    engine::Text* adForGiftText = nullptr;
    engine::SceneObject* itemIcon = nullptr; // the coin on the item panel, away for the belt retry
    engine::SceneObject* beltExamButton = nullptr;
    engine::Text* beltExam = nullptr;
    engine::Image* beltImage = nullptr;
    engine::Image* beltAltImage = nullptr;
    engine::Image* tryAgainVideoImage = nullptr;

    // Start of every run (endless or belt exam).
    void OnGameStart();
    // The scene reset after every run.
    void OnGameOver();

    // After an endless run or a passed exam: whether the balance buys the item, showing either
    // the claim button or the coins still missing. False without touching the screen otherwise.
    bool CheckForCoinGift();
    // The claim button: spends CoinItemPrice on an item gift.
    void OnClaimWithCoinPressed();

    // Adverts.
    bool IsRewardedAdReady() const;
    // A rewarded advert can be offered: one is loaded and adverts are not switched off.
    bool RewardedOfferPossible() const { return !adsDisabled && IsRewardedAdReady(); }
    void ShowInterstitial();
    void ShowRewardedAd();
    // "belt_retry", "revive" or "coins", by rewardedVideoType.
    std::string RewardedPlacement() const;
    void GetRewardedAdReward();
    void PauseAudioForAd(bool pause);
    void RemoteSettingsUpdated();

    // Game-over offers and their buttons.
    void OnWatchPressed();
    void OnBeltExamAgainPressed();
    void OnClaimPressed();
    void OnAdPressed();
    void OnRatePressed();
    bool CheckForFreeGift();
    int GetFreeGift();
    void ResetFreeGiftTime();
    void NextTip();
    std::string NextCrossPromo();
    void ShowCrossPromo(const std::string& game);
    // The retry price of a failed belt exam at belt level L (0 at level 0).
    static int BeltRetryPrice(int level);
    // The free gift's wait after `count` gifts, in minutes.
    static int FreeGiftWaitMinutes(int count);

    // Dates of the free gift: local wall time as seconds (see MinGiftTime).
    static std::int64_t LocalNow();
    // The saved gift time, or MinGiftTime when it is empty, unreadable or more than an hour
    // after `now` (logged).
    static std::int64_t ReadGiftTime(const std::string& saved, std::int64_t now);
    static std::string FormatGiftTime(std::int64_t localSeconds);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    // Adverts.
    void StartAdverts();
    void SubscribeAdverts();
    void UnsubscribeAdverts();
    void OnAdvertsInitialized(bool success, const std::string& error);
    void OnInterstitialOpened();
    void OnInterstitialOpenFailed(const std::string& error);
    void OnInterstitialClosed();
    void OnInterstitialLoadFailed(const std::string& error);
    void OnRewardedOpened();
    void OnRewardedOpenFailed(const std::string& error);
    void OnRewardedLoadFailed(const std::string& error);
    void OnRewardedClosed();
    void OnRewardedEarned();
    engine::Routine MissedCallbackCheck();
    void EndReviveWithoutReward();
    void ShowLoading(bool shown);
    void LoadAdvert(bool rewarded);
    // Loads whichever format is neither loaded nor loading.
    void KeepAdvertsLoaded();
    engine::AdvertService* Adverts() const;

    // Game-over offers.
    void ClampRecordCounters();
    void DecideGiftPanel();
    void ShowBeltRetry();
    void PlayCloseGameOver();

    // Undo the advert subscriptions (valid while `subscribed` is the live service).
    std::vector<engine::Connection> advertConnections;
    engine::AdvertService* subscribed = nullptr;
    engine::RoutineId missedCallbackRoutine = 0;
    bool tipShownLastFrame = true;
    bool rateShownLastFrame = false;

    void UpdateGameOverScreen();
};

} // namespace Korvan
