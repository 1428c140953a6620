// Numbers in saved records that no field can hold: each is read with a range check, keeps the
// nearest value the field can hold, and says so in the log.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/persistence/SaveRecords.h"
#include "testing/Harness.h"

namespace {

using nlohmann::json;
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

TEST(SavedNumbersTest, OutOfRangeNumbersKeepTheNearestValueWithAWarning) {
    struct Case {
        const char* record;
        int coins;
        const char* logged; // nullptr: nothing logged
    };
    // The oversized values arrive as different JSON number kinds: 1e12 as a floating number,
    // 18446744073709551615 only as an unsigned 64-bit one, and -9223372036854775808 as the lowest
    // signed one. A plain cast of the last two to int would give -1 and 0, so each kind needs its
    // own range check.
    const Case cases[] = {
        {R"({"coins": 1e12})", IntMax, "\"coins\" must be a whole number; kept 2147483647"},
        {R"({"coins": -1e12})", IntMin, "kept -2147483648"},
        {R"({"coins": 18446744073709551615})", IntMax, "kept 2147483647"},
        {R"({"coins": -9223372036854775808})", IntMin, "kept -2147483648"},
        {R"({"coins": 2147483647})", IntMax, nullptr},
        {R"({"coins": 12.9})", 12, nullptr}, // older builds wrote floats; the fraction is cut
        {R"({"coins": "lots"})", 0, "ignoring stored new_playerData: \"coins\" must be a whole number"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Converts the JSON straight into the record, with no store and no boot, so the log holds
        // only what the conversion reports.
        const auto record = json::parse(c.record).get<Korvan::PlayerSaveData>();
        EXPECT_EQ(record.coins, c.coins) << c.record;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, c.logged)) << c.record;
        } else {
            // Demands an entirely empty log, so even the cut fraction of 12.9 must pass without a
            // word.
            EXPECT_TRUE(log.Entries().empty()) << c.record;
        }
    }
}

TEST(SavedNumbersTest, ListsAndFloatsAreRangeChecked) {
    engine::LogCapture log;
    // A bad entry keeps its place in the list, here as the int maximum or 0, so the statistics
    // after it don't shift to another index. 1e39 still fits a double and parses, but lies beyond
    // the largest float, about 3.4e38.
    const auto player = json::parse(R"({"stats": [1e300, "x", 4.5, -3], "ambientTime": 1e39})")
                            .get<Korvan::PlayerSaveData>();
    EXPECT_EQ(player.stats, (std::vector<int>{IntMax, 0, 4, -3}));
    EXPECT_FLOAT_EQ(player.ambientTime, std::numeric_limits<float>::max());
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "\"stats 0\""));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "\"stats 1\""));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "\"ambientTime\""));

    const auto missions = json::parse(R"({"missionsData": [{"type": 2, "value": 5e20}]})").get<Korvan::MissionData>();
    ASSERT_EQ(missions.missionsData.size(), 1u);
    EXPECT_EQ(missions.missionsData[0].value, IntMax);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "new_missionData mission 0: \"value\""));
}

TEST(SavedNumbersTest, ARecordNoReaderCanHoldIsKeptAsideWhole) {
    rrtest::Harness h;
    h.Store().SetString("resetString", "v1124234");
    // The brackets are balanced, so this is correct JSON; it is refused for its depth of 5000
    // lists and not for its syntax.
    const std::string deep = "{\"stats\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    h.Store().SetString("new_playerData", deep);
    // 1e400 is beyond even a double, so the JSON parser itself rejects the text. Unlike 1e39
    // above, there is no number left to bring into range, and the whole record is set aside.
    h.Store().SetString("new_missionData", R"({"missionsData": [{"type": 1e400}]})");
    engine::LogCapture log;
    h.Boot();
    EXPECT_EQ(h.Store().GetString("new_playerData.unreadable"), deep);
    EXPECT_EQ(h.Store().GetString("new_missionData.unreadable"), R"({"missionsData": [{"type": 1e400}]})");
    // True is the value of a new record, so the game started fresh after setting the stored one
    // aside.
    EXPECT_TRUE(Korvan::SaveLoadManager::instance->playerData.firstStart);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "nested deeper than"));
}

} // namespace
