#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteHandles.h"
#include "engine/store/ValueTable.h"

#include <chrono>
#include <cstdio>
#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A flush blocked by another writer of the same file gives up after this long and retries on
// the next flush, so a stuck lock costs a frame hitch, not a frozen game.
constexpr int BusyTimeoutMs = 50;

// Companion files SQLite keeps next to a database. A stale one left beside a fresh database
// would be replayed into it, so they always move together with their database.
constexpr const char* SideFileSuffixes[] = {"-wal", "-shm", "-journal"};

// A flush that failed waits this long before the next attempt, doubling up to the cap, so a
// full disk or a stuck lock costs one try now and then instead of one every frame.
constexpr double FirstRetryDelay = 1.0;
constexpr double LongestRetryDelay = 64.0;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Codes that say the file's content is broken, found while writing.
bool IsCorruption(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

struct ConnectResult {
    enum class Outcome { Ready, Damaged, Unavailable };
    Outcome outcome = Outcome::Ready;
    std::string reason;
    int code = SQLITE_OK;
};

// Codes that say something about the environment rather than the file's content: the file may
// be perfectly healthy, so it must not be moved aside for them.
bool IsEnvironmentFailure(int resultCode) {
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS: return true;
    default: return false;
    }
}

ConnectResult Failure(const SqliteDatabase& db, int resultCode, const std::string& step) {
    ConnectResult result;
    result.outcome = IsEnvironmentFailure(resultCode) ? ConnectResult::Outcome::Unavailable
                                                      : ConnectResult::Outcome::Damaged;
    result.reason = step + ": " + db.ErrorMessage(resultCode);
    result.code = resultCode;
    return result;
}

ConnectResult Damaged(std::string reason) { return {ConnectResult::Outcome::Damaged, std::move(reason)}; }
ConnectResult Unavailable(std::string reason) { return {ConnectResult::Outcome::Unavailable, std::move(reason)}; }

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.native() + suffix); }

bool AnyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) return true;
    for (const char* suffix : SideFileSuffixes)
        if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), ec))) return true;
    return false;
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the database and its companion files to a name that is not taken yet. On failure
// `error` says what could not be moved; `movedTo` is set once the database itself has moved.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    const std::string base = file.filename().string() + ".corrupt-" + LocalTimeStamp();
    fs::path target;
    for (int attempt = 0; attempt < 1000 && target.empty(); ++attempt) {
        const fs::path candidate =
            file.parent_path() / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
        if (!AnyExists(candidate)) target = candidate;
    }
    if (target.empty()) {
        error = "no free name beside it";
        return false;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = "renaming to " + target.string() + " failed: " + ec.message();
        return false;
    }
    movedTo = target;
    for (const char* suffix : SideFileSuffixes) {
        const fs::path side = WithSuffix(file, suffix);
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::rename(side, WithSuffix(target, suffix), ec);
        if (ec) {
            error = "renaming " + side.string() + " failed: " + ec.message();
            return false;
        }
    }
    return true;
}

// Converts one stored row; empty with `why` set when the row cannot be used.
std::optional<StoredValue> ReadValue(const SqliteStatement& row, std::string& why) {
    if (row.ColumnType(1) != SQLITE_INTEGER) {
        why = "kind is not a number";
        return std::nullopt;
    }
    const std::int64_t kind = row.ColumnInt(1);
    const int valueType = row.ColumnType(2);
    switch (kind) {
    case static_cast<int>(StoredValue::Kind::Int): {
        const std::int64_t value = row.ColumnInt(2);
        if (valueType != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            why = "int value is not a 32-bit integer";
            return std::nullopt;
        }
        return StoredValue::OfInt(static_cast<int>(value));
    }
    case static_cast<int>(StoredValue::Kind::Float):
        // SQLite stores a NaN as NULL.
        if (valueType == SQLITE_NULL) return StoredValue::OfFloat(std::numeric_limits<float>::quiet_NaN());
        if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) {
            why = "float value is not a number";
            return std::nullopt;
        }
        return StoredValue::OfFloat(static_cast<float>(row.ColumnDouble(2)));
    case static_cast<int>(StoredValue::Kind::String):
        if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) {
            why = "string value is not text";
            return std::nullopt;
        }
        return StoredValue::OfString(row.ColumnBytes(2));
    default: why = "unknown kind " + std::to_string(kind); return std::nullopt;
    }
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The integrity check can report a page list; keep the log line to one readable line.
std::string OneLine(std::string text, std::size_t limit = 300) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

} // namespace

