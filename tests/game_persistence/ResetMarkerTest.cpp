// The store's version marker decides whether a save is wiped; a damaged marker row must not.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "game/persistence/SaveLoadManager.h"

namespace {

namespace fs = std::filesystem;
using Korvan::SaveLoadManager;

// A store file holding a player record and the marker row given as raw SQL values.
fs::path WriteStoreFile(const fs::path& folder, const std::string& markerRow) {
    const fs::path file = folder / "store.db";
    sqlite3* db = nullptr;
    // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
    // function that returns a path.
    EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // The marker text goes in as two raw SQL values, the kind and the value, so the caller
    // supplies any quotes: "3, 42" gives VALUES ('resetString', 3, 42). The value column has no
    // declared type, so SQLite keeps 42 as a number, and a text such as 'x' stays text even in the
    // INTEGER kind column.
    const std::string sql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                            "INSERT INTO prefs VALUES ('new_playerData', 3, '{\"coins\":500}');"
                            "INSERT INTO prefs VALUES ('isdagger2Owned', 1, 1);"
                            "INSERT INTO prefs VALUES ('resetString', " + markerRow + ");";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return file;
}

class ResetMarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The random suffix keeps test processes running side by side out of each other's folders.
        folder = fs::temp_directory_path() / ("rr-marker-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        // A test's local stores are destroyed when its body ends, before this runs, so the
        // database file is no longer held open here.
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(ResetMarkerTest, AnUnreadableMarkerKeepsTheSaveAndIsWrittenAgain) {
    struct Case {
        const char* name;
        std::string row;
    };
    const Case cases[] = {
        {"string kind with a number", "3, 42"},
        {"unknown kind", "9, 'v1124234'"},
        {"kind not a number", "'x', 'v1124234'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case. Without emptying the folder, the second
        // case would find the first one's database and CREATE TABLE would fail.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = WriteStoreFile(folder, c.row);
        {
            // The inner block destroys this store before the file is opened again below, so the
            // second look reads what reached the disk and not what this object held in memory.
            auto store = engine::SqliteStore::Open(file);
            EXPECT_TRUE(store->IsUnreadable(SaveLoadManager::ResetStringKey));
            SaveLoadManager::ResetOutdatedSave(*store);
            EXPECT_EQ(store->GetString(SaveLoadManager::ResetStringKey), SaveLoadManager::resetString);
            EXPECT_EQ(store->GetString(SaveLoadManager::PlayerDataKey), R"({"coins":500})");
            EXPECT_EQ(store->GetInt("isdagger2Owned"), 1);
            EXPECT_FALSE(store->IsUnreadable(SaveLoadManager::ResetStringKey));
        }
        auto reopened = engine::SqliteStore::Open(file);
        EXPECT_EQ(reopened->GetString(SaveLoadManager::ResetStringKey), SaveLoadManager::resetString);
        EXPECT_TRUE(reopened->HasKey(SaveLoadManager::PlayerDataKey));
    }
}

TEST_F(ResetMarkerTest, AReadableOtherMarkerStillWipes) {
    // Kind 3 with a text value is a well-formed row, so this marker can be read and simply differs
    // from the current one. That is the case in which the player record and the owned item must
    // both go.
    const fs::path file = WriteStoreFile(folder, "3, 'v0'");
    auto store = engine::SqliteStore::Open(file);
    SaveLoadManager::ResetOutdatedSave(*store);
    EXPECT_EQ(store->GetString(SaveLoadManager::ResetStringKey), SaveLoadManager::resetString);
    EXPECT_FALSE(store->HasKey(SaveLoadManager::PlayerDataKey));
    EXPECT_FALSE(store->HasKey("isdagger2Owned"));
}

} // namespace
