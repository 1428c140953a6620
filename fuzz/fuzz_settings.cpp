// The settings file, then every setting read typed as the game reads them.
#include "FuzzSupport.h"
#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rrfuzz::Quiet();
    engine::Settings settings;
    settings.LoadText(rrfuzz::Text(data, size), "fuzz");
    for (const std::string& key : settings.Keys()) {
        (void)settings.GetInt(key);
        (void)settings.GetFloat(key);
        (void)settings.GetBool(key);
    }
    return 0;
}
