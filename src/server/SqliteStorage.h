#pragma once
// The embedded storage: one SQLite file in write-ahead-log mode. Every statement is prepared
// once per connection with bound parameters; the only names put into SQL text are the three
// ranking columns, taken from a fixed table, never from a request. Writes go through one
// connection in turn; reads (pages, ranks) take read-only connections of their own from a pool,
// which the log lets run beside the writer. An in-memory database has the one connection only.
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
    struct Connection;
    class Reader;
    std::unique_ptr<Connection> Open(bool readOnly);

    std::string path;
    bool shareable = false; // a file: readers get connections of their own
    std::mutex mutex;       // the one writing connection
    std::unique_ptr<Connection> writer;
    std::mutex readersMutex;
    std::vector<std::unique_ptr<Connection>> idleReaders;
    bool closed = false;
};

} // namespace rrserver
