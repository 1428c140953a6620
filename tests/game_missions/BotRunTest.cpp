// The auto-play bot plays an endless run until the set of missions is complete; the belt exam
// is ready once that run ends, and the flag is in the stored mission record.
#include <nlohmann/json.hpp>

#include "testing/RunFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace scoringtest {
namespace {

class BotRunTest : public RunTest {
protected:
    void TearDown() override {
        Korvan::SetAutoPlay(false);
        RunTest::TearDown();
    }
    bool SetComplete() {
        if (!Missions().HasMissions()) return false;
        for (Korvan::Mission& m : Missions().missions)
            if (!m.IsCompleted()) return false;
        return true;
    }
};

TEST_F(BotRunTest, ABotCompletesTheWhiteBeltMissionsAndTheExamIsSavedAsReady) {
    Korvan::SetAutoPlay(true);
    Boot(R"("coins":0)");
    bool comboSeen = false, rowsSeen = false;
    ASSERT_TRUE(h->AdvanceUntil(
        [&] {
            comboSeen = comboSeen || Coins().comboCount >= 2;
            rowsSeen = rowsSeen || Missions().missionCanvases[0]->alpha == 1.0f;
            return SetComplete();
        },
        300.0f));
    EXPECT_TRUE(rowsSeen);
    ASSERT_TRUE(Scene().gameStarted);
    EXPECT_FALSE(Scene().isBeltExamReady);

    // The bot rarely falls; the run is ended for it. The rest of the run still counts.
    h->Advance(2.0f);
    Scene().GameOver(false);
    h->Advance(1.5f);
    EXPECT_TRUE(comboSeen);
    EXPECT_TRUE(Scene().isBeltExamReady);
    const auto stored = nlohmann::json::parse(h->Store().GetString(Korvan::SaveLoadManager::MissionDataKey));
    EXPECT_EQ(stored["beltExamReady"], true);
    EXPECT_TRUE(stored["missionsData"].empty());
    EXPECT_GT(Endless().coinsWon, 0);
    EXPECT_GT(Endless().point, 0);
}

} // namespace
} // namespace scoringtest
