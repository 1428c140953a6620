#pragma once
// Owning wrappers for SQLite handles, private to the store: the rest of the engine and the
// game never see sqlite3.h. Move-only; each closes or finalises what it holds.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase() { Close(); }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;

    // Returns the SQLite result code. On failure the handle still holds the connection (if
    // SQLite made one) so ErrorMessage() can explain it.
    int Open(const std::string& file, int flags);
    void Close();

    sqlite3* Get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }
    // The connection's last error, or the text of the result code when there is no connection.
    std::string ErrorMessage(int resultCode) const;

private:
    sqlite3* handle = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement() { Finalize(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    // Returns the SQLite result code; on success this statement holds the compiled SQL.
    int Prepare(const SqliteDatabase& db, std::string_view sql);
    void Finalize();
    explicit operator bool() const { return handle != nullptr; }

    // Bound text is not copied: it must stay alive until Reset().
    void BindText(int index, std::string_view text);
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Ready to run again, bindings cleared.
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    // The exact bytes of a text or blob column, embedded zero bytes included.
    std::string ColumnBytes(int column) const;

private:
    sqlite3_stmt* handle = nullptr;
};

} // namespace engine
