// The mission tables: targets from the belt level, texts, the per-run flag, the two-stage draw
// of mission types and real types, and the pool rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/missions/MissionManager.h"

namespace {

using Korvan::Mission;
using Korvan::MissionManager;

// One row per real type. The level 15 target is also what level 20 must give, so each row checks
// the ceiling as well as both ends of the growth.
struct TargetCase {
    int realType;
    int atLevel0;
    int atLevel15;
};

class TargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetTest, TargetsComeFromTheBeltLevelAndStopGrowingAtFifteen) {
    const TargetCase c = GetParam();
    EXPECT_EQ(MissionManager::TargetFor(c.realType, 0), c.atLevel0);
    EXPECT_EQ(MissionManager::TargetFor(c.realType, 15), c.atLevel15);
    EXPECT_EQ(MissionManager::TargetFor(c.realType, 20), c.atLevel15);
}

// Type 0 goes from 10 at level 0 to 160 at level 15 and must still be 160 at level 20. The rows
// with 0, 0 are types without a target, among them 42 and -1, which lie outside the table and must
// give 0 instead of failing.
INSTANTIATE_TEST_SUITE_P(
    RealTypes, TargetTest,
    ::testing::Values(TargetCase{0, 10, 160}, TargetCase{1, 10, 385}, TargetCase{2, 2, 32}, TargetCase{3, 3, 48},
                      TargetCase{4, 1000, 23500}, TargetCase{5, 500, 8000}, TargetCase{9, 10, 385},
                      TargetCase{12, 10, 385}, TargetCase{14, 10, 385}, TargetCase{15, 10, 85}, TargetCase{16, 10, 85},
                      TargetCase{17, 1, 31}, TargetCase{18, 1, 31}, TargetCase{19, 10, 160}, TargetCase{20, 3, 30},
                      TargetCase{6, 0, 0}, TargetCase{7, 0, 0}, TargetCase{8, 0, 0}, TargetCase{42, 0, 0},
                      TargetCase{-1, 0, 0}));

// The list equals 3 + 1.8 * level with the fraction dropped: level 1 gives 4.8, so 4, and level 6
// gives 13.8, so 13. Levels 5, 10 and 15 land on whole numbers, where a sum slightly too low would
// come out one short.
TEST(MissionRulesTest, RunsToPlayFollowTheSinglePrecisionTable) {
    const std::vector<int> expected = {3, 4, 6, 8, 10, 12, 13, 15, 17, 19, 21, 22, 24, 26, 28, 30};
    for (int level = 0; level <= 15; ++level)
        EXPECT_EQ(MissionManager::TargetFor(20, level), expected[static_cast<std::size_t>(level)]) << level;
}

// Types 15 and 16 share one text key, and a type without a text gives an empty key. The per-run
// loop runs from -1 to 21 so that it also covers the values just outside the table.
TEST(MissionRulesTest, TextKeysAndThePerRunColumn) {
    EXPECT_EQ(MissionManager::TextKeyFor(0), "mission0");
    EXPECT_EQ(MissionManager::TextKeyFor(11), "mission11");
    EXPECT_EQ(MissionManager::TextKeyFor(15), "mission15_16");
    EXPECT_EQ(MissionManager::TextKeyFor(16), "mission15_16");
    EXPECT_EQ(MissionManager::TextKeyFor(20), "mission20");
    for (int type : {6, 7, 8, 21, -3}) EXPECT_EQ(MissionManager::TextKeyFor(type), "") << type;
    const std::set<int> perRun = {2, 3, 4, 5, 17, 18, 19};
    for (int type = -1; type <= 21; ++type) EXPECT_EQ(MissionManager::PerRun(type), perRun.count(type) == 1) << type;
}

