// A language table, and every line of it formatted the way texts are shown.
#include "FuzzSupport.h"
#include "engine/core/TextFormat.h"
#include "game/localization/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    std::vector<std::string> problems;
    const Korvan::LanguageTable table = Korvan::LanguageTable::Parse(rrfuzz::Text(data, size), &problems);
    for (const std::string& key : table.Keys()) {
        const std::string* line = table.Find(key);
        if (!line) __builtin_trap();
        const std::string text = engine::TextFormat::Format(*line, 12345, "name", 1.5f);
        if (text.size() > engine::TextFormat::MaxFormattedBytes) __builtin_trap();
    }
    return 0;
}
