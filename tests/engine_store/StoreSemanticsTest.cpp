// The store contract as a table, run against every implementation, and for SQLite once more
// after a flush and a reopen so the same table checks what reaches the file.
#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using engine::KeyValueStore;

// Gives the store the same static Open as the SQLite variants, so a typed test can create any of
// them from its type alone. There is no file, so the path is ignored.
struct MemoryImpl {
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path&) {
        return std::make_unique<engine::MemoryStore>();
    }
    // Tells Settle whether to close and open again before the checks. Nothing in memory would
    // survive that, so it is off here.
    static constexpr bool reopens = false;
};

struct SqliteImpl {
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file) {
        return engine::SqliteStore::Open(file);
    }
    static constexpr bool reopens = false;
};

// Inherits Open and hides only the flag, so the same cases run again on values that have been
// through the file.
struct SqliteReopenedImpl : SqliteImpl {
    static constexpr bool reopens = true;
};

enum class Kind { Missing, Int, Float, String };

// What one key should look like after a case. Only the value field that belongs to the kind
// counts; the others stay zero or empty and are not compared.
struct Expect {
    std::string key;
    Kind kind = Kind::Missing;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

Expect Int(std::string key, int v) { return {std::move(key), Kind::Int, v, 0.0f, {}}; }
Expect Float(std::string key, float v) { return {std::move(key), Kind::Float, 0, v, {}}; }
Expect Str(std::string key, std::string v) { return {std::move(key), Kind::String, 0, 0.0f, std::move(v)}; }
Expect Missing(std::string key) { return {std::move(key), Kind::Missing, 0, 0.0f, {}}; }

// One row of the contract. The action starts on an empty store, and the expectations must name
// every key left behind, because the full key list is compared with them.
struct SemanticsCase {
    const char* name;
    std::function<void(KeyValueStore&)> act;
    std::vector<Expect> expect;
};

// Defaults no test value uses, so a default coming back is never mistaken for a stored value.
constexpr int IntProbe = -424242;
// This fraction is exact in binary, so comparing with == is reliable.
constexpr float FloatProbe = -4.25f;
const std::string StringProbe = "<default>";

// Pasted into a statement as text, this key would end the statement early and drop the table.
const std::string SqlKey = "x'); DROP TABLE prefs; --";
// The length is needed: built from the pointer alone, the string would stop at the zero byte and
// become "a". The case using it also expects "a" to be missing, which catches a key cut short.
const std::string ZeroKey("a\0b", 3);
const std::string ZeroValue("x\0y\0", 4);
const std::string Japanese = "\xe5\xa4\x9c\xe3\x81\xae\xe5\xae\x88\xe8\xad\xb7\xe8\x80\x85"; // 夜の守護者
const std::string Cyrillic = "\xd0\xa1\xd1\x82\xd1\x80\xd0\xb0\xd0\xb6"; // Страж
const std::string Emoji = "\xf0\x9f\xa5\x8b\xf0\x9f\x8c\x99";                  // 🥋🌙
const std::string Combining = "e\xcc\x81\xe2\x80\x8d";                           // e + acute + ZWJ

// The table is built on the first call and shared by all typed tests, so its actions must keep no
// state between runs.
const std::vector<SemanticsCase>& Cases() {
    static const std::vector<SemanticsCase> cases = {
        {"int", [](KeyValueStore& s) { s.SetInt("coins", 250); }, {Int("coins", 250)}},
        {"float", [](KeyValueStore& s) { s.SetFloat("ambientTime", 0.7f); }, {Float("ambientTime", 0.7f)}},
        {"string",
         [](KeyValueStore& s) { s.SetString("new_playerData", "{\"coins\":3}"); },
         {Str("new_playerData", "{\"coins\":3}")}},
        {"missing key gives every default", [](KeyValueStore&) {}, {Missing("absent")}},
        {"same kind overwrites",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.SetInt("a", 2);
         },
         {Int("a", 2)}},
        {"string replaces int",
         [](KeyValueStore& s) {
             s.SetInt("k", 5);
             s.SetString("k", "five");
         },
         {Str("k", "five")}},
        {"float replaces string",
         [](KeyValueStore& s) {
             s.SetString("k", "x");
             s.SetFloat("k", 2.5f);
         },
         {Float("k", 2.5f)}},
        {"int replaces float on disk",
         [](KeyValueStore& s) {
             s.SetFloat("k", 1.25f);
             // The flush puts the float in the file first, so the int has to replace a stored row
             // and not just a pending change.
             s.Flush();
             s.SetInt("k", 7);
         },
         {Int("k", 7)}},
        {"delete one key",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.SetInt("b", 2);
             s.DeleteKey("a");
         },
         {Missing("a"), Int("b", 2)}},
        {"delete a flushed key",
         [](KeyValueStore& s) {
             s.SetString("a", "gone");
             s.SetInt("b", 2);
             s.Flush();
             // The key is already in the file by now, so the delete has to reach the stored row
             // and not just drop a pending value.
             s.DeleteKey("a");
         },
         {Missing("a"), Int("b", 2)}},
        {"delete a missing key",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.DeleteKey("zzz");
         },
         {Int("a", 1), Missing("zzz")}},
        {"delete then set with another kind",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.Flush();
             // The delete and the new value wait for the same flush, and the later one must win
             // over both the delete and the stored int.
             s.DeleteKey("a");
             s.SetFloat("a", 3.0f);
         },
         {Float("a", 3.0f)}},
        {"delete all",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.SetString("b", "two");
             s.DeleteAll();
         },
         {Missing("a"), Missing("b")}},
        {"delete all of a flushed store, then set",
         [](KeyValueStore& s) {
             s.SetInt("a", 1);
             s.SetFloat("b", 2.0f);
             s.Flush();
             // The clear must take effect before the two sets that follow. In the reverse order
             // "c" and the new "b" would be lost; without it the flushed "a" would come back.
             s.DeleteAll();
             s.SetString("c", "kept");
             s.SetInt("b", 9);
         },
         {Missing("a"), Int("b", 9), Str("c", "kept")}},
        {"empty key and empty value", [](KeyValueStore& s) { s.SetString("", ""); }, {Str("", "")}},
        {"int and float extremes",
         [](KeyValueStore& s) {
             s.SetInt("min", INT_MIN);
             s.SetInt("max", INT_MAX);
             s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
             s.SetFloat("huge", FLT_MAX);
             s.SetFloat("negInf", -std::numeric_limits<float>::infinity());
             // Negative zero equals zero in a comparison, so the test checks the sign bit of
             // floats separately.
             s.SetFloat("negZero", -0.0f);
         },
         {Int("min", INT_MIN), Int("max", INT_MAX), Float("tiny", std::numeric_limits<float>::denorm_min()),
          Float("huge", FLT_MAX), Float("negInf", -std::numeric_limits<float>::infinity()),
          Float("negZero", -0.0f)}},
        {"keys differ by case and spaces",
         [](KeyValueStore& s) {
             // These three would merge if key comparison ignored case or trailing spaces.
             s.SetInt("Coins", 1);
             s.SetInt("coins", 2);
             s.SetInt("coins ", 3);
         },
         {Int("Coins", 1), Int("coins", 2), Int("coins ", 3)}},
        {"SQL text in keys and values is plain data",
         [](KeyValueStore& s) {
             // This unrelated key shows that the table and its other rows are still there after
             // the hostile-looking text is stored.
             s.SetInt("other", 4);
             s.SetString(SqlKey, "'; DELETE FROM prefs; --");
         },
         {Int("other", 4), Str(SqlKey, "'; DELETE FROM prefs; --")}},
        {"zero bytes inside key and value", [](KeyValueStore& s) { s.SetString(ZeroKey, ZeroValue); },
         {Str(ZeroKey, ZeroValue), Missing("a")}},
        {"unicode keys and values",
         [](KeyValueStore& s) {
             s.SetString(Japanese, Cyrillic);
             s.SetString("name", Emoji + Combining);
         },
         {Str(Japanese, Cyrillic), Str("name", Emoji + Combining)}},
    };
    return cases;
}