struct SqliteStore::Impl {
    fs::path file;
    bool persistent = false;
    // Whether a later flush may connect again. False when an existing file could not be read:
    // writing this session's records into it would overwrite the save the player has.
    bool mayReconnect = false;
    // Why changes are not reaching the file; empty while they are.
    std::string problem;
    std::function<double()> clock = SteadySeconds;
    double nextAttempt = 0.0;
    double retryDelay = 0.0;
    // The rows of the file are what `values` started from.
    bool loadedAll = false;

    // Declared before the statements so they are finalised first.
    SqliteDatabase db;
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
    SqliteStatement upsert;
    SqliteStatement erase;
    SqliteStatement eraseAll;

    ValueTable values;
    // Keys whose rows were skipped at load, until written or deleted.
    std::set<std::string, std::less<>> unreadable;
    // Changes not yet on disk, applied after `eraseAllPending`. An empty optional is a delete.
    std::map<std::string, std::optional<StoredValue>, std::less<>> pending;
    bool eraseAllPending = false;
    int failedFlushes = 0;

    struct WriteResult {
        int code = SQLITE_OK;
        std::string failure; // empty on success
    };

    // With `reload` false the file is checked but the values in memory are kept: a reconnect
    // must not drop this session's changes.
    ConnectResult Connect(bool reload = true);
    ConnectResult Load(bool reload);
    // Reads the file without writing anything beside it (no -wal or -shm), for a folder that
    // cannot be written. Only exact when no -wal file is waiting to be folded in.
    bool LoadReadOnly();
    void Disconnect();
    void Record(std::string_view key, std::optional<StoredValue> change);
    std::size_t PendingCount() const { return pending.size() + (eraseAllPending ? 1 : 0); }
    WriteResult WritePending();

    bool HoldsRows();
    // One attempt at writing what is pending; `force` ignores the retry delay.
    void Attempt(bool force);
    void Failed(const std::string& failure);
    void ScheduleRetry();
    void Succeeded();
    // The file broke while open: it goes aside like a damaged file at open, and a fresh file
    // gets every value held in memory.
    void StartFreshFile(const std::string& reason);
};

void SqliteStore::Impl::Disconnect() {
    begin.Finalize();
    commit.Finalize();
    rollback.Finalize();
    upsert.Finalize();
    erase.Finalize();
    eraseAll.Finalize();
    db.Close();
    persistent = false;
}

