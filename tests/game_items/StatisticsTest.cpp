/*
 * Boots the game with a chosen saved record and compares three views of the statistics: the values
 * in StatManager, the label texts of the StatContainer rows, and the list kept in the player
 * record. Boot has to run before the other helpers, because they go through singletons that the
 * booted scene supplies. Set, Add and Raise change the live values; the tests call SaveStats
 * before they look at Saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/StatContainer.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::StatContainer;
using Korvan::StatManager;

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // statsJson is pasted into the record as it stands, so it must be a complete JSON array such
    // as "[10]".
    void Boot(const std::string& statsJson) {
        h.SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5,"stats":)" + statsJson + "}");
        h.Boot();
        h.Step();
        ASSERT_NE(StatManager::instance, nullptr);
    }
    StatManager& Stats() { return *StatManager::instance; }
    // Children without a StatContainer are skipped, so an index into the result counts rows, not
    // children. Fetch the pointers again after Initialize, which rebuilds the rows.
    std::vector<StatContainer*> Rows() {
        std::vector<StatContainer*> rows;
        engine::SceneObject* list = Stats().statContainerParent;
        for (std::size_t i = 0; i < list->ChildCount(); ++i)
            if (auto* row = list->Child(i)->GetComponent<StatContainer>()) rows.push_back(row);
        return rows;
    }
    // A reference into the live player record, not text read back from the store.
    std::vector<int>& Saved() { return Korvan::SaveLoadManager::instance->playerData.stats; }

    rrtest::Harness h;
};

TEST_F(StatisticsTest, ANewPlayerSeesNineRowsAtZeroWithTheNoBeltText) {
    Boot("[]");
    ASSERT_EQ(Stats().stats.size(), 13u);
    const std::vector<StatContainer*> rows = Rows();
    // Ids 3 to 6 have no row, so 13 - 4 = 9. From the fourth row on, the id is the row index plus
    // 4: rows[4] shows id 8.
    ASSERT_EQ(rows.size(), 9u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Highest Score", "0P"},   {"Belt", "No Belt"},   {"Enemies Killed", "0"},
        {"Deaths", "0"},           {"Coins Collected", "0C"}, {"Highest Coin Combo", "0"},
        {"Coins Spent", "0"},      {"Gifts Opened", "0"},  {"Duplicate Items Won", "0"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rows[i]->Object().ActiveSelf());
        EXPECT_EQ(rows[i]->descriptionText->text, expected[i].first);
        EXPECT_EQ(rows[i]->valueText->text, expected[i].second);
        // Rows two, four, six and eight are the faint ones.
        const float alpha = i % 2 == 1 ? 15.0f / 255.0f : 0.0f;
        EXPECT_FLOAT_EQ(rows[i]->bg->color.a, alpha);
        EXPECT_EQ(rows[i]->stat->statContainer, rows[i]);
    }
    for (int id = 3; id <= 6; ++id) EXPECT_EQ(Stats().stats[static_cast<std::size_t>(id)].statContainer, nullptr);
}

TEST_F(StatisticsTest, AShortSavedListFillsWhatItHoldsAndTheRestStartsAtZero) {
    Boot("[4200, 3, 57, 9, 8]");
    EXPECT_EQ(Stats().Value(0), 4200);
    EXPECT_EQ(Stats().Value(1), 3);
    EXPECT_EQ(Stats().Value(2), 57);
    // Places 3 and 4 held numbers, but nothing may set them.
    for (int id = 3; id <= 12; ++id) EXPECT_EQ(Stats().Value(id), 0) << id;
    const std::vector<StatContainer*> rows = Rows();
    EXPECT_EQ(rows[0]->valueText->text, "4200P");
    // The belt value is a level shown by name, here level 3.
    EXPECT_EQ(rows[1]->valueText->text, "Yellow-Black Belt");
    EXPECT_EQ(rows[2]->valueText->text, "57");
}

TEST_F(StatisticsTest, FixedIdsStayZeroAndSavingWritesThirteenValuesInIdOrder) {
    Boot("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]");
    for (int id = 3; id <= 6; ++id) {
        // Tries both ways in: directly on the stat, and by id through the manager.
        Stats().stats[static_cast<std::size_t>(id)].UpdateStat(77);
        StatManager::Add(id, 5);
    }
    StatManager::Set(StatManager::CoinsCollected, 30);
    StatManager::Add(StatManager::CoinsSpent, 200);
    StatManager::Raise(StatManager::HighestCoinCombo, 4); // lower than the saved 10: kept
    StatManager::Raise(StatManager::HighestScore, 900);
    Stats().SaveStats();
    // Id 0 was raised from 1 to 900, id 8 was set from 9 to 30, id 9 kept its 10 against 4, and id
    // 10 became 11 + 200 = 211.
    EXPECT_EQ(Saved(), (std::vector<int>{900, 2, 3, 0, 0, 0, 0, 8, 30, 10, 211, 12, 13}));
    EXPECT_EQ(Rows()[4]->valueText->text, "30C");
    EXPECT_EQ(Rows()[6]->valueText->text, "211");
}

TEST_F(StatisticsTest, UnknownIdsAreIgnored) {
    Boot("[]");
    // The ids run from 0 to 12, so 13 is the first one past the end.
    StatManager::Add(13, 1);
    StatManager::Set(-1, 1);
    EXPECT_EQ(StatManager::Read(40), 0);
    Stats().SaveStats();
    EXPECT_EQ(Saved(), std::vector<int>(13, 0));
}

TEST_F(StatisticsTest, InitializingAgainRebuildsTheRowsFromTheRecord) {
    Boot("[10]");
    StatManager::Set(0, 50);
    // Puts the 50 into the record, from which Initialize reads the values again.
    Stats().SaveStats();
    Stats().Initialize();
    h.Step();
    // Rows added beside the old ones would give eighteen.
    EXPECT_EQ(Rows().size(), 9u);
    EXPECT_EQ(Stats().Value(0), 50);
}

} // namespace