TEST(MissionRulesTest, AnUnknownTypeCountsAsCompletedAndTypeEightComparesTheOtherWay) {
    engine::Log::SetConsoleEnabled(false);
    Mission unknown = MissionManager::CreateMission(42, 3);
    EXPECT_EQ(unknown.text, "");
    EXPECT_EQ(unknown.targetValue, 0);
    EXPECT_TRUE(unknown.IsCompleted());
    // Type 8 is complete at 0 and no longer complete at 1, so its value must stay at or below the
    // target, while the coin mission completes by reaching or passing its own.
    Mission eight = MissionManager::CreateMission(8, 3);
    EXPECT_TRUE(eight.IsCompleted());
    eight.currentValue = 1;
    EXPECT_FALSE(eight.IsCompleted());
    Mission coins = MissionManager::CreateMission(0, 0);
    coins.currentValue = 12;
    // IsCompleted also writes: it copies the reached 12 into tempValue, so this call has to come
    // before the check of tempValue.
    EXPECT_TRUE(coins.IsCompleted());
    EXPECT_EQ(coins.tempValue, 12); // a completed mission shows its reached value
    engine::Log::SetConsoleEnabled(true);
}

TEST(MissionRulesTest, RealTypesGroupIntoMissionTypes) {
    // Several real types can share a mission type, as 17, 18 and 19 share 11. Numbers outside the
    // table, such as 21 and -4, come back unchanged.
    const std::vector<std::pair<int, int>> table = {{0, 0},  {1, 1},  {2, 2},  {3, 2},   {4, 4},  {5, 5},  {6, 6},
                                                    {7, 7},  {8, 8},  {9, 9},  {14, 9},  {15, 10}, {16, 10}, {17, 11},
                                                    {18, 11}, {19, 11}, {20, 12}, {21, 21}, {-4, -4}};
    for (const auto& [real, mission] : table) EXPECT_EQ(MissionManager::RealTypeToMissionType(real), mission) << real;
}

// Collects what many random draws give. With 400 draws over at most six candidates, a type that is
// open but missing from the set points to the rules and not to chance.
std::set<int> Drawn(int missionType, int level) {
    std::set<int> types;
    for (int i = 0; i < 400; ++i) types.insert(MissionManager::MissionTypeToRealType(missionType, level));
    return types;
}

TEST(MissionRulesTest, AMissionTypeDrawsAmongTheRealTypesOpenAtTheLevel) {
    // A fixed seed makes the draws the same in each run of the test.
    engine::Random::InitState(7);
    // Real type 3 opens before type 2: mission type 2 can only give 3 at level 3, and both from
    // level 4.
    EXPECT_EQ(Drawn(2, 3), (std::set<int>{3}));
    EXPECT_EQ(Drawn(2, 4), (std::set<int>{2, 3}));
    EXPECT_EQ(Drawn(9, 2), (std::set<int>{10, 11}));
    EXPECT_EQ(Drawn(9, 5), (std::set<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(Drawn(9, 6), (std::set<int>{9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(Drawn(10, 2), (std::set<int>{15, 16}));
    EXPECT_EQ(Drawn(11, 0), (std::set<int>{17, 18, 19}));
    EXPECT_EQ(Drawn(12, 0), (std::set<int>{20}));
    EXPECT_EQ(Drawn(5, 0), (std::set<int>{5}));
}

// The last set holds real types but the pool holds mission types, so the two lists can't be
// compared number by number. The pool's order counts too, since the vectors are compared whole.
struct PoolCase {
    int level;
    std::vector<int> lastSet;
    std::vector<int> pool;
};

class PoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolTest, ThePoolGrowsAtTheSecondBeltAndAvoidsTheLastSetWhileFourRemain) {
    EXPECT_EQ(MissionManager::MissionPool(GetParam().level, GetParam().lastSet), GetParam().pool);
}

// Types of the last set are taken out in its order, and only while the pool has at least four
// entries, so three are left for a new set. At level 1 with {0, 1, 4}, removing 0 and 1 leaves {4,
// 5, 11}, and 4 stays. At level 2 with {3, 12, 16}, the real types map to 2, 9 and 10, and all
// three go from the pool of eight.
INSTANTIATE_TEST_SUITE_P(Levels, PoolTest,
                         ::testing::Values(PoolCase{0, {}, {0, 1, 4, 5, 11}}, PoolCase{1, {}, {0, 1, 4, 5, 11}},
                                           PoolCase{2, {}, {0, 1, 4, 5, 11, 9, 10, 2}},
                                           PoolCase{1, {0, 1, 4}, {4, 5, 11}},
                                           PoolCase{2, {0, 1, 4}, {5, 11, 9, 10, 2}},
                                           PoolCase{2, {3, 12, 16}, {0, 1, 4, 5, 11}},
                                           PoolCase{0, {19, 5, 0}, {0, 1, 4}}));

} // namespace