ConnectResult SqliteStore::Impl::Connect(bool reload) {
    Disconnect();
    int rc = db.Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) return Failure(db, rc, "open");
    sqlite3_busy_timeout(db.Get(), BusyTimeoutMs);
    // Until the file has been checked, closing must not fold a WAL into it: a damaged file
    // goes aside exactly as it was found.
    sqlite3_db_config(db.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    ConnectResult loaded = Load(reload);
    if (loaded.outcome != ConnectResult::Outcome::Ready) return loaded;

    if (sqlite3_db_readonly(db.Get(), "main") == 1) return Unavailable("the file is read-only");

    SqliteStatement setup;
    rc = setup.Prepare(db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return Failure(db, rc, "journal mode");
    rc = setup.Step();
    if (rc != SQLITE_ROW) return Failure(db, rc, "journal mode");
    const std::string mode = setup.ColumnBytes(0);
    setup.Finalize();
    if (mode != "wal")
        Log::Warning("[Store] " + file.string() + " cannot use WAL mode here (running in " + mode + " mode)");

    const char* statements[] = {
        "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
    };
    for (const char* sql : statements) {
        rc = sqlite3_exec(db.Get(), sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(db, rc, sql);
    }

    const std::pair<SqliteStatement*, const char*> prepared[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : prepared) {
        rc = statement->Prepare(db, sql);
        if (rc != SQLITE_OK) return Failure(db, rc, sql);
    }

    sqlite3_db_config(db.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    persistent = true;
    return {};
}

ConnectResult SqliteStore::Impl::Load(bool reload) {
    SqliteStatement check;
    int rc = check.Prepare(db, "PRAGMA quick_check");
    if (rc != SQLITE_OK) return Failure(db, rc, "integrity check");
    rc = check.Step();
    if (rc != SQLITE_ROW) return Failure(db, rc, "integrity check");
    const std::string verdict = check.ColumnBytes(0);
    if (verdict != "ok") return Damaged("integrity check: " + OneLine(verdict));
    check.Finalize();

    SqliteStatement columns;
    rc = columns.Prepare(db, "SELECT name FROM pragma_table_info('prefs')");
    if (rc != SQLITE_OK) return Failure(db, rc, "reading the table layout");
    std::set<std::string> names;
    while ((rc = columns.Step()) == SQLITE_ROW) names.insert(columns.ColumnBytes(0));
    if (rc != SQLITE_DONE) return Failure(db, rc, "reading the table layout");
    if (names.empty()) { // a new file: the table is created after loading
        if (reload) loadedAll = true;
        return {};
    }
    if (names != std::set<std::string>{"key", "kind", "value"})
        return Damaged("table prefs does not have the columns key, kind and value");
    if (!reload) return {};

    SqliteStatement rows;
    rc = rows.Prepare(db, "SELECT key, kind, value FROM prefs");
    if (rc != SQLITE_OK) return Failure(db, rc, "reading the table");
    ValueTable read;
    std::set<std::string, std::less<>> skipped;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        const int keyType = rows.ColumnType(0);
        if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) {
            Log::Warning("[Store] ignoring a row without a text key in " + file.string());
            continue;
        }
        const std::string key = rows.ColumnBytes(0);
        std::string why;
        std::optional<StoredValue> value = ReadValue(rows, why);
        if (!value) {
            Log::Warning("[Store] ignoring key \"" + key + "\" in " + file.string() + ": " + why);
            skipped.insert(key);
            continue;
        }
        read.Set(key, std::move(*value));
    }
    if (rc != SQLITE_DONE) return Failure(db, rc, "reading the table");
    values = std::move(read);
    unreadable = std::move(skipped);
    loadedAll = true;
    return {};
}

bool SqliteStore::Impl::LoadReadOnly() {
    Disconnect();
    // A URI, so every character that means something in one is escaped.
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    const int rc = db.Open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    const bool read = rc == SQLITE_OK && Load(true).outcome == ConnectResult::Outcome::Ready;
    Disconnect();
    return read;
}

void SqliteStore::Impl::Record(std::string_view key, std::optional<StoredValue> change) {
    if (const auto skipped = unreadable.find(key); skipped != unreadable.end()) unreadable.erase(skipped);
    const auto it = pending.find(key);
    if (it != pending.end())
        it->second = std::move(change);
    else
        pending.emplace(std::string(key), std::move(change));
}

SqliteStore::Impl::WriteResult SqliteStore::Impl::WritePending() {
    WriteResult result;
    std::string& failure = result.failure;
    auto run = [&](SqliteStatement& statement, const char* what) {
        const int rc = statement.Step();
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            failure = std::string(what) + ": " + db.ErrorMessage(rc);
            result.code = rc;
        }
        statement.Reset();
        return failure.empty();
    };

    if (!run(begin, "begin")) return result;
    bool written = !eraseAllPending || run(eraseAll, "delete all");
    for (auto it = pending.begin(); written && it != pending.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            erase.BindText(1, key);
            written = run(erase, "delete");
            continue;
        }
        const StoredValue& value = *it->second;
        upsert.BindText(1, key);
        upsert.BindInt(2, static_cast<int>(value.kind));
        switch (value.kind) {
        case StoredValue::Kind::Int: upsert.BindInt(3, value.intValue); break;
        case StoredValue::Kind::Float: upsert.BindDouble(3, value.floatValue); break;
        case StoredValue::Kind::String: upsert.BindText(3, value.stringValue); break;
        }
        written = run(upsert, "write");
    }
    if (written) written = run(commit, "commit");
    // A failed COMMIT (a busy reader, a full disk) leaves the transaction open.
    if (!written && !sqlite3_get_autocommit(db.Get())) {
        const int rc = rollback.Step();
        rollback.Reset();
        if (rc != SQLITE_DONE) failure += "; rollback: " + db.ErrorMessage(rc);
    }
    return result;
}

void SqliteStore::Impl::ScheduleRetry() {
    retryDelay = retryDelay <= 0.0 ? FirstRetryDelay : std::min(retryDelay * 2.0, LongestRetryDelay);
    nextAttempt = clock() + retryDelay;
}

void SqliteStore::Impl::Failed(const std::string& failure) {
    const int attempt = ++failedFlushes;
    problem = failure;
    ScheduleRetry();
    if (IsPowerOfTwo(attempt))
        Log::Error("[Store] could not write " + std::to_string(PendingCount()) + " changes to " + file.string() + " (" +
                   failure + "); keeping them to retry (attempt " + std::to_string(attempt) + ")");
}

