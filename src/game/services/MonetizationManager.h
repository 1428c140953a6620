#pragma once
// The adverts, offers and gifts around the game over: for now the game-over screen's item for
// coins; the adverts and the other game-over offers join this component later, and OnGameOver
// marks where they go. It carries the coin wallet (game/scoring/CoinWallet.h), so the balance,
// the coin pickups and the combos are read through it as the rest of the game expects.
//
// Scene references are borrowed for the life of the scene; any may be left unset.
#include <string>

#include "engine/core/Singleton.h"
#include "game/scoring/CoinWallet.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace Korvan {

class MonetizationManager : public engine::Singleton<MonetizationManager>, public CoinWallet {
public:
    static constexpr int CoinItemPrice = 200;
    // Balances at which the game-over screen offers the item for coins more or less often.
    static constexpr int ItemOfferBalance = 180;

    // Game over.
    int gameOverCount = 0;
    int gotItemCount = 0;
    bool willShowItem = false;
    float lastGiftCheckTime = -1.0f; // unscaled time of the last once-a-second check
    bool adsDisabled = false;

    // Scene references on the game-over screen: the item panel with its claim button and its
    // "not yet" text.
    engine::SceneObject* itemObject = nullptr;
    engine::SceneObject* coinClaim = nullptr;
    engine::Text* coinNotReady = nullptr;

    // Start of every run (endless or belt exam).
    void OnGameStart();
    // The scene reset after every run.
    void OnGameOver();

    // After an endless run or a passed exam: whether the balance buys the item, showing either
    // the claim button or the coins still missing. False without touching the screen otherwise.
    bool CheckForCoinGift();
    // The claim button: spends CoinItemPrice on an item gift.
    void OnClaimWithCoinPressed();

    bool IsRewardedAdReady() const;

    // Rewarded adverts: the placement in progress (0 coins, 1 belt retry, 2 revive). Until the
    // advert service lands, `rewardedAdLoaded` stands for a loaded advert and ShowRewardedAd
    // ends at once, unwatched.
    int rewardedVideoType = 0;
    bool rewardedAdLoaded = false;
    void ShowRewardedAd();

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateGameOverScreen();
};

} // namespace Korvan
