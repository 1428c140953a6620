// Start-up cost of the items and texts: the catalogue with every weapon and hat picture
// rasterised, and two language tables (English and the chosen one), from cold caches as at the
// first scene start. Target: under 20 ms together.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemoryStore.h"
#include "game/items/ItemCatalogue.h"
#include "game/localization/LanguageTable.h"

namespace {

// Measures what loading the items and texts costs, first together and then in parts. Each
// benchmark calls Setup once and empties both caches at the start of every iteration, so no
// iteration profits from the one before. The parts are the catalogue without pictures, the
// pictures alone, their files alone and the language tables. ItemPicturePaths gives both picture
// benchmarks the same list before their timing starts.
void ColdCaches() {
    engine::Resources::ClearCache();
    engine::VectorPicture::ClearCache();
}

Korvan::ItemCatalogue::Services Services(engine::KeyValueStore& store, bool pictures) {
    Korvan::ItemCatalogue::Services services;
    // Only the address is passed on, so the caller's store has to outlive the catalogue's use of
    // it.
    services.store = &store;
    // Without pictures the callback keeps its default value, which is how the other benchmarks
    // leave rasterising out.
    if (pictures) services.loadPicture = [](const std::string& path) { return engine::VectorPicture::Load(path); };
    return services;
}

std::size_t LoadTable(const char* language) {
    const auto text = engine::Resources::LoadText(std::string("Languages/") + language);
    // A table that cannot be read counts as 0 keys, so it shows up as a lower "keys" counter and
    // not as an error.
    return text ? Korvan::LanguageTable::Parse(*text).Size() : 0;
}

void Setup() {
    engine::Log::SetConsoleEnabled(false);
    engine::Resources::ConfigureSearchRoots("");
}

// Everything the first scene start pays for.
void BM_StartupItemsAndTwoTables(benchmark::State& state) {
    Setup();
    engine::MemoryStore store;
    std::size_t pictures = 0, keys = 0;
    for (auto _ : state) {
        // Clearing happens inside the timed loop, so its own cost is part of the figure.
        ColdCaches();
        keys = LoadTable("english") + LoadTable("german");
        // A fresh catalogue per iteration means that building and destroying it are timed too.
        Korvan::ItemCatalogue catalogue;
        std::string error;
        if (!catalogue.LoadResource(Services(store, true), error)) {
            // The return is needed as well: after SkipWithError the loop must be left, and the
            // counters below would describe a failed load.
            state.SkipWithError(error.c_str());
            return;
        }
        pictures = catalogue.weaponsById.Count() + catalogue.hatsById.Count();
        benchmark::DoNotOptimize(catalogue.itemCount);
    }
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_StartupItemsAndTwoTables)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The parts, to see where the time goes.
void BM_CatalogueWithoutPictures(benchmark::State& state) {
    Setup();
    engine::MemoryStore store;
    for (auto _ : state) {
        ColdCaches();
        Korvan::ItemCatalogue catalogue;
        std::string error;
        benchmark::DoNotOptimize(catalogue.LoadResource(Services(store, false), error));
    }
}
BENCHMARK(BM_CatalogueWithoutPictures)->Unit(benchmark::kMillisecond);

// Game paths of every weapon and hat picture of the catalogue.
std::vector<std::string> ItemPicturePaths() {
    engine::MemoryStore store;
    Korvan::ItemCatalogue names;
    std::string error;
    // Only the ids are needed here, so the catalogue is loaded without rasterising anything.
    names.LoadResource(Services(store, false), error);
    std::vector<std::string> paths;
    for (const auto* weapon : names.weaponsById.InOrder()) paths.push_back(Korvan::ItemCatalogue::WeaponPicturePrefix + weapon->id);
    for (const auto* hat : names.hatsById.InOrder()) paths.push_back(Korvan::ItemCatalogue::HatPicturePrefix + hat->id);
    return paths;
}

void BM_ItemPictures(benchmark::State& state) {
    Setup();
    const std::vector<std::string> paths = ItemPicturePaths();
    for (auto _ : state) {
        ColdCaches();
        for (const auto& path : paths) benchmark::DoNotOptimize(engine::VectorPicture::Load(path));
    }
    state.counters["pictures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_ItemPictures)->Unit(benchmark::kMillisecond);

// Reading the picture files alone (no parsing, no drawing).
void BM_ItemPictureFiles(benchmark::State& state) {
    Setup();
    const std::vector<std::string> paths = ItemPicturePaths();
    for (auto _ : state) {
        ColdCaches();
        // Walks the same paths as BM_ItemPictures, so the difference between the two results is
        // roughly the cost of parsing and drawing.
        for (const auto& path : paths) benchmark::DoNotOptimize(engine::Resources::LoadText(path));
    }
}
BENCHMARK(BM_ItemPictureFiles)->Unit(benchmark::kMillisecond);

void BM_TwoLanguageTables(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        ColdCaches();
        // Pairs English with Japanese, while the start-up benchmark pairs it with German, so the
        // two table costs are not for the same texts.
        benchmark::DoNotOptimize(LoadTable("english") + LoadTable("japanese"));
    }
}
BENCHMARK(BM_TwoLanguageTables)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
