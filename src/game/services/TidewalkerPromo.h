#pragma once
// Promotion of the sibling game, and the store opener every store link of the game goes through.
// This form holds the store links; the start-screen pop-up, the installation check and the
// remote switches come with the cross-promotion work (until then the sibling game is not
// promoted: Running() is false).
#include <memory>
#include <string>
#include <string_view>

namespace engine {
struct Sprite;
}

namespace Korvan {

class TidewalkerPromo {
public:
    static constexpr const char* Game = "tidewalker";
    static constexpr const char* AndroidPackage = "com.brightforge.tidewalker";
    static constexpr const char* UtmSource = "rrns1";
    static constexpr const char* TappedKey = "tidewalkerPromoTapped";

    static void Begin() {}
    static bool Running() { return false; }
    static bool IsInstalled() { return false; }
    static std::shared_ptr<const engine::Sprite> Icon() { return nullptr; }
    static bool Tapped();

    // Opens the sibling game's store page with the campaign tags of the placement.
    static void Open(const std::string& placement);
    // The one way a store link leaves the game (recorded; in a window opened once the player
    // agrees). False for a link the opener refuses.
    static bool OpenInGooglePlay(const std::string& url);

    // RFC 3986 percent-encoding of data: everything but A-Z a-z 0-9 - . _ ~ is escaped.
    static std::string PercentEncode(std::string_view text);
};

} // namespace Korvan
