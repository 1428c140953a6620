#pragma once
// The coin balance and the coin pickups of an endless run that chain into combos: the coin
// appears on the roof after a kill, grows in, is collected when the fighter reaches it, and the
// next one follows at once; one not reached within CoinLifetime ends the combo.
//
// The adverts manager (MonetizationManager) carries the wallet, so the rest of the game keeps
// reading `MonetizationManager::instance->coins`, `coinSpawned` and the rest; the wallet's own
// per-frame work runs from that manager's Update.
//
// Fields are changed only by the wallet itself, except where noted. Scene references are
// borrowed for the life of the scene; any may be left unset.
#include <string>

namespace engine {
class SceneObject;
class ParticleSystem;
class Text;
} // namespace engine

namespace Korvan {

struct PlayerSaveData;

class CoinWallet {
public:
    // The coin's uniform scale when fully out, and its growth per second (it pops in in 0.21 s).
    static constexpr float CoinFullScale = 0.07f;
    static constexpr float CoinGrowthPerSecond = 1.0f / 3.0f;
    // The fighter collects a coin once he is no more than this short of it (world units).
    static constexpr float CollectDistance = 0.3f;
    // Seconds: an uncollected coin goes after CoinLifetime; a new chain starts at the earliest
    // ChainPause after the last coin was placed.
    static constexpr double CoinLifetime = 4.0;
    static constexpr double ChainPause = 10.0;
    // Distance from the fighter at which a coin is placed (world units).
    static constexpr float CoinMinDistance = 5.0f;
    static constexpr float CoinMaxDistance = 7.0f;

    // The balance (coins); rewards and spending go through GetCoins.
    int coins = 0;
    // The coin out now: its side (-1 left, 1 right), the side of the last one placed, and when it
    // was placed (exact game time, seconds). Tests may set these to put a coin out.
    bool coinSpawned = false;
    int coinSide = 0;
    int lastCoinSide = 0;
    double coinSpawnTime = 0.0;
    // Coins collected in a row, and the best of the current run.
    int comboCount = 0;
    int highestCoinCombo = 0;
    // Bought once: every pickup gives two coins. Loaded from the player record.
    bool coinDoublerBought = false;

    // Scene references: the coin on the roof (scaled 0 to CoinFullScale; its y and z are kept),
    // the pickup sparkle and the combo counter.
    engine::SceneObject* coinObject = nullptr;
    engine::ParticleSystem* coinEffect = nullptr;
    engine::Text* comboText = nullptr;

    // Adds amt (negative spends), stopping at the ends of the int range; with save also SaveCoins.
    void GetCoins(int amt, bool save);
    // Copies the balance into the player record; the caller saves the record.
    void SaveCoins();

    // Places the next coin; side 0 is the side opposite the fighter's last strike.
    void SpawnCoin(int side);
    // The coin goes (fading out) and the combo ends.
    void HideCoin();
    void CoinCollected();

protected:
    // The balance and the doubler from the record; the coin hidden.
    void LoadWallet(const PlayerSaveData& record);
    // Start of every run: a coin may come out at the first kill.
    void OnRunStartCoins();
    // Every frame: the combo text, the coin's growth and pickup, and the spawning.
    void UpdateCoins(double now, float deltaTime);

private:
    void UpdateComboText();
    void UpdateCoin(float deltaTime);
    void UpdateCoinSpawning(double now);

    // What the combo counter's text was made of (only the wallet writes it): formatted again
    // only when the count or the language's wording changes.
    int shownComboCount = -1;
    std::string shownComboFormat;
};

} // namespace Korvan
