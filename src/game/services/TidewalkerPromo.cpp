#include "game/services/TidewalkerPromo.h"

#include "engine/core/Log.h"
#include "engine/platform/StoreOpener.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/AnalyticsManager.h"

namespace Korvan {

std::string TidewalkerPromo::PercentEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

bool TidewalkerPromo::Tapped() {
    return engine::Engine::HasCurrent() && engine::Engine::Current().Store().GetInt(TappedKey, 0) == 1;
}

void TidewalkerPromo::Open(const std::string& placement) {
    if (AnalyticsManager::instance) AnalyticsManager::instance->PromoTapped(Game, placement);
    if (engine::Engine::HasCurrent()) {
        engine::KeyValueStore& store = engine::Engine::Current().Store();
        store.SetInt(TappedKey, 1);
        store.Flush();
    }
    OpenInGooglePlay(std::string("market://details?id=") + AndroidPackage + "&referrer=" +
                     PercentEncode(std::string("utm_source=") + UtmSource + "&utm_medium=cross_promo&utm_campaign=" + placement));
}

bool TidewalkerPromo::OpenInGooglePlay(const std::string& url) {
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Warning("[TidewalkerPromo] no platform to open " + url);
        return false;
    }
    return engine::Engine::Current().StoreLinks().Open(url);
}

} // namespace Korvan
