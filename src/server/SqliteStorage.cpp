#include "server/SqliteStorage.h"

#include <algorithm>

#include <sqlite3.h>

namespace rrserver {

struct SqliteStorage::Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

namespace {

// Resets a statement however the block using it ends.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : s(statement) {}
    ~Use() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    void Text(int index, const std::string& value) {
        sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    void Int(int index, std::int64_t value) { sqlite3_bind_int64(s, index, value); }
    int Step() { return sqlite3_step(s); }
    sqlite3_stmt* operator*() const { return s; }

private:
    sqlite3_stmt* s;
};

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

constexpr const char* PlayerColumns = "id, name, beltLevel, coinCombo, score";

} // namespace

SqliteStorage::SqliteStorage(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw StorageError("cannot open the database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // With the log, NORMAL still never corrupts the file; a power cut can only lose the last
    // moments, which a post repeats anyway.
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS players ("
         " id TEXT PRIMARY KEY NOT NULL,"
         " name TEXT UNIQUE COLLATE NOCASE,"
         " beltLevel INTEGER NOT NULL DEFAULT 0,"
         " coinCombo INTEGER NOT NULL DEFAULT 0,"
         " score INTEGER NOT NULL DEFAULT 0)");
    for (const Ranking ranking : AllRankings) {
        const std::string column = RankingColumn(ranking);
        Exec(("CREATE INDEX IF NOT EXISTS rank_" + column + " ON players(" + column + " DESC, id) WHERE name IS NOT NULL").c_str());
    }
    Exec("CREATE TABLE IF NOT EXISTS rewards (seq INTEGER PRIMARY KEY, id TEXT NOT NULL, reward TEXT NOT NULL)");
    Exec("CREATE INDEX IF NOT EXISTS rewards_id ON rewards(id)");
}

SqliteStorage::~SqliteStorage() { Close(); }

void SqliteStorage::Close() {
    std::lock_guard lock(mutex);
    if (!db) return;
    for (StatementPtr* slot : {&post, &find, &name, &count, &rewardAdd, &rewardTake, &bulk})
        slot->reset();
    for (auto* group : {&rankOf, &before, &after, &topOf})
        for (auto& slot : *group) slot.reset();
    // Folds the log back into the file so the database is one file again at rest.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
}

void SqliteStorage::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StorageError("database set-up failed: " + message);
    }
}

void SqliteStorage::Require(int code, const char* what) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db));
}

SqliteStorage::Statement& SqliteStorage::Prepare(StatementPtr& slot, const std::string& sql) {
    if (!db) throw StorageError("the database is closed");
    if (!slot) {
        auto statement = std::make_unique<Statement>();
        Require(sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                   &statement->handle, nullptr),
                "prepare");
        slot = std::move(statement);
    }
    return *slot;
}

namespace {

Player RowPlayer(sqlite3_stmt* s) {
    Player p;
    p.id = ColumnText(s, 0);
    p.name = ColumnText(s, 1);
    p.beltLevel = sqlite3_column_int(s, 2);
    p.coinCombo = sqlite3_column_int(s, 3);
    p.score = sqlite3_column_int(s, 4);
    return p;
}

} // namespace

Bests SqliteStorage::Post(const std::string& id, int score, int coinCombo, int belt) {
    std::lock_guard lock(mutex);
    Statement& s = Prepare(post,
                           "INSERT INTO players (id, beltLevel, coinCombo, score) VALUES (?1, ?2, ?3, ?4) "
                           "ON CONFLICT(id) DO UPDATE SET beltLevel = max(beltLevel, excluded.beltLevel), "
                           "coinCombo = max(coinCombo, excluded.coinCombo), score = max(score, excluded.score) "
                           "RETURNING beltLevel, coinCombo, score");
    Use use(s.handle);
    use.Text(1, id);
    use.Int(2, belt);
    use.Int(3, coinCombo);
    use.Int(4, score);
    const int code = use.Step();
    Require(code, "post");
    Bests bests;
    if (code == SQLITE_ROW) {
        bests.beltLevel = sqlite3_column_int(s.handle, 0);
        bests.coinCombo = sqlite3_column_int(s.handle, 1);
        bests.score = sqlite3_column_int(s.handle, 2);
    }
    // Finish the statement so the write commits now.
    while (code == SQLITE_ROW && use.Step() == SQLITE_ROW) {
    }
    return bests;
}

std::optional<Player> SqliteStorage::Find(const std::string& id) {
    std::lock_guard lock(mutex);
    Statement& s = Prepare(find, std::string("SELECT ") + PlayerColumns + " FROM players WHERE id = ?1");
    Use use(s.handle);
    use.Text(1, id);
    const int code = use.Step();
    Require(code, "find");
    if (code != SQLITE_ROW) return std::nullopt;
    return RowPlayer(s.handle);
}

Storage::NameResult SqliteStorage::RegisterName(const std::string& id, const std::string& newName) {
    std::lock_guard lock(mutex);
    Statement& s = Prepare(name,
                           "INSERT INTO players (id, name) VALUES (?1, ?2) "
                           "ON CONFLICT(id) DO UPDATE SET name = excluded.name WHERE name IS NULL");
    Use use(s.handle);
    use.Text(1, id);
    use.Text(2, newName);
    const int code = use.Step();
    if ((code & 0xff) == SQLITE_CONSTRAINT) return NameResult::Taken;
    Require(code, "name");
    return sqlite3_changes(db) > 0 ? NameResult::Registered : NameResult::AlreadyNamed;
}

