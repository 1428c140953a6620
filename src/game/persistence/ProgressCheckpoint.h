#pragma once
// Copies the run's live figures (coin balance, lifetime statistics, the running run's kills)
// into the player record every few seconds of play and whenever the game may be about to stop
// (pause, focus loss, end of the program), so a crash or kill loses only the last seconds.
// The store then writes the changed record at the end of the frame; an unchanged record costs
// one serialization and no write.
#include <optional>
#include <vector>

#include "engine/core/Singleton.h"

namespace Korvan {

class ProgressCheckpoint : public engine::Singleton<ProgressCheckpoint> {
public:
    // Seconds of unscaled play between checkpoints.
    static constexpr float Interval = 2.0f;

    // Copies the live figures that changed since the last look into the player record and
    // saves it; with flush the store writes to disk now.
    void SaveProgress(bool flush);

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    // The live figures as last copied; a record field someone else set is left alone until
    // the live figure itself moves.
    struct Seen {
        int coins = 0;
        std::vector<int> stats;
    };
    std::optional<Seen> LiveFigures() const;

    float sinceCheckpoint = 0.0f;
    std::optional<Seen> seen;
};

} // namespace Korvan
