#pragma once
// The embedded storage: one SQLite file in write-ahead-log mode. Every statement is prepared
// once with bound parameters; the only names put into SQL text are the three ranking columns,
// taken from a fixed table, never from a request. One connection serves all threads in turn
// (each operation is a few index look-ups, well under the cost of the HTTP around it).
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>

#include "server/Storage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rrserver {

class SqliteStorage : public Storage {
public:
    // Opens or creates the file (":memory:" for a private in-memory database); throws
    // StorageError when it cannot.
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;

    Bests Post(const std::string& id, int score, int coinCombo, int belt) override;
    std::optional<Player> Find(const std::string& id) override;
    NameResult RegisterName(const std::string& id, const std::string& name) override;
    std::optional<std::int64_t> RankOf(Ranking ranking, const std::string& id) override;
    std::vector<Player> Around(Ranking ranking, const Player& player, int before, int after) override;
    std::vector<Player> Top(Ranking ranking, int count) override;
    std::int64_t RankedCount() override;
    void GrantReward(const std::string& id, const std::string& reward) override;
    std::vector<std::string> TakeRewards(const std::string& id) override;
    void Close() override;

    // Many players in one transaction, for benchmarks and tests (named "p" + index).
    void BulkInsert(const std::vector<Player>& players);

private:
    struct Statement;
    using StatementPtr = std::unique_ptr<Statement>;
    Statement& Prepare(StatementPtr& slot, const std::string& sql);
    void Exec(const char* sql);
    void Require(int code, const char* what);

    std::mutex mutex;
    sqlite3* db = nullptr;
    StatementPtr post, find, name, count, rewardAdd, rewardTake, bulk;
    std::array<StatementPtr, 3> rankOf, before, after, topOf;
};

} // namespace rrserver
