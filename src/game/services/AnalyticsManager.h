#pragma once
// Reports what the player does under fixed event names; the reporting is filled by later work.
#include <string>

#include "engine/core/Component.h"

namespace Korvan {

class AnalyticsManager : public engine::Component {
public:
    static inline AnalyticsManager* instance = nullptr;

    void LoadingDone() {}
    void PlayedFirstGame() {}
    void FlushRunCoins(bool /*isEndless*/) {}
    void TutorialPassed(int /*tutorialNo*/) {}
    void EndlessStarted() {}
    void EndlessEnded(int /*score*/) {}
    void CoinPickedUp(int /*amount*/) {}
    void CoinsSpent(int /*amount*/, const std::string& /*itemType*/, const std::string& /*itemId*/) {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace Korvan
