#pragma once
// Online leaderboard client; filled by later work (and off in this build).
#include "engine/core/Singleton.h"

namespace Korvan {

class LeaderboardsManager : public engine::Singleton<LeaderboardsManager> {
public:
    void GetNightSentinelData() {}
};

} // namespace Korvan
