#pragma once
// Online leaderboard client; filled by later work (and off in this build).
#include "engine/core/Singleton.h"

namespace Korvan {

class LeaderboardsManager : public engine::Singleton<LeaderboardsManager> {
public:
    // The leaderboard screen is open (it keeps the blur up while it is).
    bool isOpen = false;

    void GetNightSentinelData() {}
};

} // namespace Korvan
