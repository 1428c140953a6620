// What only the file-backed store has to get right: durability, damaged files, failures.
#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::SqliteStore;
using storetest::ReadBytes;
using storetest::WriteBytes;

// Gives each test its own temporary folder and its own log capture. Console logging is a global
// switch, so it goes off for the errors these tests provoke and on again afterwards. Stores are
// locals of the test bodies, so they close before the folder is removed.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    fs::path File() const { return dir / "store.db"; }

    // The moved-aside databases beside `file`, without their companion files.
    static std::vector<fs::path> MovedAside(const fs::path& file) {
        std::vector<fs::path> found;
        // The prefix also matches the -wal, -shm and -journal files that moved along with a
        // database, so those are filtered out by suffix. One damaged database therefore counts
        // once, however many companions it had.
        for (const fs::path& p : storetest::FilesStartingWith(file.parent_path(), file.filename().string() + ".corrupt-")) {
            const std::string name = p.filename().string();
            const bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (!side) found.push_back(p);
        }
        return found;
    }

    storetest::TempDir dir;
    engine::LogCapture log;
};

// Returns the same text on every call, so a test can compare what it read back with a second call.
// It mixes quotes, brackets and multi-byte UTF-8, which must all come back unchanged.
std::string PlayerJson() {
    std::string json = "{\"coins\":1200,\"currentWeaponString\":\"dagger2\",\"stats\":[";
    // The comma goes before every number but the first, giving 0,37,74 and so on up to 12 * 37 =
    // 444.
    for (int i = 0; i < 13; ++i) json += (i ? "," : "") + std::to_string(i * 37);
    return json + "],\"name\":\"\xe5\xae\x88\xe8\xad\xb7\"}";
}

TEST_F(SqliteStoreTest, CreatesMissingFoldersAndRunsInWalMode) {
    const fs::path file = dir / "data" / "ronin-rush" / "store.db";
    {
        // None of the parent folders exist yet, so opening has to create them all. The block
        // closes the store before the raw connection looks at the file.
        auto store = SqliteStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->File(), file);
        store->SetInt("frameRateCapped", 1);
        store->Flush();
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    storetest::RawConnection raw(file);
    // WAL mode is recorded in the database file itself, so a second connection that sets nothing
    // still reports it.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'frameRateCapped'"), "1");
    EXPECT_FALSE(log.Contains(Log::Level::Error, "[Store]"));
}

TEST_F(SqliteStoreTest, ClosingWritesWhatIsStillPending) {
    {
        auto store = SqliteStore::Open(File());
        store->SetString("new_settingsData", "{\"language\":\"german\"}");
        // Nothing is flushed here, so the value can only reach the file when the store is
        // destroyed at the end of the block.
        EXPECT_TRUE(store->HasPendingChanges());
    }
    auto reopened = SqliteStore::Open(File());
    EXPECT_EQ(reopened->GetString("new_settingsData"), "{\"language\":\"german\"}");
}

TEST_F(SqliteStoreTest, FlushedValueSurvivesKillingTheProcess) {
    const std::string json = PlayerJson();
    // The kill has to hit a separate process, so a child does the writing and the parent checks
    // the file. The child leaves through _exit, which skips exit handlers and does not print
    // output buffered before the fork a second time.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = SqliteStore::Open(File());
        if (!store->IsPersistent()) _exit(2);
        store->SetString("new_playerData", json);
        store->SetInt("storyLevel", 7);
        store->Flush();
        if (store->HasPendingChanges()) _exit(3);
        store->SetInt("notFlushed", 1);
        raise(SIGKILL); // no destructor, no close, no checkpoint
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit means a step in the child went wrong: code 2 for no persistent file, 3 for
    // changes left after the flush, 4 for outliving the signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with code " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = SqliteStore::Open(File());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetString("new_playerData"), json);
    EXPECT_EQ(store->GetInt("storyLevel"), 7);
    EXPECT_FALSE(store->HasKey("notFlushed")) << "only flushed changes are promised to survive";
    EXPECT_FALSE(log.Contains(Log::Level::Error, "[Store]"));
}

TEST_F(SqliteStoreTest, NanSurvivesReopen) {
    {
        auto store = SqliteStore::Open(File());
        // SQLite turns a NaN bound as a real number into NULL, so NaN cannot make the trip like
        // other floats.
        store->SetFloat("ambientTime", std::nanf(""));
        store->SetFloat("inf", HUGE_VALF);
    }
    auto store = SqliteStore::Open(File());
    // NaN is not equal to itself, hence isnan. The default of 1.0 makes a lost value fail the
    // check instead of passing unnoticed.
    EXPECT_TRUE(std::isnan(store->GetFloat("ambientTime", 1.0f)));
    EXPECT_EQ(store->GetFloat("inf"), HUGE_VALF);
}

