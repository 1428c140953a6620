#pragma once
// The coin balance and everything around it: the coin pickups of an endless run that chain
// into combos, rewards and spending, and the game-over screen's item for coins. The adverts and
// the other game-over offers join this component later; OnGameOver marks where they go.
//
// Scene references are borrowed for the life of the scene; any may be left unset.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class ParticleSystem;
class Text;
} // namespace engine

namespace Korvan {

class MonetizationManager : public engine::Component {
public:
    static inline MonetizationManager* instance = nullptr;

    static constexpr int CoinItemPrice = 200;
    // The coin's uniform scale when fully out, and its growth per second (it pops in in 0.21 s).
    static constexpr float CoinFullScale = 0.07f;
    static constexpr float CoinGrowthPerSecond = 1.0f / 3.0f;
    // The fighter collects a coin once he is no more than this short of it.
    static constexpr float CollectDistance = 0.3f;
    // Seconds: an uncollected coin goes after CoinLifetime; a new chain starts at the earliest
    // ChainPause after the last coin was placed.
    static constexpr double CoinLifetime = 4.0;
    static constexpr double ChainPause = 10.0;
    // Distance from the fighter at which a coin is placed.
    static constexpr float CoinMinDistance = 5.0f;
    static constexpr float CoinMaxDistance = 7.0f;
    // Balances at which the game-over screen offers the item for coins more or less often.
    static constexpr int ItemOfferBalance = 180;

    // Balance and pickups.
    int coins = 0;
    bool coinSpawned = false;
    int coinSide = 0;
    int lastCoinSide = 0;
    double coinSpawnTime = 0.0;
    int comboCount = 0;
    int highestCoinCombo = 0;
    bool coinDoublerBought = false;

    // Game over.
    int gameOverCount = 0;
    int gotItemCount = 0;
    bool willShowItem = false;
    float lastGiftCheckTime = -1.0f; // unscaled time of the last once-a-second check
    bool adsDisabled = false;

    // Scene references: the coin on the roof (scaled 0 to CoinFullScale; its y and z are kept),
    // the pickup sparkle, the combo counter; on the game-over screen the item panel with its
    // claim button and its "not yet" text.
    engine::SceneObject* coinObject = nullptr;
    engine::ParticleSystem* coinEffect = nullptr;
    engine::Text* comboText = nullptr;
    engine::SceneObject* itemObject = nullptr;
    engine::SceneObject* coinClaim = nullptr;
    engine::Text* coinNotReady = nullptr;

    // Start of every run (endless or belt exam).
    void OnGameStart();
    // The scene reset after every run.
    void OnGameOver();

    // Adds amt (negative spends); with save also SaveCoins.
    void GetCoins(int amt, bool save);
    // Copies the balance into the player record; the caller saves the record.
    void SaveCoins();

    // Places the next coin; side 0 is the side opposite the fighter's last strike.
    void SpawnCoin(int side);
    // The coin goes (fading out) and the combo ends.
    void HideCoin();
    void CoinCollected();

    // After an endless run or a passed exam: whether the balance buys the item, showing either
    // the claim button or the coins still missing. False without touching the screen otherwise.
    bool CheckForCoinGift();
    // The claim button: spends CoinItemPrice on an item gift.
    void OnClaimWithCoinPressed();

    bool IsRewardedAdReady() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateComboText();
    void UpdateCoin(float deltaTime);
    void UpdateCoinSpawning(double now);
    void UpdateGameOverScreen();
    float PlayerX() const;
};

} // namespace Korvan