void SqliteStore::Impl::Succeeded() {
    if (failedFlushes > 0)
        Log::Info("[Store] wrote the pending changes to " + file.string() + " after " + std::to_string(failedFlushes) +
                  " failed attempts");
    failedFlushes = 0;
    retryDelay = 0.0;
    nextAttempt = 0.0;
    problem.clear();
    pending.clear();
    eraseAllPending = false;
}

void SqliteStore::Impl::StartFreshFile(const std::string& reason) {
    Disconnect();
    fs::path movedTo;
    std::string moveError;
    if (!MoveAside(file, movedTo, moveError)) {
        // Left as it is: nothing more is written into it this session.
        mayReconnect = false;
        problem = reason + "; could not move it aside (" + moveError + ")";
        Log::Error("[Store] " + file.string() + " broke while the game was running (" + reason +
                   ") and could not be moved aside (" + moveError + "); this session keeps its changes in memory only");
        return;
    }
    Log::Error("[Store] " + file.string() + " broke while the game was running (" + reason + "); moved it aside to " +
               movedTo.string() + " and started a fresh store with the " + std::to_string(values.Keys().size()) +
               " values held in memory");
    // Everything in memory goes into the fresh file; what was skipped at load stays in the old one.
    unreadable.clear();
    pending.clear();
    eraseAllPending = false;
    for (const std::string& key : values.Keys()) pending.emplace(key, *values.Find(key));
    const ConnectResult connected = Connect(false);
    if (connected.outcome != ConnectResult::Outcome::Ready) {
        Disconnect();
        Failed("starting a fresh file: " + connected.reason);
        return;
    }
    const WriteResult written = WritePending();
    if (!written.failure.empty()) {
        Failed(written.failure);
        return;
    }
    Succeeded();
}

bool SqliteStore::Impl::HoldsRows() {
    SqliteStatement count;
    if (count.Prepare(db, "SELECT EXISTS (SELECT 1 FROM prefs)") != SQLITE_OK) return true;
    return count.Step() != SQLITE_ROW || count.ColumnInt(0) != 0;
}

