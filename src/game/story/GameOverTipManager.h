#pragma once
// The game-over screen's tips: nine, shown one at a time in a fixed rotation that survives
// restarts (the index of the next tip is kept in the player record).
#include <array>
#include <string>

#include "engine/core/Singleton.h"

namespace Korvan {

class GameOverTipManager : public engine::Singleton<GameOverTipManager> {
public:    static constexpr int TipCount = 9;

    std::array<std::string, TipCount> tips;
    int lastTipIndex = 0; // the tip shown next

    // The next tip of the rotation; after the last one it starts again at the first.
    std::string GetNextTip();
    // Copies the rotation's position into the player record; the caller saves the record.
    void Save();
    // Reads the tips of the chosen language (the scene start does it; a reload reads them anew).
    void LoadTips();

protected:
    void Start() override;
};

} // namespace Korvan
