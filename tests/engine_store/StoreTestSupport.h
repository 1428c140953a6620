#pragma once
// Small helpers shared by the store tests: a private temporary folder and raw file access.
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace storetest {

// A fresh folder under the system temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

private:
    std::filesystem::path path;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// Overwrites `bytes.size()` bytes at `offset` without changing the rest of the file.
void PatchBytes(const std::filesystem::path& file, std::size_t offset, const std::string& bytes);

// Files in `folder` whose names start with `prefix`, sorted.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix);

// A connection of its own to a store file, for setting up files the store must cope with and
// for holding locks against it. Throws on any SQLite error.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void Exec(const std::string& sql);
    // First column of the first row as text; empty when there is no row.
    std::string Query(const std::string& sql);

private:
    sqlite3* db = nullptr;
};

void ExecSql(const std::filesystem::path& file, const std::string& sql);

} // namespace storetest
