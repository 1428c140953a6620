// A run's coins and kills reach the stored record while the run is still going, so a crash or a
// kill of the process loses only the last seconds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/QuitSignal.h"
#include "engine/runtime/FrameLoop.h"
#include "game/persistence/ProgressCheckpoint.h"
#include "testing/RunFixture.h"

namespace {

using nlohmann::json;
using Korvan::StatManager;

class ProgressCheckpointTest : public scoringtest::RunTest {
protected:
    json StoredPlayer() { return json::parse(h->Store().GetString(Korvan::SaveLoadManager::PlayerDataKey)); }
    int StoredKills() { return StoredPlayer()["stats"][StatManager::EnemiesKilled].get<int>(); }

    // A run with one coin picked up and two enemies killed, no game over.
    void PlayALittle() {
        BootAndStart(R"("coins":10,"stats":[0,0,5,0,0,0,0,0,0,0,0,0,0])");
        PutCoin(1, 1.0f);
        ReachCoin();
        KillNew();
        KillNew();
        ASSERT_EQ(Coins().coins, 11);
        ASSERT_EQ(Npcs().killCount, 2);
    }
};

TEST_F(ProgressCheckpointTest, CoinsAndKillsReachTheStoreWithinSecondsOfPlay) {
    PlayALittle();
    h->Advance(Korvan::ProgressCheckpoint::Interval + 0.5f);
    ASSERT_TRUE(Scene().RunInProgress());
    EXPECT_EQ(StoredPlayer()["coins"], 11);
    EXPECT_EQ(StoredKills(), 7);
    EXPECT_EQ(StoredPlayer()["stats"][StatManager::CoinsCollected], 1);

    // The game over's own save counts the kills once, not on top of the checkpoint.
    EndRun();
    h->Advance(2.0f);
    EXPECT_EQ(StoredKills(), 7);
    EXPECT_EQ(StoredPlayer()["coins"], 11);
}

TEST_F(ProgressCheckpointTest, PauseFocusLossAndEndOfProgramSaveAtOnce) {
    struct Case {
        const char* name;
        void (*event)(rrtest::Harness&);
    };
    const Case cases[] = {
        {"pause", [](rrtest::Harness& harness) { harness.GetEngine().SetPaused(true); }},
        {"focus loss", [](rrtest::Harness& harness) { harness.GetEngine().SetFocused(false); }},
        {"end of program", [](rrtest::Harness& harness) { harness.Shutdown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayALittle();
        c.event(*h);
        EXPECT_EQ(StoredPlayer()["coins"], 11);
        EXPECT_EQ(StoredKills(), 7);
        EXPECT_FALSE(h->Store().HasPendingChanges());
    }
}

TEST_F(ProgressCheckpointTest, AQuitSignalEndsTheHeadlessLoop) {
    Boot();
    engine::QuitSignal::Set(true);
    const engine::RunSummary run = engine::FrameLoop::RunHeadless(h->GetEngine(), 10.0);
    engine::QuitSignal::Set(false);
    EXPECT_EQ(run.frames, 0);
}

} // namespace
