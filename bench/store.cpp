// Cost of the store's end-of-frame flush: one changed record, and the no-change case.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Times flushes of a SQLite-backed store, once with a changed record before each flush and once
// with nothing new to write. Each benchmark makes its own temporary directory and opens a store
// inside it. The directory object must be declared before the store: locals are destroyed in
// reverse, so the store goes first and its files are deleted afterwards.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rr-store-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable buffer, and creates
        // the directory.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same directory a second time, perhaps while the other owner still
    // uses it.
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    std::filesystem::path path;
};

// A player record of about 2 KB, shaped like the one the game saves.
std::string PlayerRecord(int coins) {
    std::string json = "{\"ambientTime\":0.7,\"lastTipIndex\":3,\"allItemsBought\":false,\"coinDoublerBought\":false,"
                       "\"currentWeaponString\":\"dagger2\",\"currentHatString\":\"viking\",\"stats\":[";
    for (int i = 0; i < 13; ++i) json += (i ? "," : "") + std::to_string(i * 1234567);
    json += "],\"gameoverCount\":812,\"coins\":" + std::to_string(coins) +
            ",\"freeGiftCount\":14,\"gotItemCount\":3,\"interstitialShowCount\":790,"
            "\"lastGiftTimeString\":\"24-11-2024 21:04:53\",\"firstStart\":false,\"tutorialIndex\":6,"
            "\"storyLevel\":12,\"nightSentinelData\":[null,null,null,null,null],"
            "\"rrns2CrossPromClicked\":false,\"rr3CrossPromClicked\":false,\"history\":[";
    // Pads with history entries until the text reaches 2000 bytes; the size is tested before each
    // append, so the result ends slightly above that.
    for (int i = 0; json.size() < 2000; ++i) json += (i ? "," : "") + std::string("{\"run\":") + std::to_string(i) + "}";
    return json + "]}";
}

void BM_SetRecordAndFlush(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    BenchDir dir;
    auto store = engine::SqliteStore::Open(dir.path / "store.db");
    if (!store->IsPersistent()) {
        state.SkipWithError("store did not open a file");
        return;
    }
    // Built before the loop to keep string building untimed. Both coin counts have four digits, so
    // the records are equally long and one size serves for both.
    const std::string records[2] = {PlayerRecord(1200), PlayerRecord(1201)};
    int i = 0;
    for (auto _ : state) {
        // The index flips 1, 0, 1, 0, so each write differs from the one before it.
        store->SetString("new_playerData", records[i ^= 1]);
        store->Flush();
    }
    state.counters["recordBytes"] = static_cast<double>(records[0].size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records[0].size()));
}
BENCHMARK(BM_SetRecordAndFlush)->Unit(benchmark::kMicrosecond);

void BM_FlushNothingPending(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    BenchDir dir;
    auto store = engine::SqliteStore::Open(dir.path / "store.db");
    store->SetString("new_playerData", PlayerRecord(1200));
    // Writes the record out before timing starts, leaving the loop's flushes with no new change.
    store->Flush();
    for (auto _ : state) {
        store->Flush();
        benchmark::DoNotOptimize(store->HasPendingChanges());
    }
}
BENCHMARK(BM_FlushNothingPending)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
