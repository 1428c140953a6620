// The item catalogue (ItemConfig.json), through the same load the game runs.
#include "FuzzSupport.h"
#include "game/items/ItemCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    Korvan::ItemCatalogue catalogue;
    std::string error;
    catalogue.Load(rrfuzz::Text(data, size), {}, error);
    return 0;
}