// One way to end up with a bad file. The function gets a path in an existing folder where no file
// is present yet; the name labels failures and also serves as the folder name.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

// Writes 300 values of 100 bytes, about 30,000 bytes in all, so the table spreads over several
// pages and damage behind the first page hits real data. The store closes on return, which leaves
// the file free to be damaged.
void FillStore(const fs::path& file) {
    auto store = SqliteStore::Open(file);
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"garbage bytes",
         [](const fs::path& file) {
             std::string bytes;
             // The bytes start 7, 138, 13 and so on, which is not the header text that every
             // SQLite file begins with.
             for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
             WriteBytes(file, bytes);
         }},
        {"text file", [](const fs::path& file) { WriteBytes(file, "coins=1200\nstoryLevel=7\n"); }},
        {"table of another layout",
         [](const fs::path& file) {
             // This is a sound database whose prefs table lacks the expected columns, so a check
             // of the file's structure alone would accept it.
             storetest::ExecSql(file, "CREATE TABLE prefs (id INTEGER PRIMARY KEY, data TEXT);"
                                      "INSERT INTO prefs VALUES (1, 'x');");
         }},
        {"overwritten table page",
         [](const fs::path& file) {
             FillStore(file);
             // With 4096-byte pages this wipes the second page and leaves the first, so the header
             // and the schema still look right.
             storetest::PatchBytes(file, 4096, std::string(4096, '\xa5'));
         }},
        {"truncated file",
         [](const fs::path& file) {
             FillStore(file);
             // Leaves 12,388 bytes: three whole pages and a piece of a fourth, while the header
             // still describes the longer file.
             fs::resize_file(file, 3 * 4096 + 100);
         }},
    };
    return cases;
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndReplacedByAFreshStore) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so the count of moved files below covers this case alone.
        const fs::path file = dir / c.name / "store.db";
        fs::create_directories(file.parent_path());
        c.damage(file);
        // The bytes have to be read before opening, because opening moves the file away.
        const std::string original = ReadBytes(file);
        // Errors logged for an earlier case would otherwise satisfy the log checks of this one.
        log.Clear();

        auto store = SqliteStore::Open(file);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->Keys().empty());

        const std::vector<fs::path> moved = MovedAside(file);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), original) << "the damaged file is kept byte for byte";
        EXPECT_TRUE(log.Contains(Log::Level::Error, "[Store] " + file.string()));
        EXPECT_TRUE(log.Contains(Log::Level::Error, moved[0].string()));

        store->SetInt("coins", 5);
        // The store closes first, so the next open has to read the value from the file.
        store.reset();
        EXPECT_EQ(SqliteStore::Open(file)->GetInt("coins"), 5) << "the fresh store works";
    }
}

TEST_F(SqliteStoreTest, MovedAsideNameIsNeverReused) {
    WriteBytes(File(), "first broken file");
    SqliteStore::Open(File()).reset();
    std::error_code ec;
    // Removes the fresh store that the first open left, so the second broken file sits at the same
    // path and is moved from the same name. The error code keeps a failed removal from throwing.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(File().string() + suffix, ec);
    WriteBytes(File(), "second broken file");
    SqliteStore::Open(File()).reset();

    const std::vector<fs::path> moved = MovedAside(File());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    // The order of the moved names need not match the order of the moves, so the contents are
    // compared sorted.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

TEST_F(SqliteStoreTest, CompanionFilesMoveWithTheDamagedFile) {
    WriteBytes(File(), std::string(4096, 'x'));
    // A log left at the old path would sit beside the fresh database under the name SQLite expects
    // for that database's own log, so it has to leave together with the damaged file.
    WriteBytes(File().string() + "-wal", "stale log");
    WriteBytes(File().string() + "-shm", "stale index");

    auto store = SqliteStore::Open(File());
    ASSERT_TRUE(store->IsPersistent());
    const std::vector<fs::path> moved = MovedAside(File());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), "stale log");
    // The shared-memory index is rebuilt from the log by SQLite; only its place matters.
    EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));

    store->SetString("resetString", "v1124234");
    store.reset();
    EXPECT_EQ(SqliteStore::Open(File())->GetString("resetString"), "v1124234");
}

