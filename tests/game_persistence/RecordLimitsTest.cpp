// Saved positions and lists the game could not use are brought into range at load, and the
// balance and statistics stop at the end of the int range instead of wrapping to negative.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "game/story/GameOverTipManager.h"
#include "game/story/TutorialManager.h"
#include "testing/RunFixture.h"

namespace {

using nlohmann::json;
using Korvan::MissionManager;
using Korvan::StatManager;

// Each test boots the game from a hand-written saved record and then compares the live managers
// with the values expected after loading or play. The first two tests feed in bad indices and
// overlong lists and also look for the warning in a log capture. The last one starts a run with
// the balance and two statistics at or just below INT_MAX, then adds to them and reads the store
// after the run ends.
class RecordLimitsTest : public scoringtest::RunTest {
protected:
    // Parses the text in the store, not the live playerData, so a check through it fails if a
    // value was changed in memory but never saved.
    json StoredPlayer() { return json::parse(h->Store().GetString(Korvan::SaveLoadManager::PlayerDataKey)); }
};

TEST_F(RecordLimitsTest, SavedIndicesOutsideTheirRangeAreClampedWithAWarning) {
    struct Case {
        const char* field;
        int saved;
        int loaded;
    };
    // Out of range does not always mean the nearest limit: a tutorialIndex of 2000000000 becomes
    // 5, but a lastTipIndex of 10 goes back to 0, while 9 is kept.
    const Case cases[] = {
        {"tutorialIndex", -3, 0},       {"tutorialIndex", 2000000000, 5}, {"tutorialIndex", 3, 3},
        {"lastTipIndex", -1, 0},        {"lastTipIndex", 10, 0},          {"lastTipIndex", 9, 9},
        {"storyLevel", -2, 0},          {"storyLevel", 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.saved));
        // Created before Boot because the warnings come during loading, and anew for each case so
        // that an earlier case's warning cannot count.
        engine::LogCapture log;
        // Last in the record, so this value wins over the returning player's own.
        Boot("\"" + std::string(c.field) + "\":" + std::to_string(c.saved));
        const Korvan::PlayerSaveData& p = Save().playerData;
        const int loaded = std::string(c.field) == "tutorialIndex" ? p.tutorialIndex
                           : std::string(c.field) == "lastTipIndex" ? p.lastTipIndex
                                                                    : p.storyLevel;
        EXPECT_EQ(loaded, c.loaded);
        // Checks both directions: a changed value must be warned about, and an untouched one such
        // as storyLevel 40 must not.
        EXPECT_EQ(log.Contains(engine::Log::Level::Warning, std::string("saved ") + c.field), c.saved != c.loaded);
        if (std::string(c.field) == "tutorialIndex") {
            EXPECT_EQ(Korvan::TutorialManager::instance->tutorialIndex, c.loaded);
        }
    }
}

TEST_F(RecordLimitsTest, SavedListsLongerThanTheGameUsesAreCut) {
    json stats = json::array();
    // Each entry equals its own index, so the checks below can tell that the front of the list
    // survived and the tail was cut.
    for (int i = 0; i < 20; ++i) stats.push_back(i);
    json missions = json::array();
    for (int i = 0; i < 5; ++i) missions.push_back({{"type", 0}, {"value", i}});
    engine::LogCapture log;
    Boot("\"stats\":" + stats.dump(), json{{"missionsData", missions}, {"beltExamReady", false}}.dump());

    EXPECT_EQ(Save().playerData.stats.size(), static_cast<std::size_t>(StatManager::StatCount));
    EXPECT_EQ(Save().playerData.stats[StatManager::EnemiesKilled], 2);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "saved stats holds 20 entries"));
    ASSERT_EQ(Missions().missions.size(), static_cast<std::size_t>(MissionManager::missionCount));
    EXPECT_EQ(Missions().missions[2].currentValue, 2);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "saved missionsData holds 5 entries"));
}

TEST_F(RecordLimitsTest, BalanceAndStatisticsStopAtTheEndOfTheIntRange) {
    // Kills start at INT_MAX - 1, so the second of the two kills below would overflow; coins
    // collected is already full.
    BootAndStart(R"("stats":[0,0,2147483646,0,0,0,0,0,2147483647,0,0,0,0])");
    Coins().coins = INT_MAX - 1;
    Coins().GetCoins(5, true);
    EXPECT_EQ(Coins().coins, INT_MAX);
    EXPECT_EQ(Save().playerData.coins, INT_MAX);

    // A picked-up coin on top of a full balance and a full "coins collected".
    PutCoin(1, 1.0f);
    ReachCoin();
    EXPECT_EQ(Coins().coins, INT_MAX);
    EXPECT_EQ(Stats().Value(StatManager::CoinsCollected), INT_MAX);

    KillNew();
    KillNew();
    EndRun();
    h->Advance(2.0f);
    EXPECT_EQ(StoredPlayer()["stats"][StatManager::EnemiesKilled], INT_MAX);
    EXPECT_EQ(StoredPlayer()["coins"], INT_MAX);
    // Spending still works from the top.
    Coins().GetCoins(-10, true);
    EXPECT_EQ(Coins().coins, INT_MAX - 10);
}

} // namespace
