// One suite for both storage engines: whatever SQLite answers, Redis answers too.
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "server/LocalRedis.h"
#include "server/RedisStorage.h"
#include "server/SqliteStorage.h"

namespace {

using namespace rrserver;

// Sqlite keeps its database in memory, while SqliteFile is the same class on a real file; Redis
// talks to a server process started for the suite.
enum class Engine { Sqlite, SqliteFile, Redis };

// Each TEST_P below runs once per Engine value against the Storage interface, so an expectation
// here is a promise that all three set-ups must keep.
class StorageTest : public ::testing::TestWithParam<Engine> {
protected:
    // One Redis server is started for the whole suite and shared by its tests, which is why SetUp
    // has to empty the store each time.
    static void SetUpTestSuite() { redis = std::make_unique<LocalRedis>(); }
    static void TearDownTestSuite() { redis.reset(); }

    void SetUp() override {
        if (GetParam() == Engine::Sqlite) {
            // An in-memory database goes away with its storage object, so this case has no files
            // to remove.
            storage = std::make_unique<SqliteStorage>(":memory:");
            return;
        }
        if (GetParam() == Engine::SqliteFile) {
            // A file: reads run on pooled connections of their own beside the writer.
            file = ::testing::TempDir() + "/leaderboard-suite-" + std::to_string(getpid()) + ".db";
            // The -wal and -shm files are SQLite's write-ahead log and its shared index. They go
            // together with the database, since a log left over from an earlier run could be
            // replayed into the new file.
            for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
            storage = std::make_unique<SqliteStorage>(file);
            return;
        }
        // Without a server the Redis cases are skipped, not failed. The skip returns from SetUp
        // with storage still null, and the test body does not run.
        if (!redis->Running()) GTEST_SKIP() << "no redis-server: " << redis->Error();
        auto store = std::make_unique<RedisStorage>("127.0.0.1", redis->Port(), "{test}:");
        store->Clear();
        storage = std::move(store);
    }

    // The ASSERT returns from this helper alone: after a refused name the post is left out, but
    // the calling test carries on.
    void Named(const std::string& id, const std::string& name, int score, int combo, int belt) {
        ASSERT_EQ(storage->RegisterName(id, name), Storage::NameResult::Registered);
        storage->Post(id, score, combo, belt);
    }

    static std::vector<std::string> Ids(const std::vector<Player>& players) {
        std::vector<std::string> ids;
        for (const auto& p : players) ids.push_back(p.id);
        return ids;
    }

    void TearDown() override {
        // The storage is destroyed before its files are deleted, so no connection still holds
        // them. For the engines without a file the path stays empty and nothing is removed.
        storage.reset();
        if (!file.empty())
            for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file + suffix).c_str());
    }

    static inline std::unique_ptr<LocalRedis> redis;
    std::unique_ptr<Storage> storage;
    std::string file;
};

// The second post is lower in score and belt but higher in combo: (500, 3, 2) and then (200, 9, 1)
// must leave (500, 9, 2), so the values cannot be stored as one record that wins or loses as a
// whole.
TEST_P(StorageTest, BestValuesOnlyRiseEachOnItsOwn) {
    EXPECT_EQ(storage->Post("a", 500, 3, 2).score, 500);
    const Bests after = storage->Post("a", 200, 9, 1);
    EXPECT_EQ(after.score, 500);
    EXPECT_EQ(after.coinCombo, 9);
    EXPECT_EQ(after.beltLevel, 2);
    const auto found = storage->Find("a");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->score, 500);
    // A post alone creates the player, and the name stays empty until RegisterName.
    EXPECT_TRUE(found->name.empty());
    EXPECT_FALSE(storage->Find("nobody"));
}

TEST_P(StorageTest, NamesAreUniqueWithoutRegardToCaseAndGivenOnce) {
    EXPECT_EQ(storage->RegisterName("a", "Kenji"), Storage::NameResult::Registered);
    EXPECT_EQ(storage->RegisterName("b", "KENJI"), Storage::NameResult::Taken);
    EXPECT_EQ(storage->RegisterName("a", "Other"), Storage::NameResult::AlreadyNamed);
    EXPECT_EQ(storage->Find("a")->name, "Kenji");
    // A refused name may leave no player at all or a player without a name; both are accepted
    // here.
    EXPECT_FALSE(storage->Find("b") && !storage->Find("b")->name.empty());
}