TEST_F(SqliteStoreTest, UnopenableLocationKeepsTryingToSave) {
    // A plain file stands where the folder should be. This blocks the folder even for root, which
    // permission bits would not.
    WriteBytes(dir / "blocker", "a file where a folder should be");
    const fs::path file = dir / "blocker" / "store.db";

    auto store = SqliteStore::Open(file);
    double now = 0.0;
    // The store measures its retry delay with this clock. The lambda reads the variable by
    // reference, so assigning to it moves time without sleeping.
    store->SetClockForTesting([&now] { return now; });
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(Log::Level::Error, "[Store]"));
    EXPECT_TRUE(log.Contains(Log::Level::Error, file.string()));
    EXPECT_NE(store->SaveProblem().find("cannot create the folder"), std::string::npos);

    store->SetInt("coins", 3);
    store->Flush();
    EXPECT_TRUE(store->HasPendingChanges()) << "kept for a later attempt";
    EXPECT_EQ(store->GetInt("coins"), 3);
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where a folder should be");

    // The way clears; the next attempt after the delay writes everything.
    fs::remove(dir / "blocker");
    // The path is free now but the clock still stands at 0, so only the delay can hold this flush
    // back.
    store->Flush();
    EXPECT_FALSE(store->IsPersistent()) << "no attempt before the delay has passed";
    now = 2.0;
    store->Flush();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->SaveProblem(), "");
    store.reset();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("coins"), 3);
}

TEST_F(SqliteStoreTest, ASaveThatAppearsLaterIsNeverOverwritten) {
    // No folder at the start (a drive not mounted yet): the session starts empty.
    WriteBytes(dir / "blocker", "not a folder yet");
    const fs::path file = dir / "blocker" / "store.db";
    auto store = SqliteStore::Open(file);
    double now = 0.0;
    store->SetClockForTesting([&now] { return now; });
    // Clearing everything is the most harmful change that could be pending: written to the real
    // save, it would wipe it. The 5000 coins read at the end show that neither this nor the set
    // below was applied.
    store->DeleteAll();
    store->SetString("resetString", "v1124234");
    store->Flush();

    // Then the folder arrives with the player's real save in it.
    fs::remove(dir / "blocker");
    {
        auto real = SqliteStore::Open(file);
        real->SetInt("coins", 5000);
    }
    now = 2.0;
    store->Flush();
    EXPECT_FALSE(store->IsPersistent());
    // Nothing counts as pending although the store has no file, so these changes are no longer
    // waiting for a later write.
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(log.Contains(Log::Level::Error, "appeared while the game was running"));
    store.reset();
    EXPECT_EQ(SqliteStore::Open(file)->GetInt("coins"), 5000);
}

TEST_F(SqliteStoreTest, FileLockedByAnotherProgramIsLeftAlone) {
    {
        auto store = SqliteStore::Open(File());
        store->SetInt("coins", 900);
    }
    {
        storetest::RawConnection other(File());
        // In exclusive locking mode a connection keeps its lock after COMMIT until it closes. The
        // UPDATE changes no value; it is there to make the transaction a real write that takes the
        // lock.
        other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value; COMMIT;");
        auto store = SqliteStore::Open(File());
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains(Log::Level::Error, "[Store] cannot open " + File().string()));
        EXPECT_TRUE(MovedAside(File()).empty()) << "a healthy file must not be moved aside";
    }
    // The other connection closed with the block above, so the same file opens normally and still
    // has its value.
    auto store = SqliteStore::Open(File());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins"), 900);
}

TEST_F(SqliteStoreTest, FailedFlushKeepsChangesAndRetries) {
    auto store = SqliteStore::Open(File());
    double now = 0.0;
    store->SetClockForTesting([&now] { return now; });
    store->SetInt("old", 1);
    store->Flush();

    {
        storetest::RawConnection other(File());
        other.Exec("BEGIN IMMEDIATE"); // holds the write lock
        // The file already holds the key "old", so the pending clear has to survive every failed
        // attempt along with the new value. The reopened store at the end checks both.
        store->DeleteAll();
        store->SetString("new_missionData", "{\"beltExamReady\":true}");
        for (int attempt = 1; attempt <= 4; ++attempt) {
            store->Flush();
            EXPECT_TRUE(store->HasPendingChanges()) << "attempt " << attempt;
            EXPECT_NE(store->SaveProblem(), "");
            // Flushes within the retry delay make no attempt (and log nothing).
            for (int frame = 0; frame < 10; ++frame) store->Flush();
            // Jumps well past the retry delay, so every round makes one real attempt, at 0, 100,
            // 200 and 300. The flush after the loop runs at 400 and is not held back either.
            now += 100.0;
        }
        // Counts messages rather than attempts: the third attempt adds none. The ten extra flushes
        // of each round would push the number up if they tried to write.
        int errors = 0;
        for (const auto& entry : log.Entries())
            if (entry.level == Log::Level::Error && entry.message.starts_with("[Store] could not write")) ++errors;
        EXPECT_EQ(errors, 3) << "logged at the 1st, 2nd and 4th attempt";
        EXPECT_EQ(store->GetString("new_missionData"), "{\"beltExamReady\":true}");
        other.Exec("ROLLBACK");
    }

    store->Flush();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(log.Contains(Log::Level::Info, "after 4 failed attempts"));
    store.reset();

    auto reopened = SqliteStore::Open(File());
    EXPECT_FALSE(reopened->HasKey("old"));
    EXPECT_EQ(reopened->GetString("new_missionData"), "{\"beltExamReady\":true}");
}

