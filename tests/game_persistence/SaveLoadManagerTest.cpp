/*
 * Boots the game on a store prepared by each test and checks what the save manager loads, sets
 * aside and writes back. Loading happens during Boot, so keys have to be put into the store before
 * it, and the results are read afterwards, either as the manager's records or as the raw JSON in
 * the store. The marker under "resetString" decides whether stored records survive, so tests that
 * load records write the current marker first. The store outlives a Shutdown, which lets a second
 * Boot see what the first run saved.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::SaveLoadManager;
using nlohmann::json;

// GoogleTest builds a new fixture for each test, so each starts with its own harness and nothing
// carries over between them.
class SaveLoadManagerTest : public ::testing::Test {
protected:
    void Boot() { h.Boot(); }
    // Dereferences the manager's instance, so it is to be called after Boot.
    SaveLoadManager& Save() { return *SaveLoadManager::instance; }
    json Stored(const char* key) { return json::parse(h.Store().GetString(key)); }
    rrtest::Harness h;
};

TEST_F(SaveLoadManagerTest, FirstLaunchWritesTheMarkerAndDefaultsButNoRecord) {
    Boot();
    EXPECT_EQ(h.Store().GetString("resetString"), "v1124234");
    const auto& p = Save().playerData;
    EXPECT_EQ(p.currentWeaponString, "fist0");
    EXPECT_EQ(p.currentHatString, "hat0");
    EXPECT_FLOAT_EQ(p.ambientTime, 0.7f);
    EXPECT_TRUE(p.firstStart);
    EXPECT_EQ(p.coins, 0);
    // The gift time is checked by its shape alone, 19 characters with a dash after the day, since
    // its value is not fixed by the test.
    EXPECT_EQ(p.lastGiftTimeString.size(), std::string("dd-MM-yyyy HH:mm:ss").size());
    EXPECT_EQ(p.lastGiftTimeString[2], '-');
    EXPECT_FALSE(Save().missionData.beltExamReady);
    EXPECT_EQ(Save().settingsData.language, "english");
    EXPECT_EQ(Korvan::LanguageManager::instance->CurrentLanguage(), "english");
    EXPECT_FALSE(Save().HasSavedGame());
    EXPECT_FALSE(h.Store().HasKey("new_playerData"));
    // The scene's start writes the record, the first start already counted.
    h.Step();
    EXPECT_TRUE(Save().HasSavedGame());
    EXPECT_EQ(Stored("new_playerData")["firstStart"], false);
}

TEST_F(SaveLoadManagerTest, AnotherMarkerWipesEveryKeyBeforeReading) {
    h.Store().SetString("resetString", "v0");
    h.Store().SetInt("isdagger2Owned", 1);
    // All three values differ from those of a new record. If the wipe came after the read, the
    // store would be empty but the loaded record would still show 500 coins and the axe.
    h.Store().SetString("new_playerData", R"({"coins":500,"storyLevel":9,"currentWeaponString":"axe3"})");
    Boot();
    EXPECT_FALSE(h.Store().HasKey("isdagger2Owned"));
    EXPECT_FALSE(h.Store().HasKey("new_playerData"));
    EXPECT_EQ(Save().playerData.coins, 0);
    EXPECT_EQ(Save().playerData.storyLevel, 0);
    EXPECT_EQ(Save().playerData.currentWeaponString, "fist0");
}

TEST_F(SaveLoadManagerTest, SavingWritesOnlyWhenTheTextChanged) {
    Boot();
    // Booting writes to the store too, so writes are counted from here. The two saves that follow
    // add one between them, because the second produces the same text as the first.
    const int before = h.Store().WriteCount();
    Save().SavePlayerData();
    Save().SavePlayerData();
    EXPECT_EQ(h.Store().WriteCount(), before + 1);
    Save().playerData.coins = 12;
    Save().SavePlayerData();
    EXPECT_EQ(h.Store().WriteCount(), before + 2);
    EXPECT_EQ(Stored("new_playerData")["coins"], 12);

    // The remembered text starts empty in each run: the first save of a run always writes.
    h.Shutdown();
    Boot();
    const int afterReboot = h.Store().WriteCount();
    Save().SavePlayerData();
    EXPECT_EQ(h.Store().WriteCount(), afterReboot + 1);
    // The 12 coins were set in the previous run, so this also shows that the record was loaded
    // back from the store.
    EXPECT_EQ(Save().playerData.coins, 12);
}

TEST_F(SaveLoadManagerTest, NewRecordsSerializeWithTheirExactFieldNames) {
    Boot();
    Save().SavePlayerData();
    Save().SaveMissionData();
    Save().SaveSettingsData();
    const json player = Stored("new_playerData");
    const std::vector<std::string> keys = {
        "ambientTime",   "lastTipIndex",          "allItemsBought",     "coinDoublerBought", "currentWeaponString",
        "currentHatString", "stats",              "gameoverCount",      "coins",             "freeGiftCount",
        "gotItemCount",  "interstitialShowCount", "lastGiftTimeString", "firstStart",        "tutorialIndex",
        "storyLevel",    "nightSentinelData",     "rrns2CrossPromClicked", "rr3CrossPromClicked"};
    // The equal size together with the lookup of each name pins the exact set of fields: an added,
    // dropped or renamed one fails.
    EXPECT_EQ(player.size(), keys.size());
    for (const auto& key : keys) EXPECT_TRUE(player.contains(key)) << key;
    EXPECT_EQ(player["nightSentinelData"], json::parse("[null,null,null,null,null]"));
    EXPECT_EQ(player["stats"], json::array());
    // The stored number must be the short decimal. A float 0.7 widened to double would read
    // 0.699999988079071 instead.
    EXPECT_EQ(player["ambientTime"].dump(), "0.7");
    EXPECT_EQ(Stored("new_missionData"), json::parse(R"({"missionsData":[],"beltExamReady":false})"));
    EXPECT_EQ(Stored("new_settingsData"), json::parse(R"({"language":"english"})"));
}

TEST_F(SaveLoadManagerTest, StoredRecordsLackingKeysLoadAtZeroValues) {
    h.Store().SetString("resetString", "v1124234");
    // Once a record exists, a key it lacks loads as zero, false or empty, not as the default a new
    // game gets. Here coins, firstStart, ambientTime and the hat are left out to show it, and the
    // second mission below lacks its value.
    h.Store().SetString("new_playerData", R"({"storyLevel":4,"currentWeaponString":"dagger2","stats":[1,2]})");
    h.Store().SetString("new_missionData", R"({"missionsData":[{"type":3,"value":7},{"type":5}]})");
    Boot();
    const auto& p = Save().playerData;
    EXPECT_EQ(p.storyLevel, 4);
    EXPECT_EQ(p.currentWeaponString, "dagger2");
    EXPECT_EQ(p.coins, 0);
    EXPECT_FALSE(p.firstStart);          // not the Initialize default
    EXPECT_FLOAT_EQ(p.ambientTime, 0.0f); // likewise
    EXPECT_EQ(p.currentHatString, "");    // null
    EXPECT_EQ(p.stats, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.nightSentinelData.size(), 5u); // always five, even when the array is missing
    ASSERT_EQ(Save().missionData.missionsData.size(), 2u);
    EXPECT_EQ(Save().missionData.missionsData[0].type, 3);
    EXPECT_EQ(Save().missionData.missionsData[0].value, 7);
    EXPECT_EQ(Save().missionData.missionsData[1].value, 0);
}

TEST_F(SaveLoadManagerTest, UnreadableRecordIsKeptAsideAndStartsFresh) {
    h.Store().SetString("resetString", "v1124234");
    h.Store().SetString("new_playerData", "{\"coins\": 40, trunc");
    // The first name for a set-aside copy is already taken, so the damaged text has to go under
    // "unreadable2" and leave the older copy untouched.
    h.Store().SetString("new_playerData.unreadable", "older damage");
    // This text is valid JSON with one field of the wrong type, so the record is still read and
    // only that field is dropped.
    h.Store().SetString("new_settingsData", R"({"language": 5})");
    engine::LogCapture capture;
    Boot();
    EXPECT_EQ(Save().playerData.currentWeaponString, "fist0");
    EXPECT_TRUE(Save().playerData.firstStart);
    EXPECT_EQ(h.Store().GetString("new_playerData.unreadable2"), "{\"coins\": 40, trunc");
    EXPECT_EQ(h.Store().GetString("new_playerData.unreadable"), "older damage");
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "new_playerData.unreadable2"));
    // A field of the wrong type is a logged zero value, not a crash.
    EXPECT_EQ(Save().settingsData.language, "");
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Warning, "language"));
}

TEST_F(SaveLoadManagerTest, SystemLanguageNameIsStoredInLowerCase) {
    engine::Device::OverrideSystemLanguage("ChineseSimplified");
    Boot();
    EXPECT_EQ(Save().settingsData.language, "chinesesimplified");
    EXPECT_EQ(Korvan::LanguageManager::instance->CurrentLanguage(), "chinese");
    // The override is static and would otherwise reach later tests in the same process. The checks
    // above are EXPECTs, which don't return early, so this line runs even when one fails.
    engine::Device::OverrideSystemLanguage("English");
}

} // namespace
