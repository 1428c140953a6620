#pragma once
// Online leaderboard client; filled by later work (and off in this build).
#include "engine/core/Component.h"

namespace Korvan {

class LeaderboardsManager : public engine::Component {
public:
    static inline LeaderboardsManager* instance = nullptr;

    void GetNightSentinelData() {}

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace Korvan