TEST_F(SqliteStoreTest, FullDiskIsRetriedWithGrowingDelays) {
    auto store = SqliteStore::Open(File());
    double now = 0.0;
    store->SetClockForTesting([&now] { return now; });
    store->SetInt("coins", 1);
    store->Flush();
    ASSERT_FALSE(store->HasPendingChanges());

    // A file that may not grow any further, as on a full disk.
    store->LimitFileForTesting(1);
    // This value needs about sixteen pages of 4096 bytes, so it cannot fit. The small change after
    // it waits in the same flush and has to be written later together with the large one.
    store->SetString("big", std::string(64 * 1024, 'x'));
    store->SetInt("coins", 2);
    store->Flush();
    ASSERT_TRUE(store->HasPendingChanges());
    EXPECT_NE(store->SaveProblem().find("full"), std::string::npos) << store->SaveProblem();

    // The first and second failures are both logged, so up to that point the number of messages
    // equals the number of attempts.
    const auto errors = [this] {
        int count = 0;
        for (const auto& entry : log.Entries())
            if (entry.level == Log::Level::Error && entry.message.starts_with("[Store] could not write")) ++count;
        return count;
    };
    // The first failure was at 0, so the next attempt is due at 1.0: 0.9 is too early and 1.1 is
    // late enough.
    now = 0.9;
    store->Flush();
    EXPECT_EQ(errors(), 1) << "the first retry waits 1 s";
    now = 1.1;
    store->Flush();
    EXPECT_EQ(errors(), 2) << "second attempt";

    // The limit is lifted before the next check, so changes still pending at 3.0 are due to the
    // delay and not to the disk. The second failure at 1.1 plus 2 s gives 3.1, so 3.0 makes no
    // attempt and 3.2 writes.
    store->LimitFileForTesting(0); // space again
    now = 3.0;
    store->Flush();
    EXPECT_TRUE(store->HasPendingChanges()) << "the second retry waits 2 s";
    now = 3.2;
    store->Flush();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_TRUE(log.Contains(Log::Level::Info, "after 2 failed attempts"));
    store.reset();
    auto reopened = SqliteStore::Open(File());
    EXPECT_EQ(reopened->GetInt("coins"), 2);
    EXPECT_EQ(reopened->GetString("big").size(), 64u * 1024u);
}

TEST_F(SqliteStoreTest, DamageFoundWhileWritingMovesTheFileAsideAndKeepsEverything) {
    auto store = SqliteStore::Open(File());
    for (int i = 0; i < 40; ++i) store->SetInt("key" + std::to_string(i), i);
    store->SetString("new_playerData", PlayerJson());
    store->Flush();
    ASSERT_TRUE(store->IsPersistent());

    // After the check at open the table's pages break on disk: everything folded into the
    // file, then the first byte (the page kind) of its table and key index pages overwritten.
    {
        storetest::RawConnection other(File());
        // Readers prefer a page in the log over the same page in the file, so the log has to be
        // emptied or the patches below would stay hidden behind good copies.
        other.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // SQLite counts pages from 1, so these offsets are the starts of pages 2 and 3. The byte 0xff
    // is not a valid page kind.
    storetest::PatchBytes(File(), 1 * 4096, "\xff");
    storetest::PatchBytes(File(), 2 * 4096, "\xff");
    // Another writer makes the store's connection drop the pages it holds in memory.
    storetest::ExecSql(File(), "CREATE TABLE other (x)");

    // Only this key is pending, but the replacement file must also hold everything that was
    // flushed before the damage.
    store->SetInt("coins", 77);
    store->Flush();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->SaveProblem(), "");
    const std::vector<fs::path> moved = MovedAside(File());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(log.Contains(Log::Level::Error, "broke while the game was running"));
    EXPECT_TRUE(log.Contains(Log::Level::Error, moved[0].string()));

    store.reset();
    auto fresh = SqliteStore::Open(File());
    EXPECT_EQ(fresh->GetInt("coins"), 77);
    EXPECT_EQ(fresh->GetInt("key39"), 39);
    EXPECT_EQ(fresh->GetString("new_playerData"), PlayerJson());
    // Forty numbered keys, new_playerData and coins make 42.
    EXPECT_EQ(fresh->Keys().size(), 42u);
}