std::optional<std::int64_t> SqliteStorage::RankOf(Ranking ranking, const std::string& id) {
    const std::optional<Player> player = Find(id);
    if (!player || player->name.empty()) return std::nullopt;
    std::lock_guard lock(mutex);
    const std::string column = RankingColumn(ranking);
    Statement& s = Prepare(rankOf[static_cast<int>(ranking)],
                           "SELECT count(*) FROM players WHERE name IS NOT NULL AND " + column + " >= ?1 AND (" + column +
                               " > ?1 OR id < ?2)");
    Use use(s.handle);
    use.Int(1, player->Value(ranking));
    use.Text(2, id);
    Require(use.Step(), "rank");
    return sqlite3_column_int64(s.handle, 0);
}

std::vector<Player> SqliteStorage::Around(Ranking ranking, const Player& player, int beforeCount, int afterCount) {
    std::lock_guard lock(mutex);
    const std::string column = RankingColumn(ranking);
    const int index = static_cast<int>(ranking);
    std::vector<Player> rows;
    {
        Statement& s = Prepare(before[index], std::string("SELECT ") + PlayerColumns +
                                                  " FROM players WHERE name IS NOT NULL AND " + column + " >= ?1 AND (" +
                                                  column + " > ?1 OR id < ?2) ORDER BY " + column +
                                                  " ASC, id DESC LIMIT ?3");
        Use use(s.handle);
        use.Int(1, player.Value(ranking));
        use.Text(2, player.id);
        use.Int(3, std::max(beforeCount, 0));
        int code;
        while ((code = use.Step()) == SQLITE_ROW) rows.push_back(RowPlayer(s.handle));
        Require(code, "page");
        std::reverse(rows.begin(), rows.end());
    }
    {
        Statement& s = Prepare(after[index], std::string("SELECT ") + PlayerColumns +
                                                 " FROM players WHERE name IS NOT NULL AND " + column + " <= ?1 AND (" +
                                                 column + " < ?1 OR id >= ?2) ORDER BY " + column + " DESC, id ASC LIMIT ?3");
        Use use(s.handle);
        use.Int(1, player.Value(ranking));
        use.Text(2, player.id);
        use.Int(3, std::max(afterCount, 0));
        int code;
        while ((code = use.Step()) == SQLITE_ROW) rows.push_back(RowPlayer(s.handle));
        Require(code, "page");
    }
    return rows;
}

std::vector<Player> SqliteStorage::Top(Ranking ranking, int countValue) {
    std::lock_guard lock(mutex);
    const std::string column = RankingColumn(ranking);
    Statement& s = Prepare(topOf[static_cast<int>(ranking)], std::string("SELECT ") + PlayerColumns +
                                                                 " FROM players WHERE name IS NOT NULL ORDER BY " + column +
                                                                 " DESC, id ASC LIMIT ?1");
    Use use(s.handle);
    use.Int(1, std::max(countValue, 0));
    std::vector<Player> rows;
    int code;
    while ((code = use.Step()) == SQLITE_ROW) rows.push_back(RowPlayer(s.handle));
    Require(code, "top");
    return rows;
}

std::int64_t SqliteStorage::RankedCount() {
    std::lock_guard lock(mutex);
    Statement& s = Prepare(count, "SELECT count(*) FROM players WHERE name IS NOT NULL");
    Use use(s.handle);
    Require(use.Step(), "count");
    return sqlite3_column_int64(s.handle, 0);
}

void SqliteStorage::GrantReward(const std::string& id, const std::string& reward) {
    std::lock_guard lock(mutex);
    Statement& s = Prepare(rewardAdd, "INSERT INTO rewards (id, reward) VALUES (?1, ?2)");
    Use use(s.handle);
    use.Text(1, id);
    use.Text(2, reward);
    Require(use.Step(), "grant");
}

std::vector<std::string> SqliteStorage::TakeRewards(const std::string& id) {
    std::lock_guard lock(mutex);
    // Under the one connection's lock, the read and the delete cannot interleave with another
    // request; the delete names the rows read, so a grant arriving in between stays waiting.
    Statement& read = Prepare(rewardTake, "DELETE FROM rewards WHERE id = ?1 RETURNING seq, reward");
    std::vector<std::pair<std::int64_t, std::string>> taken;
    {
        Use use(read.handle);
        use.Text(1, id);
        int code;
        while ((code = use.Step()) == SQLITE_ROW)
            taken.emplace_back(sqlite3_column_int64(read.handle, 0), ColumnText(read.handle, 1));
        Require(code, "rewards");
    }
    std::sort(taken.begin(), taken.end());
    std::vector<std::string> rewards;
    for (auto& [seq, reward] : taken) rewards.push_back(std::move(reward));
    return rewards;
}

void SqliteStorage::BulkInsert(const std::vector<Player>& players) {
    std::lock_guard lock(mutex);
    Exec("BEGIN");
    try {
        Statement& s = Prepare(bulk, "INSERT OR REPLACE INTO players (id, name, beltLevel, coinCombo, score) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const Player& p : players) {
            Use use(s.handle);
            use.Text(1, p.id);
            if (p.name.empty()) sqlite3_bind_null(s.handle, 2);
            else use.Text(2, p.name);
            use.Int(3, p.beltLevel);
            use.Int(4, p.coinCombo);
            use.Int(5, p.score);
            Require(use.Step(), "bulk insert");
        }
        Exec("COMMIT");
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
}

} // namespace rrserver
