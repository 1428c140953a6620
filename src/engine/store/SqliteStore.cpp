#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteHandles.h"
#include "engine/store/ValueTable.h"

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

struct ConnectResult {
    enum class Outcome { Ready, Damaged, Unavailable };
    Outcome outcome = Outcome::Ready;
    std::string reason;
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

    ConnectResult Connect();
    ConnectResult Load();
    void Disconnect();
    void Record(std::string_view key, std::optional<StoredValue> change);
    std::size_t PendingCount() const { return pending.size() + (eraseAllPending ? 1 : 0); }
    // Empty on success, else what failed.
    std::string WritePending();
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

ConnectResult SqliteStore::Impl::Connect() {
    Disconnect();
    int rc = db.Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) return Failure(db, rc, "open");
    sqlite3_busy_timeout(db.Get(), BusyTimeoutMs);
    // Until the file has been checked, closing must not fold a WAL into it: a damaged file
    // goes aside exactly as it was found.
    sqlite3_db_config(db.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    ConnectResult loaded = Load();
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

ConnectResult SqliteStore::Impl::Load() {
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
    if (names.empty()) return {}; // a new file: the table is created after loading
    if (names != std::set<std::string>{"key", "kind", "value"})
        return Damaged("table prefs does not have the columns key, kind and value");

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
    return {};
}

void SqliteStore::Impl::Record(std::string_view key, std::optional<StoredValue> change) {
    if (const auto skipped = unreadable.find(key); skipped != unreadable.end()) unreadable.erase(skipped);
    const auto it = pending.find(key);
    if (it != pending.end())
        it->second = std::move(change);
    else
        pending.emplace(std::string(key), std::move(change));
}

std::string SqliteStore::Impl::WritePending() {
    std::string failure;
    auto run = [&](SqliteStatement& statement, const char* what) {
        const int rc = statement.Step();
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) failure = std::string(what) + ": " + db.ErrorMessage(rc);
        statement.Reset();
        return failure.empty();
    };

    if (!run(begin, "begin")) return failure;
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
    return failure;
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> state) : impl(std::move(state)) {}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    const std::string name = file.string();
    const std::string memoryOnly = "; this session keeps its changes in memory only and will not save them";

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error("[Store] cannot create the folder " + file.parent_path().string() + " for " + name + " (" +
                   ec.message() + ")" + memoryOnly);
        return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
    }

    ConnectResult result = impl->Connect();
    if (result.outcome == ConnectResult::Outcome::Damaged) {
        impl->Disconnect();
        impl->values.Clear();
        fs::path movedTo;
        std::string moveError;
        if (!MoveAside(file, movedTo, moveError)) {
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
        Log::Error("[Store] cannot open " + name + " (" + result.reason + ")" + memoryOnly);
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

SqliteStore::~SqliteStore() {
    if (!impl->persistent || !HasPendingChanges()) return;
    Flush();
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
    if (!HasPendingChanges()) return;
    if (impl->persistent) {
        const std::string failure = impl->WritePending();
        if (!failure.empty()) {
            const int attempt = ++impl->failedFlushes;
            if (IsPowerOfTwo(attempt))
                Log::Error("[Store] could not write " + std::to_string(impl->PendingCount()) + " changes to " +
                           impl->file.string() + " (" + failure + "); keeping them to retry (attempt " +
                           std::to_string(attempt) + ")");
            return;
        }
        if (impl->failedFlushes > 0)
            Log::Info("[Store] wrote the pending changes to " + impl->file.string() + " after " +
                      std::to_string(impl->failedFlushes) + " failed attempts");
        impl->failedFlushes = 0;
    }
    impl->pending.clear();
    impl->eraseAllPending = false;
}

bool SqliteStore::HasPendingChanges() const { return impl->eraseAllPending || !impl->pending.empty(); }

std::vector<std::string> SqliteStore::Keys() const { return impl->values.Keys(); }

bool SqliteStore::IsUnreadable(std::string_view key) const { return impl->unreadable.count(key) > 0; }

bool SqliteStore::IsPersistent() const { return impl->persistent; }

const std::filesystem::path& SqliteStore::File() const { return impl->file; }

} // namespace engine