// Makes a folder unwritable even for root (the immutable flag); false where the file system
// or the user cannot do that.
bool MakeUnwritable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    // The current flags are read first and only the immutable bit is changed, so other attributes
    // of the folder stay as they are.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

TEST_F(SqliteStoreTest, ReadOnlyFolderLoadsTheSaveAndKeepsTryingToWrite) {
    const fs::path folder = dir / "data";
    const fs::path file = folder / "store.db";
    {
        // The save is written and closed while the folder is still writable. Once the flag is set
        // the folder takes no new files, so SQLite cannot create the -wal and -shm companions,
        // although the database itself stays readable.
        auto store = SqliteStore::Open(file);
        store->SetString("new_playerData", PlayerJson());
        store->SetInt("isdagger2Owned", 1);
    }
    if (!MakeUnwritable(folder, true)) GTEST_SKIP() << "cannot make a folder unwritable here";
    // Clears the flag on every way out, including a failed assertion, because the temporary folder
    // could not be deleted otherwise. It is declared before the store and so runs after the store
    // has closed.
    struct Undo {
        fs::path folder;
        ~Undo() { MakeUnwritable(folder, false); }
    } undo{folder};

    auto store = SqliteStore::Open(file);
    double now = 0.0;
    store->SetClockForTesting([&now] { return now; });
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetString("new_playerData"), PlayerJson()) << "what can be read is loaded";
    EXPECT_EQ(store->GetInt("isdagger2Owned"), 1);
    EXPECT_NE(store->SaveProblem(), "");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "keeps trying to save"));

    store->SetInt("coins", 12);
    store->Flush();
    EXPECT_TRUE(store->HasPendingChanges());

    MakeUnwritable(folder, false);
    now = 2.0;
    store->Flush();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    auto reopened = SqliteStore::Open(file);
    EXPECT_EQ(reopened->GetInt("coins"), 12);
    EXPECT_EQ(reopened->GetString("new_playerData"), PlayerJson()) << "the rest of the save is untouched";
}

TEST_F(SqliteStoreTest, UnusableRowsAreSkippedAndLeftForLater) {
    // Opening and closing once creates the prefs table that the raw INSERT below needs.
    SqliteStore::Open(File()).reset();
    struct RowCase {
        const char* sql;
        const char* key;
    };
    // Each row breaks one rule: a kind outside the known ones, a value whose type does not fit its
    // kind, or a number out of range. The large one is 2 to the power of 40, far above the int
    // maximum of 2147483647.
    const std::vector<RowCase> bad = {
        {"('unknownKind', 9, 1)", "unknownKind"},
        {"('intAsText', 1, 'abc')", "intAsText"},
        {"('intTooBig', 1, 1099511627776)", "intTooBig"},
        {"('floatAsText', 2, 'abc')", "floatAsText"},
        {"('stringAsNumber', 3, 12)", "stringAsNumber"},
        {"('kindAsText', 'int', 1)", "kindAsText"},
    };
    // The second good row has a whole number under the float kind; it is accepted and reads as
    // 3.0.
    std::string sql = "INSERT INTO prefs (key, kind, value) VALUES ('good', 1, 5), ('floatAsInt', 2, 3)";
    for (const RowCase& row : bad) sql += std::string(", ") + row.sql;
    storetest::ExecSql(File(), sql);

    auto store = SqliteStore::Open(File());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(MovedAside(File()).empty());
    EXPECT_EQ(store->GetInt("good"), 5);
    EXPECT_EQ(store->GetFloat("floatAsInt"), 3.0f);
    // The list is sorted and has only the two usable rows, so skipped rows are not visible as
    // keys.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"floatAsInt", "good"}));
    for (const RowCase& row : bad) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(log.Contains(Log::Level::Warning, std::string("\"") + row.key + "\""));
    }

    // Skipped keys are not listed, yet setting or deleting one must still change its row in the
    // file. The key intTooBig is not touched, so its row has to survive the save.
    store->SetInt("unknownKind", 2);
    store->DeleteKey("intAsText");
    store.reset();
    storetest::RawConnection raw(File());
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'unknownKind'"), "2");
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs WHERE key = 'intAsText'"), "0");
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'intTooBig'"), "1099511627776") << "kept untouched";
}

} // namespace
