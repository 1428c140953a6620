/*
 * Keeps players and their waiting rewards in SQLite and answers the ranking queries in SQL. A
 * write locks mutex and runs on the one writer connection; a read builds a Reader, which lends it
 * a pooled connection, or the locked writer when the database cannot be shared. On either, Prepare
 * yields a cached statement, a Use binds and steps it, and the end of the Use makes it ready for
 * the next caller. Database errors come out as StorageError, which is also what an operation begun
 * after Close gets.
 */
#include "server/SqliteStorage.h"

#include <algorithm>
#include <unordered_map>

#include <sqlite3.h>

namespace rrserver {
namespace {

// Resets a statement however the block using it ends.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : s(statement) {}
    ~Use() {
        // The statement stays cached for later calls. Left at a row, a SELECT would keep its read
        // transaction open; reset alone would leave the old values bound.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    void Text(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so value need not outlive the call.
        sqlite3_bind_text(s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    void Int(int index, std::int64_t value) { sqlite3_bind_int64(s, index, value); }
    int Step() { return sqlite3_step(s); }

private:
    sqlite3_stmt* s;
};

std::string ColumnText(sqlite3_stmt* s, int column) {
    // A NULL name becomes the empty string, which is how Player marks a missing name. The text is
    // fetched before its byte count, so the count fits the UTF-8 form.
    const auto* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

Player RowPlayer(sqlite3_stmt* s) {
    Player p;
    p.id = ColumnText(s, 0);
    p.name = ColumnText(s, 1);
    p.beltLevel = sqlite3_column_int(s, 2);
    p.coinCombo = sqlite3_column_int(s, 3);
    p.score = sqlite3_column_int(s, 4);
    return p;
}

// RowPlayer reads these by position, so the order must stay the same in both places.
const std::string PlayerColumns = "id, name, beltLevel, coinCombo, score";

std::string Column(Ranking ranking) { return RankingColumn(ranking); }

} // namespace

struct SqliteStorage::Connection {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;

    ~Connection() {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
        if (db) sqlite3_close(db);
    }
    void Require(int code, const char* what) const {
        if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
            throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db));
    }
    // The statement for this text, prepared on first use.
    sqlite3_stmt* Prepare(const std::string& sql) {
        // The map owns the statements, so callers must not finalize them. The same text gives the
        // same statement, so two Uses of one text must not overlap on a connection. Values go into
        // parameters; written into the text, each would add an entry here.
        if (const auto it = statements.find(sql); it != statements.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        Require(sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                                   nullptr),
                "prepare");
        statements.emplace(sql, statement);
        return statement;
    }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw StorageError("database: " + message);
        }
    }
    std::vector<Player> Rows(sqlite3_stmt* s, Use& use) {
        std::vector<Player> rows;
        int code;
        while ((code = use.Step()) == SQLITE_ROW) rows.push_back(RowPlayer(s));
        // DONE passes; an error part way through throws instead of returning a short list.
        Require(code, "read");
        return rows;
    }

    // Reads, on whichever connection runs them.
    std::optional<Player> Find(const std::string& id) {
        sqlite3_stmt* s = Prepare("SELECT " + PlayerColumns + " FROM players WHERE id = ?1");
        Use use(s);
        use.Text(1, id);
        const int code = use.Step();
        Require(code, "find");
        if (code != SQLITE_ROW) return std::nullopt;
        return RowPlayer(s);
    }
    // Counts the ranked players ahead of this one, which is its rank from 0. With a 50, b 40, c 40
    // and d 30, c has a above it by value and b by id, so the result is 2. The >= test does not
    // change the result, but gives the ranking index a range to search.
    std::int64_t CountAbove(Ranking ranking, const Player& player) {
        const std::string column = Column(ranking);
        sqlite3_stmt* s = Prepare("SELECT count(*) FROM players WHERE name IS NOT NULL AND " + column + " >= ?1 AND (" +
                                  column + " > ?1 OR id < ?2)");
        Use use(s);
        use.Int(1, player.Value(ranking));
        use.Text(2, player.id);
        Require(use.Step(), "rank");
        return sqlite3_column_int64(s, 0);
    }
    std::vector<Player> Around(Ranking ranking, const Player& player, int before, int after) {
        const std::string column = Column(ranking);
        std::vector<Player> rows;
        {
            // Sorts upwards from the player so that LIMIT keeps the nearest ones; the reverse then
            // restores ranking order. With a 50, b 40, c 40, d 30 and c given, a before of 2 reads
            // b, a and returns a, b.
            sqlite3_stmt* s = Prepare("SELECT " + PlayerColumns + " FROM players WHERE name IS NOT NULL AND " + column +
                                      " >= ?1 AND (" + column + " > ?1 OR id < ?2) ORDER BY " + column +
                                      " ASC, id DESC LIMIT ?3");
            Use use(s);
            use.Int(1, player.Value(ranking));
            use.Text(2, player.id);
            // SQLite takes a negative LIMIT as no limit at all, so negative counts become 0.
            use.Int(3, std::max(before, 0));
            rows = Rows(s, use);
            std::reverse(rows.begin(), rows.end());
        }
        // The other half of the same split, where id >= ?2 lets the player itself in: for c and an
        // after of 2 this adds c and d.
        sqlite3_stmt* s = Prepare("SELECT " + PlayerColumns + " FROM players WHERE name IS NOT NULL AND " + column +
                                  " <= ?1 AND (" + column + " < ?1 OR id >= ?2) ORDER BY " + column + " DESC, id ASC LIMIT ?3");
        Use use(s);
        use.Int(1, player.Value(ranking));
        use.Text(2, player.id);
        use.Int(3, std::max(after, 0));
        for (Player& p : Rows(s, use)) rows.push_back(std::move(p));
        return rows;
    }
    std::vector<Player> Top(Ranking ranking, int count) {
        const std::string column = Column(ranking);
        sqlite3_stmt* s = Prepare("SELECT " + PlayerColumns + " FROM players WHERE name IS NOT NULL ORDER BY " + column +
                                  " DESC, id ASC LIMIT ?1");
        Use use(s);
        use.Int(1, std::max(count, 0));
        return Rows(s, use);
    }
    std::int64_t RankedCount() {
        sqlite3_stmt* s = Prepare("SELECT count(*) FROM players WHERE name IS NOT NULL");
        Use use(s);
        Require(use.Step(), "count");
        return sqlite3_column_int64(s, 0);
    }
};

