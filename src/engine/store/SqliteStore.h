#pragma once
// The store the game ships with: one SQLite file in the data folder.
//
// Everything is loaded into memory when the file is opened; reads never touch the disk.
// Changes collect in memory and Flush() writes all of them in one transaction. The file runs
// in WAL mode with synchronous=NORMAL: once Flush() has returned without logging an error, the
// change survives the process being killed at any later point. A power cut or operating-system
// crash may still roll back the most recent flushes; the file itself stays consistent.
//
// Failures never stop the game, and nothing is dropped without an error in the log:
// - A file that is not a database, fails the quick integrity check or whose table cannot be
//   read is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (local time; "-1", "-2"... appended if
//   taken), together with its -wal, -shm and -journal files, and a fresh store is created.
// - A file that cannot be written (read-only file or folder, folder cannot be created) but
//   whose content could be read, or that does not exist yet, is loaded as far as it can be and
//   the store keeps trying: changes stay pending and later flushes connect again.
// - A file that exists but cannot be read at all (no permission, locked by another program) is
//   left untouched and the store runs in memory for this session: writing the session's
//   records into it would overwrite the player's save. The error is logged once at open.
// - A failed Flush() (a full disk, a lock held too long) logs the error and keeps every change
//   pending. The next attempt waits 1 s, then 2, 4... up to 64 s; flushes in between return at
//   once. A failure that repeats is logged again at the 2nd, 4th, 8th... attempt, and the first
//   success after failures is logged too.
// - A write that finds the file damaged (it passed the check at open) moves it aside as above
//   and writes every value held in memory into a fresh file.
// While changes are not reaching the file, SaveProblem() says why.
// Rows that cannot be understood (unknown kind, value of the wrong type, int out of range) are
// skipped with a warning and left in the file until their key is written or deleted.
//
// The destructor flushes whatever is still pending, without waiting for a retry delay.
#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Opens or creates the store at `file`, creating missing parent folders. Never null.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    // A NaN set here reads back as NaN after a reopen, infinities as themselves.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    // Any bytes, zero bytes included; the game passes UTF-8.
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Does nothing when nothing is pending or while a retry delay runs. In memory-only mode it
    // just clears the pending flag.
    void Flush() override;
    bool HasPendingChanges() const override;

    std::vector<std::string> Keys() const override;
    bool IsUnreadable(std::string_view key) const override;

    // False when the file could not be opened and changes only live in memory.
    bool IsPersistent() const;
    const std::filesystem::path& File() const;
    std::string SaveProblem() const override;

    // Seconds of a steady clock, for the retry delays. Default: std::chrono::steady_clock.
    void SetClockForTesting(std::function<double()> clock);
    // Caps the open file at this many pages (0: no cap), as a full disk would.
    void LimitFileForTesting(int pages);

private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> state);

    std::unique_ptr<Impl> impl;
};

} // namespace engine