template <typename Impl>
class StoreSemanticsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // Takes the store over and returns the one to check: the same object, or one opened anew from
    // the file. The old store is closed before the new one opens, so the values can only come from
    // disk.
    std::unique_ptr<KeyValueStore> Settle(std::unique_ptr<KeyValueStore> store, const std::filesystem::path& file) {
        if (!Impl::reopens) return store;
        store->Flush();
        EXPECT_FALSE(store->HasPendingChanges());
        store.reset();
        return Impl::Open(file);
    }

    storetest::TempDir dir;
};

using AllStores = ::testing::Types<MemoryImpl, SqliteImpl, SqliteReopenedImpl>;
// Supplies the type names shown in test output. The comparison is for the exact type, so the
// reopened variant does not match its base and falls through to the last name.
class StoreNames {
public:
    template <typename T>
    static std::string GetName(int) {
        if (std::is_same_v<T, MemoryImpl>) return "Memory";
        if (std::is_same_v<T, SqliteImpl>) return "Sqlite";
        return "SqliteReopened";
    }
};
TYPED_TEST_SUITE(StoreSemanticsTest, AllStores, StoreNames);

TYPED_TEST(StoreSemanticsTest, TableOfCases) {
    int index = 0;
    for (const SemanticsCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Numbered files keep the cases apart, since a shared one would carry keys from case to
        // case. The explicit this is required because the member comes from a base class that
        // depends on the template parameter.
        const auto file = this->dir / ("case" + std::to_string(index++) + ".db");
        auto store = TypeParam::Open(file);
        c.act(*store);
        store = this->Settle(std::move(store), file);

        std::vector<std::string> present;
        for (const Expect& e : c.expect) {
            SCOPED_TRACE("key \"" + e.key + "\"");
            EXPECT_EQ(store->HasKey(e.key), e.kind != Kind::Missing);
            // Every getter is asked for every key, and only the one of the stored kind may return
            // the value. For coins = 250 that means 250 as an int, -4.25 as a float and <default>
            // as a string.
            EXPECT_EQ(store->GetInt(e.key, IntProbe), e.kind == Kind::Int ? e.intValue : IntProbe);
            const float f = store->GetFloat(e.key, FloatProbe);
            EXPECT_EQ(f, e.kind == Kind::Float ? e.floatValue : FloatProbe);
            if (e.kind == Kind::Float) {
                EXPECT_EQ(std::signbit(f), std::signbit(e.floatValue));
            }
            EXPECT_EQ(store->GetString(e.key, StringProbe), e.kind == Kind::String ? e.stringValue : StringProbe);
            if (e.kind != Kind::Missing) present.push_back(e.key);
        }
        // The sorted comparison demands that the store returns its keys in order, and it also
        // catches extra keys that no expectation names.
        std::sort(present.begin(), present.end());
        EXPECT_EQ(store->Keys(), present);
    }
}

