#pragma once
// Coin balance, coin pickups, adverts and the game-over offers. The balance is kept here; the
// pickups, adverts and offers are filled by later work.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace Korvan {

class MonetizationManager : public engine::Component {
public:
    static inline MonetizationManager* instance = nullptr;

    int coins = 0;
    int gameOverCount = 0;
    bool coinSpawned = false;
    int coinSide = 0;
    engine::SceneObject* coinObject = nullptr;
    bool adsDisabled = false;

    void OnGameStart();
    void OnGameOver();
    void GetCoins(int amount, bool save);
    void SaveCoins();
    bool IsRewardedAdReady() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace Korvan