// A read-only connection from the pool for one operation (the writer itself for a database
// only one connection can see).
class SqliteStorage::Reader {
public:
    explicit Reader(SqliteStorage& owner) : storage(owner) {
        // The lock lasts as long as the Reader, so a thread that holds one must not lock mutex
        // itself.
        if (!storage.shareable) {
            lock = std::unique_lock(storage.mutex);
            if (!storage.writer) throw StorageError("the database is closed");
            connection = storage.writer.get();
            return;
        }
        {
            std::lock_guard guard(storage.readersMutex);
            if (storage.closed) throw StorageError("the database is closed");
            if (!storage.idleReaders.empty()) {
                owned = std::move(storage.idleReaders.back());
                storage.idleReaders.pop_back();
            }
        }
        // Opened after readersMutex is released, so a slow open does not hold up other readers.
        if (!owned) owned = storage.Open(true);
        connection = owned.get();
    }
    ~Reader() {
        if (!owned) return;
        std::lock_guard guard(storage.readersMutex);
        // A connection that is not moved back, because the pool is full or closed, is closed when
        // owned is destroyed.
        if (!storage.closed && storage.idleReaders.size() < 64) storage.idleReaders.push_back(std::move(owned));
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Connection* operator->() const { return connection; }

private:
    SqliteStorage& storage;
    std::unique_lock<std::mutex> lock;
    std::unique_ptr<Connection> owned;
    Connection* connection = nullptr;
};

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::Open(bool readOnly) {
    auto connection = std::make_unique<Connection>();
    // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time may
    // use it. mutex sees to that for the writer, and a pooled connection belongs to one Reader at
    // a time.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
        const std::string message = connection->db ? sqlite3_errmsg(connection->db) : "out of memory";
        throw StorageError("cannot open the database " + path + ": " + message);
    }
    sqlite3_busy_timeout(connection->db, 5000);
    return connection;
}