TEST_P(StorageTest, OnlyNamedPlayersAreRankedHighestFirstTiesByIdAndPostsAfterNamingCount) {
    Named("c", "Cedar", 300, 1, 4);
    Named("a", "Aspen", 300, 5, 2);
    Named("b", "Birch", 900, 2, 1);
    storage->Post("x", 5000, 50, 15); // no name: never ranked
    EXPECT_EQ(storage->RankedCount(), 3);
    // b leads with 900; a and c tie on 300, and the lower id goes first although c was registered
    // earlier.
    EXPECT_EQ(Ids(storage->Top(Ranking::Score, 10)), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(Ids(storage->Top(Ranking::CoinCombo, 10)), (std::vector<std::string>{"a", "b", "c"}));
    // The belts are c 4, a 2 and b 1, so a limit of 2 cuts off b.
    EXPECT_EQ(Ids(storage->Top(Ranking::BeltLevel, 2)), (std::vector<std::string>{"c", "a"}));
    // Ranks count from 0: c is third by score and so has rank 2. A player without a name has no
    // rank, which differs from rank 0.
    EXPECT_EQ(storage->RankOf(Ranking::Score, "c"), 2);
    EXPECT_FALSE(storage->RankOf(Ranking::Score, "x"));
    // A post after naming moves the player in every ranking.
    storage->Post("c", 1000, 0, 0);
    // 1000 now beats b's 900.
    EXPECT_EQ(storage->RankOf(Ranking::Score, "c"), 0);
    // Naming brings earlier posts into the rankings.
    ASSERT_EQ(storage->RegisterName("x", "Xenon"), Storage::NameResult::Registered);
    // The 5000 posted before the naming counts at once and passes c's 1000.
    EXPECT_EQ(storage->RankOf(Ranking::Score, "x"), 0);
}

TEST_P(StorageTest, AroundGivesTheRowsAboveAndFromThePlayerDown) {
    // Scores fall from 1000 for p100 to 810 for p119 in steps of 10. Starting the ids at 100 keeps
    // them all three digits long, and the letters a to t keep the names unique.
    for (int i = 0; i < 20; ++i) Named("p" + std::to_string(100 + i), "Name" + std::string(1, static_cast<char>('a' + i)), 1000 - i * 10, 0, 0);
    const Player middle = *storage->Find("p110");
    // The second number counts the player's own row: 3 rows above give p107 to p109, and 4 from
    // the player down give p110 to p113.
    const auto rows = storage->Around(Ranking::Score, middle, 3, 4);
    EXPECT_EQ(Ids(rows), (std::vector<std::string>{"p107", "p108", "p109", "p110", "p111", "p112", "p113"}));
    // Five rows are asked for above p101 but one exists. The missing rows are not made up from
    // below, so three come back.
    const auto top = storage->Around(Ranking::Score, *storage->Find("p101"), 5, 2);
    EXPECT_EQ(Ids(top), (std::vector<std::string>{"p100", "p101", "p102"}));
    const auto bottom = storage->Around(Ranking::Score, *storage->Find("p119"), 1, 5);
    EXPECT_EQ(Ids(bottom), (std::vector<std::string>{"p118", "p119"}));
}

TEST_P(StorageTest, RewardsAreHandedOutOnceInGrantOrder) {
    storage->GrantReward("a", "50kCoins");
    storage->GrantReward("a", "allItems");
    storage->GrantReward("b", "coinDoubler");
    // Taking also removes, so the second call for a finds nothing, and b's reward is untouched by
    // it.
    EXPECT_EQ(storage->TakeRewards("a"), (std::vector<std::string>{"50kCoins", "allItems"}));
    EXPECT_TRUE(storage->TakeRewards("a").empty());
    EXPECT_EQ(storage->TakeRewards("b"), (std::vector<std::string>{"coinDoubler"}));
}

TEST_P(StorageTest, ConcurrentPostsKeepTheHighestAndConcurrentTakesNeverShare) {
    for (int i = 0; i < 40; ++i) storage->GrantReward("r", "50kCoins");
    std::vector<std::thread> threads;
    // Each thread adds to its own slot, so the counters need no lock.
    std::vector<std::size_t> taken(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                storage->Post("same", (t * 50 + i) * 50, i, t);
                // Every thread takes five times, at i = 0, 10, 20, 30 and 40, all competing for
                // the same 40 rewards.
                if (i % 10 == 0) taken[static_cast<std::size_t>(t)] += storage->TakeRewards("r").size();
            }
        });
    for (auto& thread : threads) thread.join();
    const auto found = storage->Find("same");
    ASSERT_TRUE(found);
    // Thread 7 posts the top score in its last round: (7 * 50 + 49) * 50 = 19950. Combo 49 is
    // reached by all the threads and belt 7 by thread 7 alone, whatever order the posts land in.
    EXPECT_EQ(found->score, (7 * 50 + 49) * 50);
    EXPECT_EQ(found->coinCombo, 49);
    EXPECT_EQ(found->beltLevel, 7);
    std::size_t total = 0;
    for (auto n : taken) total += n;
    // A smaller sum would mean lost rewards, a larger one that two takes got the same reward.
    EXPECT_EQ(total, 40u);
}

// The lambda names the cases after their engine in place of an index; GoogleTest accepts just
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Engines, StorageTest, ::testing::Values(Engine::Sqlite, Engine::SqliteFile, Engine::Redis),
                         [](const auto& param) {
                             return param.param == Engine::Sqlite ? "Sqlite" : param.param == Engine::SqliteFile ? "SqliteFile" : "Redis";
                         });

TEST(SqliteFileTest, AFileKeepsEverythingAcrossReopeningAndIsOneFileAtRest) {
    const std::string path = ::testing::TempDir() + "/leaderboard-reopen-" + std::to_string(getpid()) + ".db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
    {
        // The inner scope ends the first storage before the same path is opened again, so what is
        // found afterwards must have come from disk.
        SqliteStorage storage(path);
        storage.RegisterName("a", "Aspen");
        storage.Post("a", 700, 4, 3);
        storage.Close();
    }
    SqliteStorage again(path);
    const auto found = again.Find("a");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Aspen");
    EXPECT_EQ(found->score, 700);
    again.Close();
    // Opening with ate puts the position at the end, so tellg gives the size. A missing log passes
    // and so does an empty one; a log that still holds data fails.
    EXPECT_FALSE(std::ifstream(path + "-wal").good() && std::ifstream(path + "-wal", std::ios::ate).tellg() > 0);
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

} // namespace
