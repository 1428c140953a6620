#pragma once
// The desktop's advert service: a local stand-in for a mobile advertising SDK, with its own
// adverts (no network, no third party). It speaks the shape such an SDK has: an advertising user
// id, privacy and age settings, initialisation with success or failure, and two formats,
// interstitial and rewarded, each with Load, IsLoaded, Show and the events loaded, load failed,
// opened, open failed and closed; rewarded adverts also fire earned.
//
// Events are never fired from inside a call: they are queued and delivered by Tick (once per
// frame, after the routines), as an SDK delivers its callbacks on the main thread later.
//
// Showing builds a full-screen overlay of our own art in the current scene ("Your advert here",
// a countdown, then a close button; a rewarded advert can be left early, without its reward).
// Who ends the advert:
//   - the player, in a window (the overlay's buttons);
//   - an automatic viewer otherwise (headless runs and tests), after AdvertSeconds.
// Every advert's end, callbacks or not, is followed by "the application regained focus", as the
// game sees it on a phone when the advert's own screen goes away.
//
// Settings (read once, when the engine starts):
//   advertFillRate     share of loads that bring an advert, 0 to 1 (1)
//   advertLoadSeconds  real seconds a load takes (1.5 in a window, 0 headless unless set)
//   advertSeconds      countdown of an advert before it can be closed (5 in a window, 0 headless
//                      unless set)
//   advertFail         steps that fail, comma separated: "init", "load", "open" (none)
//   advertEnding       how an advert ends: "watch" (to the end), "skip" (closed early),
//                      "missed" (ends without any callback); the player decides in a window
//                      between the first two, "missed" holds in a window too ("watch")
//   advertNetwork      the name the service reports itself under ("local")
//   advertAgeDialog    ask the player's age once per installation before initialising, in the
//                      configured age dialog's colours (on in a window, off headless)
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/math/Color.h"

namespace engine {

class Scene;
class Settings;
class AdvertOverlay;
class AdvertAgeDialog;
class KeyValueStore;

enum class AdvertFormat { interstitial = 0, rewarded = 1 };
const char* ToString(AdvertFormat format);

// What the game tells the service about privacy, and the look of its age dialog.
struct AdvertPrivacy {
    struct AgeDialog {
        Color titleBackground = Color::White();
        Color titleText = Color::Black();
        Color contentBackground = Color::White();
        Color contentText = Color::Black();
        Color buttonBackground = Color::White();
        Color buttonText = Color::Black();
    };
    bool showPrivacyDialog = true;
    AgeDialog ageDialog;
    bool requestTrackingAuthorization = false;
    std::string privacyPolicyUrl;
    bool ageRestrictedUser = false;
    bool userConsent = false;
    bool doNotSell = false;
    bool pauseGameWhileShowing = true;
};

// The events of one format.
struct AdvertEvents {
    Signal<> loaded;
    Signal<const std::string&> loadFailed; // the error
    Signal<> opened;
    Signal<const std::string&> openFailed; // the error
    Signal<> closed;
    Signal<> earned; // rewarded only: watched to the end
};

class AdvertService {
public:
    struct Config {
        float fillRate = 1.0f;
        double loadSeconds = 1.5;
        double advertSeconds = 5.0;
        bool failInit = false;
        bool failLoad = false;
        bool failOpen = false;
        enum class Ending { watch, skip, missed } ending = Ending::watch;
        bool automaticViewer = true;
        std::string network = "local";
        bool ageDialog = false;
        std::uint32_t seed = 1;
    };
    static Config ConfigFrom(const Settings& settings, bool headless, std::uint32_t seed);

    explicit AdvertService(Config config);
    ~AdvertService();
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;

    const Config& GetConfig() const { return config; }
    const std::string& NetworkName() const { return config.network; }

    void SetUserId(std::string id) { userId = std::move(id); }
    const std::string& UserId() const { return userId; }
    void ConfigurePrivacy(const AdvertPrivacy& value) { privacy = value; }
    const AdvertPrivacy& Privacy() const { return privacy; }

    // Where the age answer is kept (the installation's store); without one it is asked each run.
    void UseStore(KeyValueStore* value) { store = value; }
    static constexpr const char* AgeAnswerKey = "advertAgeAnswer"; // "under16" or "16plus"

    // Fires `initialized` (true, "") or (false, error). A second call answers again. With the age
    // dialog on and no answer kept yet, the dialog comes first and initialising waits for it.
    void Initialize();
    bool AgeDialogOpen() const { return ageDialog != nullptr; }
    bool AgeQuestionPending() const { return askAge; }
    // Answers the open age dialog as its buttons do.
    void AnswerAgeDialog(bool underAge);
    bool IsInitialized() const { return initializedOk; }
    Signal<bool, const std::string&> initialized;

    // A load while one is loading or loaded does nothing; before initialisation it fails.
    void Load(AdvertFormat format);
    bool IsLoaded(AdvertFormat format) const;
    // Drops the loaded (or loading) advert of the format unused, as a network lets an old one
    // expire; no event fires, and the next Load fetches a new one.
    void Discard(AdvertFormat format);
    // Shows the loaded advert of the format (it is used up); without one, open failed.
    void Show(AdvertFormat format);
    AdvertEvents& Events(AdvertFormat format) { return slots[Index(format)].events; }

    // The advert on screen, if any.
    bool Showing() const { return showing.active; }
    AdvertFormat ShowingFormat() const { return showing.format; }
    // Real seconds until it may be closed (0 once it may).
    double SecondsLeft() const;
    // The viewer ends the advert: after the countdown it counts as watched to the end (earned,
    // then closed); before it, a rewarded advert closes without its reward and an interstitial
    // stays. Ignored while nothing shows.
    void Close();

    // Step of the frame: delivers due events, runs the automatic viewer and keeps the overlay
    // in `scene` (may be null) in step with the advert.
    void Tick(Scene* scene);

    // Called after each advert has ended and its callbacks are delivered; the engine sends the
    // scene "focus regained" from here.
    std::function<void()> onAdvertScreenGone;

    // Counts, for summaries and tests.
    int LoadRequests(AdvertFormat format) const { return slots[Index(format)].loadRequests; }
    int ShownCount(AdvertFormat format) const { return slots[Index(format)].shown; }

private:
    friend class AdvertOverlay;
    enum class SlotState { empty, loading, loaded };
    struct Slot {
        SlotState state = SlotState::empty;
        double readyAt = 0.0;
        bool willFill = false;
        AdvertEvents events;
        int loadRequests = 0;
        int shown = 0;
    };
    struct OnScreen {
        bool active = false;
        AdvertFormat format = AdvertFormat::interstitial;
        double closableAt = 0.0;
        bool ended = false;
        std::uint64_t id = 0;
    };
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> fire;
    };

    static int Index(AdvertFormat format) { return static_cast<int>(format); }
    void Queue(double delay, std::function<void()> fire);
    void End(bool watchedToEnd);
    void OverlayGone(std::uint64_t showId);
    void QueueInitialized();
    void AgeAnswered(bool underAge);

    Config config;
    std::string userId;
    AdvertPrivacy privacy;
    bool initializedOk = false;
    Slot slots[2];
    OnScreen showing;
    std::vector<Pending> pending;
    std::uint64_t nextOrder = 0;
    std::uint64_t nextShowId = 1;
    bool screenGonePending = false;
    AdvertOverlay* overlay = nullptr;
    KeyValueStore* store = nullptr;
    bool askAge = false;
    AdvertAgeDialog* ageDialog = nullptr;
    std::mt19937 fillRandom;
};

} // namespace engine