SqliteStorage::SqliteStorage(const std::string& file) : path(file) {
    // ":memory:" and an empty path give each connection a private database, so a second connection
    // would not see the tables. Paths beginning with "file:" are kept to one connection too.
    shareable = path != ":memory:" && path.rfind("file:", 0) != 0 && !path.empty();
    writer = Open(false);
    writer->Exec("PRAGMA journal_mode=WAL");
    // With the log, NORMAL still never corrupts the file; a power cut can only lose the last
    // moments, which a post repeats anyway.
    writer->Exec("PRAGMA synchronous=NORMAL");
    // Unnamed players hold NULL, which UNIQUE allows many times. NOCASE makes "Bob" and "bob" the
    // same name, for ASCII letters only.
    writer->Exec("CREATE TABLE IF NOT EXISTS players ("
                 " id TEXT PRIMARY KEY NOT NULL,"
                 " name TEXT UNIQUE COLLATE NOCASE,"
                 " beltLevel INTEGER NOT NULL DEFAULT 0,"
                 " coinCombo INTEGER NOT NULL DEFAULT 0,"
                 " score INTEGER NOT NULL DEFAULT 0)");
    for (const Ranking ranking : AllRankings) {
        const std::string column = Column(ranking);
        // A partial index serves only queries that imply its condition, so the ranking queries
        // must repeat name IS NOT NULL.
        writer->Exec("CREATE INDEX IF NOT EXISTS rank_" + column + " ON players(" + column + " DESC, id) WHERE name IS NOT NULL");
    }
    writer->Exec("CREATE TABLE IF NOT EXISTS rewards (seq INTEGER PRIMARY KEY, id TEXT NOT NULL, reward TEXT NOT NULL)");
    writer->Exec("CREATE INDEX IF NOT EXISTS rewards_id ON rewards(id)");
}

SqliteStorage::~SqliteStorage() { Close(); }

