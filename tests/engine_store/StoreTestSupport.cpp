/*
 * Lets the tests prepare and inspect files and databases without going through the store under
 * test. Failed file operations and SQL throw, so a test stops instead of carrying on with the
 * wrong input. A raw connection keeps its handle, and any lock it still holds, until it is
 * destroyed, so tests end its scope before another connection needs the file.
 */
#include "StoreTestSupport.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace storetest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rr-store-XXXXXX").string();
    // The call replaces the X characters in the buffer itself and creates the folder, so the
    // string holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(path, ec);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void PatchBytes(const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing content, so only the patched bytes
    // change. It does not create a missing file, and that ends in the exception below.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>(offset));
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!io) throw std::runtime_error("cannot patch " + file.string());
}

std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

RawConnection::RawConnection(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        // A failed open normally still yields a handle, which owns the message and must be closed.
        // The text is therefore copied before the close.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
}

RawConnection::~RawConnection() { sqlite3_close(db); }

void RawConnection::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + sql + ": " + message);
    }
}

std::string RawConnection::Query(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error("SQL failed: " + sql + ": " + sqlite3_errmsg(db));
    // Stays empty when there is no row or the first column is NULL, so callers cannot tell those
    // apart from empty text.
    std::string result;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        // The byte count keeps zero bytes inside the value, where a plain C string would end at
        // the first.
        if (text) result.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    // Finalizing before the error check releases the statement on the failure path too; a
    // connection with an open statement would refuse to close.
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error("SQL failed: " + sql);
    return result;
}

// The temporary connection closes at the end of the statement, so the file is released when the
// call returns.
void ExecSql(const std::filesystem::path& file, const std::string& sql) { RawConnection(file).Exec(sql); }

} // namespace storetest
