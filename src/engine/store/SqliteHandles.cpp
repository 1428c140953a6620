/*
 * Wraps a SQLite connection and a prepared statement so that each handle has one owner. A
 * statement is prepared against an open database, then goes round a cycle of bind, Step(), column
 * reads and Reset(). Result codes are handed back to the caller, and ErrorMessage() turns one into
 * text. Releasing swaps the handle for null first, so closing or finalising twice does nothing the
 * second time.
 */
#include "engine/store/SqliteHandles.h"

#include <utility>

namespace engine {

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    // Without this check, a self-move would close the connection and end up holding null.
    if (this != &other) {
        Close();
        handle = std::exchange(other.handle, nullptr);
    }
    return *this;
}

int SqliteDatabase::Open(const std::string& file, int flags) {
    // Opening again replaces the old connection, which would otherwise leak when the handle is
    // overwritten.
    Close();
    return sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
}

void SqliteDatabase::Close() {
    // close_v2 defers the close if a statement somehow outlived us, instead of leaking.
    if (handle) sqlite3_close_v2(std::exchange(handle, nullptr));
}

std::string SqliteDatabase::ErrorMessage(int resultCode) const {
    std::string message = sqlite3_errstr(resultCode);
    if (handle) {
        const char* detail = sqlite3_errmsg(handle);
        // The detail is added only when it says more than the code's own text: "SQL logic error"
        // with the detail "no such table: prefs" becomes "SQL logic error: no such table: prefs".
        if (detail && message != detail) {
            message += ": ";
            message += detail;
        }
    }
    return message;
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        Finalize();
        handle = std::exchange(other.handle, nullptr);
    }
    return *this;
}

int SqliteStatement::Prepare(const SqliteDatabase& db, std::string_view sql) {
    Finalize();
    // The length is passed explicitly, so the view needs no terminating zero. The persistent flag
    // tells SQLite the statement will be kept and reused.
    return sqlite3_prepare_v3(db.Get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &handle, nullptr);
}

void SqliteStatement::Finalize() {
    if (handle) sqlite3_finalize(std::exchange(handle, nullptr));
}

// Parameter indexes start at 1, while the column indexes below start at 0.
void SqliteStatement::BindText(int index, std::string_view text) {
    sqlite3_bind_text64(handle, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void SqliteStatement::BindInt(int index, std::int64_t value) { sqlite3_bind_int64(handle, index, value); }

void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(handle, index, value); }

int SqliteStatement::Step() { return sqlite3_step(handle); }

void SqliteStatement::Reset() {
    sqlite3_reset(handle);
    // sqlite3_reset keeps the bindings, so they are cleared separately; otherwise the next run
    // could still point at text that is gone.
    sqlite3_clear_bindings(handle);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(handle, column); }

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(handle, column); }

double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(handle, column); }

std::string SqliteStatement::ColumnBytes(int column) const {
    // Ask for the pointer first: column_bytes then reports the length of that same form.
    const void* data = sqlite3_column_type(handle, column) == SQLITE_BLOB ? sqlite3_column_blob(handle, column)
                                                                            : sqlite3_column_text(handle, column);
    const int size = sqlite3_column_bytes(handle, column);
    // A NULL column and an empty text or blob both come back as an empty string; ColumnType()
    // tells them apart.
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

} // namespace engine