void SqliteStorage::Close() {
    {
        // Readers still at work keep their connections, and closed makes them drop these
        // afterwards instead of refilling the pool. Locking mutex then waits for a running write.
        // A second call finds no writer and returns.
        std::lock_guard guard(readersMutex);
        closed = true;
        idleReaders.clear();
    }
    std::lock_guard lock(mutex);
    if (!writer) return;
    // Folds the log back into the file so the database is one file again at rest.
    sqlite3_wal_checkpoint_v2(writer->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    writer.reset();
}

Bests SqliteStorage::Post(const std::string& id, int score, int coinCombo, int belt) {
    std::lock_guard lock(mutex);
    if (!writer) throw StorageError("the database is closed");
    // In the update a bare column is the stored value and excluded the posted one, so each best
    // rises on its own: belt 3, combo 20, score 500 stored and 3, 25, 400 posted give 3, 25, 500.
    // A new player gets a NULL name and so is not ranked yet.
    sqlite3_stmt* s = writer->Prepare(
        "INSERT INTO players (id, beltLevel, coinCombo, score) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(id) DO UPDATE SET beltLevel = max(beltLevel, excluded.beltLevel), "
        "coinCombo = max(coinCombo, excluded.coinCombo), score = max(score, excluded.score) "
        "RETURNING beltLevel, coinCombo, score");
    Use use(s);
    use.Text(1, id);
    use.Int(2, belt);
    use.Int(3, coinCombo);
    use.Int(4, score);
    int code = use.Step();
    writer->Require(code, "post");
    Bests bests;
    if (code == SQLITE_ROW) {
        bests.beltLevel = sqlite3_column_int(s, 0);
        bests.coinCombo = sqlite3_column_int(s, 1);
        bests.score = sqlite3_column_int(s, 2);
    }
    // Finish the statement so the write commits now.
    while (code == SQLITE_ROW) code = use.Step();
    writer->Require(code, "post");
    return bests;
}

std::optional<Player> SqliteStorage::Find(const std::string& id) {
    Reader reader(*this);
    return reader->Find(id);
}

Storage::NameResult SqliteStorage::RegisterName(const std::string& id, const std::string& newName) {
    std::lock_guard lock(mutex);
    if (!writer) throw StorageError("the database is closed");
    sqlite3_stmt* s = writer->Prepare("INSERT INTO players (id, name) VALUES (?1, ?2) "
                                      "ON CONFLICT(id) DO UPDATE SET name = excluded.name WHERE name IS NULL");
    Use use(s);
    use.Text(1, id);
    use.Text(2, newName);
    const int code = use.Step();
    // Tested before Require, which would throw. The statement itself settles a clash of ids, so
    // what remains is a name in use.
    if ((code & 0xff) == SQLITE_CONSTRAINT) return NameResult::Taken;
    writer->Require(code, "name");
    // A player who has a name fails the WHERE, so no row changes. The count is that of the
    // connection's latest write, so it must be read while mutex is held.
    return sqlite3_changes(writer->db) > 0 ? NameResult::Registered : NameResult::AlreadyNamed;
}

std::optional<std::int64_t> SqliteStorage::RankOf(Ranking ranking, const std::string& id) {
    Reader reader(*this);
    const std::optional<Player> player = reader->Find(id);
    if (!player || player->name.empty()) return std::nullopt;
    return reader->CountAbove(ranking, *player);
}

std::vector<Player> SqliteStorage::Around(Ranking ranking, const Player& player, int before, int after) {
    Reader reader(*this);
    return reader->Around(ranking, player, before, after);
}

std::vector<Player> SqliteStorage::Top(Ranking ranking, int count) {
    Reader reader(*this);
    return reader->Top(ranking, count);
}

std::int64_t SqliteStorage::RankedCount() {
    Reader reader(*this);
    return reader->RankedCount();
}

void SqliteStorage::GrantReward(const std::string& id, const std::string& reward) {
    std::lock_guard lock(mutex);
    if (!writer) throw StorageError("the database is closed");
    // Each grant adds a row, so a reward granted twice is handed out twice. The player need not
    // exist yet.
    sqlite3_stmt* s = writer->Prepare("INSERT INTO rewards (id, reward) VALUES (?1, ?2)");
    Use use(s);
    use.Text(1, id);
    use.Text(2, reward);
    writer->Require(use.Step(), "grant");
}

std::vector<std::string> SqliteStorage::TakeRewards(const std::string& id) {
    // Nearly every page finds nothing waiting: looking first keeps those pages off the writer.
    {
        // This Reader must end before mutex is locked below: for an unshared database it holds
        // that same mutex, and the thread would block itself. The Use ends first, so the
        // connection goes back with its statement reset.
        Reader reader(*this);
        sqlite3_stmt* s = reader->Prepare("SELECT EXISTS (SELECT 1 FROM rewards WHERE id = ?1)");
        Use use(s);
        use.Text(1, id);
        reader->Require(use.Step(), "rewards");
        if (sqlite3_column_int(s, 0) == 0) return {};
    }
    std::lock_guard lock(mutex);
    if (!writer) throw StorageError("the database is closed");
    // One statement reads and deletes: two requests can never both receive a reward.
    sqlite3_stmt* s = writer->Prepare("DELETE FROM rewards WHERE id = ?1 RETURNING seq, reward");
    std::vector<std::pair<std::int64_t, std::string>> taken;
    {
        Use use(s);
        use.Text(1, id);
        int code;
        while ((code = use.Step()) == SQLITE_ROW) taken.emplace_back(sqlite3_column_int64(s, 0), ColumnText(s, 1));
        writer->Require(code, "rewards");
    }
    // RETURNING promises no order; sorting by seq gives the order of granting. The list is empty
    // if another request took the rewards after the look above.
    std::sort(taken.begin(), taken.end());
    std::vector<std::string> rewards;
    for (auto& [seq, reward] : taken) rewards.push_back(std::move(reward));
    return rewards;
}

void SqliteStorage::BulkInsert(const std::vector<Player>& players) {
    std::lock_guard lock(mutex);
    if (!writer) throw StorageError("the database is closed");
    writer->Exec("BEGIN");
    try {
        // OR REPLACE overwrites the bests instead of raising them, and removes existing rows that
        // clash by id or by name.
        sqlite3_stmt* s = writer->Prepare(
            "INSERT OR REPLACE INTO players (id, name, beltLevel, coinCombo, score) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (const Player& p : players) {
            Use use(s);
            use.Text(1, p.id);
            // An empty string would count as a name, so the player would be ranked and would clash
            // with the next unnamed one.
            if (p.name.empty()) sqlite3_bind_null(s, 2);
            else use.Text(2, p.name);
            use.Int(3, p.beltLevel);
            use.Int(4, p.coinCombo);
            use.Int(5, p.score);
            writer->Require(use.Step(), "bulk insert");
        }
        writer->Exec("COMMIT");
    } catch (...) {
        // Otherwise the transaction would stay open on the writer, and the next BEGIN would fail.
        writer->Exec("ROLLBACK");
        throw;
    }
}

} // namespace rrserver
