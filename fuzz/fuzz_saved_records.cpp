// The three saved records as the store hands them to SaveLoadManager: any text.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/data/JsonParse.h"
#include "game/persistence/SaveRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    std::string error;
    const auto json = engine::ParseJson(rrfuzz::Text(data, size), error);
    if (!json) return 0;
    // What is read must write back and read again the same way.
    const auto player = json->get<Korvan::PlayerSaveData>();
    const auto again = nlohmann::json(player).get<Korvan::PlayerSaveData>();
    if (again.coins != player.coins || again.stats != player.stats) __builtin_trap();
    (void)nlohmann::json(json->get<Korvan::MissionData>()).dump();
    (void)nlohmann::json(json->get<Korvan::SettingsData>()).dump();
    return 0;
}
