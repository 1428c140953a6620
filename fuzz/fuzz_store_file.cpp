// The store file (SQLite) as found on disk at start: open it, read every key, write one.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/store/SqliteStore.h"

// Writes the input to a database file in a folder named after the process id, so parallel
// processes stay apart, then opens and uses it as a store.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rr-fuzz-store-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "store.db";
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before Open reads them.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = engine::SqliteStore::Open(file);
        for (const std::string& key : store->Keys()) {
            (void)store->GetString(key);
            (void)store->GetInt(key);
            (void)store->GetFloat(key);
        }
        store->SetInt("fuzz", 1);
        store->Flush();
    }
    // The inner scope has already destroyed the store.
    std::filesystem::remove_all(folder);
    return 0;
}
