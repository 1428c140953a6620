#pragma once
// Promotes the maker's other game, "tidewalker": a one-time pop-up at the start screen, and the
// promotion button of the game-over gift panel (the advert manager decides when that button
// shows the sibling game and calls in here). Finds out whether the sibling game is installed,
// opens its store page with campaign tags, counts launches and reads its switches from remote
// configuration. Its state is application-wide; one component exists to run the start-up
// routine and own the pop-up. The calls that read settings, the store or the platform take the
// engine of the caller's scene.
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Engine;
class KeyValueStore;
class Scene;
class SceneObject;
struct Sprite;
} // namespace engine

namespace Korvan {

class TidewalkerPromo : public engine::Component {
public:
    static constexpr const char* Game = "tidewalker";
    static constexpr const char* AndroidPackage = "com.brightforge.tidewalker";
    static constexpr const char* GooglePlayPackage = "com.android.vending";
    static constexpr const char* SettingsKey = "TidewalkerPromoSettings";
    static constexpr const char* UtmSource = "rrns1";
    static constexpr const char* LaunchesKey = "tidewalkerPromoLaunches";
    static constexpr const char* TappedKey = "tidewalkerPromoTapped";
    static constexpr const char* PopupShownKey = "tidewalkerPromoPopupShown";
    static constexpr const char* InstalledSentKey = "tidewalkerPromoInstalledSent";
    static constexpr float RemoteConfigWaitSeconds = 3.0f;
    static constexpr float StartScreenWaitSeconds = 20.0f;
    static constexpr float PopupDelaySeconds = 1.5f;
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float InstalledCacheSeconds = 5.0f;
    static constexpr engine::Color BarColor{1.0f, 0.58f, 0.257f, 1.0f};
    static constexpr engine::Color DimColor{0.0f, 0.0f, 0.0f, 0.92f};
    static constexpr engine::Color GreyText{0.875f, 0.875f, 0.875f, 1.0f};

    // Remote settings, read from "TidewalkerPromoSettings".
    struct Settings {
        bool enabled = true;
        std::string iosAppId;    // kept for the other platform; nothing here reads it
        int popupFromLaunch = 3; // the pop-up may appear from this launch on; 0 or less: never
    };

    // Application-wide state, written only here: one application start, however many scenes.
    static inline bool started = false;
    static inline bool installed = false;
    static inline double installedCheckedAt = -std::numeric_limits<double>::infinity();

    // Once at application start, before the first scene.
    static void CountLaunch(engine::KeyValueStore& store);
    // Scene start: the first call creates the "TidewalkerPromo" object.
    static void Begin(engine::Scene& scene);
    // A fresh application start, for tests that play several launches in one process.
    static void ResetForNewLaunch();

    static Settings ReadSettings(engine::Engine& engine);
    static bool Running(engine::Engine& engine);
    static bool Available(engine::Engine& engine) { return Running(engine) && !IsInstalled(engine); }
    static bool Tapped(engine::Engine& engine);
    static std::shared_ptr<const engine::Sprite> Icon();
    static bool IsInstalled(engine::Engine& engine);
    static void Open(engine::Engine& engine, const std::string& placement);
    static bool OpenInGooglePlay(engine::Engine& engine, const std::string& url);
    // RFC 3986 percent-encoding of data: everything but A-Z a-z 0-9 - . _ ~ is escaped.
    static std::string PercentEncode(std::string_view text);
    // The pop-up's conditions (algorithm E), and the start screen of algorithm B.
    static bool PopupDue(engine::Engine& engine);
    static bool AtStartScreen();

    // Instance state.
    engine::SceneObject* popup = nullptr;
    bool storeOpened = false;
    bool PopupShown() const { return popup != nullptr; }
    // The pop-up's actions, as its buttons call them.
    void Get();
    void Close();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PopupRoutine();
    void ShowPopup();
    void ClosePopup();

    double popupShownAt = 0.0;
};

} // namespace Korvan