void SqliteStore::Impl::Attempt(bool force) {
    if (!persistent) {
        if (!mayReconnect) {
            // Memory only for good: the changes live on in memory, nothing waits for a disk.
            pending.clear();
            eraseAllPending = false;
            return;
        }
        if (!force && clock() < nextAttempt) return;
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        const ConnectResult connected =
            ec ? Unavailable("cannot create the folder " + file.parent_path().string() + ": " + ec.message())
               : Connect(false);
        if (connected.outcome == ConnectResult::Outcome::Damaged) {
            StartFreshFile(connected.reason);
            return;
        }
        if (connected.outcome != ConnectResult::Outcome::Ready) {
            Disconnect();
            Failed(connected.reason);
            return;
        }
        // This session started empty because there was no file. One that has appeared since
        // (a folder mounted late) holds a save this session never read: it is left alone.
        if (!loadedAll && HoldsRows()) {
            Disconnect();
            mayReconnect = false;
            problem = file.string() + " appeared while the game was running";
            Log::Error("[Store] " + file.string() +
                       " appeared while the game was running and holds records this session never read; left it "
                       "untouched, and this session keeps its changes in memory only");
            pending.clear();
            eraseAllPending = false;
            return;
        }
        loadedAll = true;
    } else if (!force && failedFlushes > 0 && clock() < nextAttempt) {
        return;
    }
    const WriteResult written = WritePending();
    if (written.failure.empty()) {
        Succeeded();
    } else if (IsCorruption(written.code)) {
        StartFreshFile(written.failure);
    } else {
        Failed(written.failure);
    }
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> state) : impl(std::move(state)) {}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    const std::string name = file.string();
    const std::string memoryOnly = "; this session keeps its changes in memory only and will not save them";

    const std::string keepsTrying = "; nothing could be read, so this session starts empty and keeps trying to save";

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        // No folder means no save to overwrite: later flushes try again.
        impl->mayReconnect = true;
        impl->problem = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
        impl->ScheduleRetry();
        Log::Error("[Store] cannot create the folder " + file.parent_path().string() + " for " + name + " (" +
                   ec.message() + ")" + keepsTrying);
        return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
    }
    const bool existed = AnyExists(file);

    ConnectResult result = impl->Connect();
    if (result.outcome == ConnectResult::Outcome::Damaged) {
        impl->Disconnect();
        impl->values.Clear();
        fs::path movedTo;
        std::string moveError;
        if (!MoveAside(file, movedTo, moveError)) {
            impl->problem = name + " cannot be read and could not be moved aside";
            Log::Error("[Store] " + name + " cannot be read (" + result.reason + ") and could not be moved aside (" +
                       moveError + "); left it untouched" + memoryOnly);
            return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
        }
        Log::Error("[Store] " + name + " cannot be read (" + result.reason + "); moved it aside to " +
                   movedTo.string() + " and started a fresh store");
        result = impl->Connect();
    }
    if (result.outcome != ConnectResult::Outcome::Ready) {
        // Keep the connection from writing anything into a file we could not set up.
        impl->Disconnect();
        // A folder that cannot be written still lets the file be read, when nothing waits in a
        // -wal file: the player's records load, and saving is retried.
        const int primary = result.code & 0xff;
        const bool cannotWriteBeside = primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY;
        if (!impl->loadedAll && existed && cannotWriteBeside && !fs::exists(WithSuffix(file, "-wal"), ec) &&
            impl->LoadReadOnly())
            Log::Warning("[Store] read " + name + " without writing beside it");
        const bool loaded = impl->loadedAll;
        impl->problem = "cannot open " + name + ": " + result.reason;
        if (loaded || !existed) {
            // What is in memory is the file's content (or there was no file): later flushes
            // may write this session's changes into it.
            impl->mayReconnect = true;
            impl->ScheduleRetry();
            Log::Error("[Store] cannot write " + name + " (" + result.reason + ")" +
                       (loaded ? "; loaded what it holds and keeps trying to save" : keepsTrying));
        } else {
            Log::Error("[Store] cannot open " + name + " (" + result.reason + ")" + memoryOnly);
        }
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

SqliteStore::~SqliteStore() {
    if (!HasPendingChanges() || (!impl->persistent && !impl->mayReconnect)) return;
    // The last chance to save: no waiting for the retry delay.
    impl->Attempt(true);
    if (HasPendingChanges())
        Log::Error("[Store] closing " + impl->file.string() + " with " + std::to_string(impl->PendingCount()) +
                   " changes that could not be written");
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const { return impl->values.GetInt(key, defaultValue); }

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    return impl->values.GetFloat(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return impl->values.GetString(key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, int value) {
    impl->values.Set(key, StoredValue::OfInt(value));
    impl->Record(key, StoredValue::OfInt(value));
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    impl->values.Set(key, StoredValue::OfFloat(value));
    impl->Record(key, StoredValue::OfFloat(value));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    impl->values.Set(key, StoredValue::OfString(value));
    impl->Record(key, StoredValue::OfString(value));
}

bool SqliteStore::HasKey(std::string_view key) const { return impl->values.Has(key); }

void SqliteStore::DeleteKey(std::string_view key) {
    // Recorded even when the key is not in memory: the file may hold a row that was skipped.
    impl->values.Erase(key);
    impl->Record(key, std::nullopt);
}

void SqliteStore::DeleteAll() {
    impl->values.Clear();
    impl->pending.clear();
    impl->unreadable.clear();
    impl->eraseAllPending = true;
}

void SqliteStore::Flush() {
    if (HasPendingChanges()) impl->Attempt(false);
}

bool SqliteStore::HasPendingChanges() const { return impl->eraseAllPending || !impl->pending.empty(); }

std::vector<std::string> SqliteStore::Keys() const { return impl->values.Keys(); }

bool SqliteStore::IsUnreadable(std::string_view key) const { return impl->unreadable.count(key) > 0; }

bool SqliteStore::IsPersistent() const { return impl->persistent; }

std::string SqliteStore::SaveProblem() const { return impl->problem; }

void SqliteStore::SetClockForTesting(std::function<double()> clock) {
    impl->clock = std::move(clock);
    if (impl->retryDelay > 0.0) impl->nextAttempt = impl->clock() + impl->retryDelay;
}

void SqliteStore::LimitFileForTesting(int pages) {
    if (!impl->db) return;
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages > 0 ? pages : 1073741823);
    sqlite3_exec(impl->db.Get(), sql.c_str(), nullptr, nullptr, nullptr);
}

const std::filesystem::path& SqliteStore::File() const { return impl->file; }

} // namespace engine