TYPED_TEST(StoreSemanticsTest, DefaultArgumentsAreZeroAndEmpty) {
    auto store = TypeParam::Open(this->dir / "defaults.db");
    store->SetString("text", "abc");
    store = this->Settle(std::move(store), this->dir / "defaults.db");
    // The key exists but holds a string, so the numeric getters give their defaults and do not try
    // to convert the text.
    EXPECT_EQ(store->GetInt("text"), 0);
    EXPECT_EQ(store->GetFloat("text"), 0.0f);
    EXPECT_EQ(store->GetString("nothing"), "");
    EXPECT_EQ(store->GetString("text"), "abc");
}

// A suite of its own, without the reopened variant: the pending flag is watched on one live store,
// so the closing and reopening in Settle plays no part.
template <typename Impl>
class StorePendingTest : public StoreSemanticsTest<Impl> {};
using StoresInOneSession = ::testing::Types<MemoryImpl, SqliteImpl>;
TYPED_TEST_SUITE(StorePendingTest, StoresInOneSession, StoreNames);

TYPED_TEST(StorePendingTest, PendingFlagFollowsChangesAndFlushes) {
    auto store = TypeParam::Open(this->dir / "pending.db");
    EXPECT_FALSE(store->HasPendingChanges());

    // The order matters: the sets come first, so DeleteKey finds the key present. Each round ends
    // with a flush, so the flag seen after a change comes from that change alone.
    const std::vector<std::pair<const char*, std::function<void(KeyValueStore&)>>> changes = {
        {"SetInt", [](KeyValueStore& s) { s.SetInt("a", 1); }},
        {"SetFloat", [](KeyValueStore& s) { s.SetFloat("a", 1.0f); }},
        {"SetString", [](KeyValueStore& s) { s.SetString("a", "1"); }},
        {"DeleteKey", [](KeyValueStore& s) { s.DeleteKey("a"); }},
        {"DeleteAll", [](KeyValueStore& s) { s.DeleteAll(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(*store);
        EXPECT_TRUE(store->HasPendingChanges());
        store->Flush();
        EXPECT_FALSE(store->HasPendingChanges());
    }
    // A flush with nothing to write must leave the flag clear.
    store->Flush();
    EXPECT_FALSE(store->HasPendingChanges());
}

} // namespace
