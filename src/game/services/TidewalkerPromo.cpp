/*
 * Advertises a sibling game with a one-time pop-up and answers whether that promotion may run at
 * all. CountLaunch has to come first; Begin then creates one component whose Start runs
 * PopupRoutine, which waits for the remote settings and a quiet start screen, asks PopupDue twice
 * and then calls ShowPopup. Both buttons end in ClosePopup, and the accepting one first goes
 * through Open, which records the tap before handing over the store link. The launch count and the
 * flags for tap, pop-up and reported installation persist in the key-value store, while the
 * installation check and the icon are cached for the process.
 */
#include "game/services/TidewalkerPromo.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/net/Url.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PackageQuery.h"
#include "engine/platform/StoreOpener.h"
#include "engine/render/VectorPicture.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "game/core/AudioManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppUpdater.h"
#include "game/services/MonetizationManager.h"

namespace Korvan {
namespace {

constexpr const char* IconPath = "TidewalkerPromo/TidewalkerIcon";
constexpr const char* BannerPath = "TidewalkerPromo/TidewalkerBanner";

// The flag is kept apart from the pointer because a null pointer can also mean that loading
// failed, and a failed load is not tried again.
std::shared_ptr<const engine::Sprite> cachedIcon;
bool iconTried = false;

// Takes the event as a member pointer so that one null check covers the tapped, shown and closed
// reports; without an AnalyticsManager the report is dropped.
void Report(void (AnalyticsManager::*event)(const std::string&, const std::string&), const std::string& placement) {
    if (AnalyticsManager::instance) (AnalyticsManager::instance->*event)(TidewalkerPromo::Game, placement);
}

void PlayTap() {
    if (AudioManager::instance) AudioManager::instance->TapSound();
}

} // namespace

std::string TidewalkerPromo::PercentEncode(std::string_view text) { return engine::Url::EncodeComponent(text); }

void TidewalkerPromo::CountLaunch(engine::KeyValueStore& store) {
    // A negative stored value counts as 0, so -4 becomes 1 and 2 becomes 3. The third launch thus
    // reads 3, which already meets the default popupFromLaunch of 3.
    store.SetInt(LaunchesKey, std::max(0, store.GetInt(LaunchesKey, 0)) + 1);
    store.Flush();
}

void TidewalkerPromo::Begin(engine::Scene& scene) {
    // The flag outlives the scene, so later scene starts in the same run neither add a second
    // object nor start the routine again.
    if (started) return;
    started = true;
    scene.CreateObject("TidewalkerPromo").AddComponent<TidewalkerPromo>();
}

// The icon cache and the stored keys stay as they are, so the tap and pop-up history carries over
// into the next launch.
void TidewalkerPromo::ResetForNewLaunch() {
    started = false;
    installed = false;
    // Minus infinity makes the last check infinitely old, so the next IsInstalled call asks the
    // platform.
    installedCheckedAt = -std::numeric_limits<double>::infinity();
}

TidewalkerPromo::Settings TidewalkerPromo::ReadSettings(engine::Engine& engine) {
    Settings settings;
    const engine::AnalyticsService& analytics = engine.Analytics();
    // Until the configuration has arrived, or while its text is empty, callers work with the
    // defaults: enabled, pop-up from launch 3.
    if (!analytics.RemoteConfigReady()) return settings;
    const std::string text = analytics.RemoteConfigValue(SettingsKey, "");
    if (text.empty()) return settings;
    try {
        std::string problem;
        const std::optional<nlohmann::json> value = engine::ParseJson(text, problem);
        if (!value) throw std::runtime_error(problem);
        if (!value->is_object()) throw std::runtime_error("not a JSON object");
        engine::JsonFields fields(*value, SettingsKey);
        if (!fields.Read("enabled", settings.enabled) || !fields.Read("iosAppId", settings.iosAppId) ||
            !fields.Read("popupFromLaunch", settings.popupFromLaunch))
            throw std::runtime_error(fields.Error());
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("[TidewalkerPromo] Couldn't read TidewalkerPromoSettings: ") + error.what());
        // Fields read before the failure are already in settings, so fresh defaults are returned
        // instead of a half-filled mix.
        return Settings{};
    }
    return settings;
}

std::shared_ptr<const engine::Sprite> TidewalkerPromo::Icon() {
    if (!iconTried) {
        iconTried = true;
        cachedIcon = engine::VectorPicture::Load(IconPath);
    }
    return cachedIcon;
}

// Without an icon the promotion counts as not running, even when the settings enable it.
bool TidewalkerPromo::Running(engine::Engine& engine) { return ReadSettings(engine).enabled && Icon() != nullptr; }

bool TidewalkerPromo::Tapped(engine::Engine& engine) { return engine.Store().GetInt(TappedKey, 0) == 1; }

bool TidewalkerPromo::IsInstalled(engine::Engine& engine) {
    const double now = engine::Time::RealtimeExact();
    if (now - installedCheckedAt < InstalledCacheSeconds) return installed;
    // Stamped before the query, so a check that throws also stands, as not installed, for the full
    // five seconds.
    installedCheckedAt = now;
    try {
        installed = engine::PackageQuery::HasLaunchIntent(engine.GetSettings(), AndroidPackage);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[TidewalkerPromo] Couldn't check for Tide Walker: ") + error.what());
        installed = false;
    }
    engine::KeyValueStore& store = engine.Store();
    // The stored flag keeps the event from being sent again on later checks and launches. Tapped
    // tells analytics whether the promotion was tapped before the game appeared.
    if (installed && store.GetInt(InstalledSentKey, 0) != 1) {
        store.SetInt(InstalledSentKey, 1);
        store.Flush();
        if (AnalyticsManager::instance) AnalyticsManager::instance->PromoGameInstalled(Game, Tapped(engine));
    }
    return installed;
}

void TidewalkerPromo::Open(engine::Engine& engine, const std::string& placement) {
    Report(&AnalyticsManager::PromoTapped, placement);
    engine::KeyValueStore& store = engine.Store();
    // Flushed before the store opens, since the player leaves the game there. From now on PopupDue
    // refuses the pop-up.
    store.SetInt(TappedKey, 1);
    store.Flush();
    // The referrer is a query string inside a query string. Encoding turns its "=" into %3D and
    // its "&" into %26, so "utm_source=rrns1&utm_medium" travels as
    // "utm_source%3Drrns1%26utm_medium" and stays one parameter instead of splitting the outer
    // link.
    OpenInGooglePlay(engine, std::string("market://details?id=") + AndroidPackage + "&referrer=" +
                     PercentEncode(std::string("utm_source=") + UtmSource +
                                   "&utm_medium=cross_promo&utm_campaign=" + placement));
}

bool TidewalkerPromo::OpenInGooglePlay(engine::Engine& engine, const std::string& url) {
    // The desktop has no store application to hand the link to: the platform opens it.
    return engine.StoreLinks().Open(url);
}

bool TidewalkerPromo::AtStartScreen() {
    const SceneManager* scene = SceneManager::instance;
    if (!scene || scene->gameStarted || scene->gettingItem) return false;
    if (scene->currentState != SceneManager::State::trainArrived) return false;
    const ItemManager* items = ItemManager::instance;
    // A missing ItemManager means that no item screen can be open, whereas a missing SceneManager
    // above means there is no start screen.
    return !items || (!items->ItemMenuOpen() && !items->GotItemOpen());
}

bool TidewalkerPromo::PopupDue(engine::Engine& engine) {
    const Settings settings = ReadSettings(engine);
    const engine::KeyValueStore& store = engine.Store();
    // This test is needed on its own: with a setting of 0 the launch comparison below would let
    // every launch through, as a count of 1 is not below 0.
    if (settings.popupFromLaunch <= 0) return false;
    if (store.GetInt(LaunchesKey, 0) < settings.popupFromLaunch) return false;
    if (store.GetInt(PopupShownKey, 0) == 1 || Tapped(engine)) return false;
    if (MonetizationManager::instance && MonetizationManager::instance->adsDisabled) return false;
    // Comes last because it may query the platform, which the cheaper refusals above avoid.
    return Available(engine);
}

void TidewalkerPromo::Start() { StartRoutine(PopupRoutine()); }

engine::Routine TidewalkerPromo::PopupRoutine() {
    const engine::AnalyticsService& analytics = GetEngine().Analytics();
    // Unscaled time keeps a paused or slowed game from stretching the wait. If the three seconds
    // run out, PopupDue decides with the default settings.
    const float configUntil = engine::Time::UnscaledTime() + RemoteConfigWaitSeconds;
    while (!analytics.RemoteConfigReady() && engine::Time::UnscaledTime() < configUntil) co_await engine::NextFrame();
    if (!PopupDue(GetEngine())) co_return;

    const float screenUntil = engine::Time::UnscaledTime() + StartScreenWaitSeconds;
    // Waits until the start screen is free and the updater has settled. Starting a game or twenty
    // seconds without such a moment ends the routine for this run, and the pop-up stays unspent
    // for a later launch.
    while (!(AtStartScreen() && AppUpdater::Settled)) {
        if (SceneManager::instance && SceneManager::instance->gameStarted) co_return;
        if (engine::Time::UnscaledTime() >= screenUntil) co_return;
        co_await engine::NextFrame();
    }
    co_await engine::WaitForRealSeconds(PopupDelaySeconds);
    // Everything is asked again because the player may have opened a menu or started a game during
    // the delay, and an update offer in this run takes precedence over the promotion.
    if (!AtStartScreen() || !AppUpdater::Settled || AppUpdater::OfferedThisRun || !PopupDue(GetEngine())) co_return;
    ShowPopup();
}

void TidewalkerPromo::ShowPopup() {
    MonetizationManager* adverts = MonetizationManager::instance;
    engine::SceneObject* source = adverts ? adverts->adForGiftObject : nullptr;
    engine::Canvas* canvas = nullptr;
    // Keeps overwriting the result on the way up, so the outermost canvas wins and the pop-up is
    // not confined to a nested one.
    for (engine::SceneObject* at = source; at; at = at->Parent())
        if (auto* found = at->GetComponent<engine::Canvas>()) canvas = found;
    const std::shared_ptr<const engine::Sprite> banner = engine::VectorPicture::Load(BannerPath);
    LanguageManager* language = LanguageManager::instance;
    if (!canvas || !banner || !language) return;

    engine::KeyValueStore& store = GetEngine().Store();
    // Written only once canvas, banner and language are known to exist; a launch that lacks one of
    // them returns above and does not use up the single showing.
    store.SetInt(PopupShownKey, 1);
    store.Flush();
    Report(&AnalyticsManager::PromoShown, "popup");

    using engine::UiFactory;
    using engine::UiPlace;
    engine::SceneObject& root = UiFactory::CreateNode(canvas->Object(), "TidewalkerPopup", UiPlace::Fill());
    UiFactory::AddGroup(root, 0.0f, true);
    engine::Image* dim = UiFactory::AddDecoration(root, DimColor, 0.0f);
    dim->raycastTarget = true; // the backdrop keeps touches from the game behind it

    engine::SceneObject& title = UiFactory::CreateNode(root, "Title", UiPlace::At({0.5f, 0.5f}, {0, 150}, {700, 44}));
    UiFactory::AddLabel(title, language->GetString("ourNewGame"), 30, engine::Text::Alignment::MiddleCenter,
                        engine::Color::White(), true);

    engine::SceneObject& bannerNode = UiFactory::CreateNode(root, "Banner", UiPlace::At({0.5f, 0.5f}, {0, 30}, {360, 176}));
    engine::Image* bannerImage = UiFactory::AddDecoration(bannerNode, engine::Color::White(), 0.0f);
    bannerImage->sprite = banner;
    bannerImage->preserveAspect = true;

    engine::SceneObject& get = UiFactory::CreateNode(root, "GetButton", {{0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {0, 55}});
    engine::Image* bar = UiFactory::AddDecoration(get, BarColor, 0.0f);
    bar->raycastTarget = true;
    get.AddComponent<engine::Button>()->onClick.AddListener([this] { Get(); });
    engine::SceneObject& getText = UiFactory::CreateNode(get, "Text", UiPlace::Fill());
    UiFactory::AddLabel(getText, language->GetString("getItFree"), 30, engine::Text::Alignment::MiddleCenter,
                        engine::Color::White(), true);

    engine::SceneObject& noThanks = UiFactory::CreateNode(root, "NoThanks", UiPlace::At({0.5f, 0.5f}, {0, -160}, {400, 40}));
    engine::Text* noText =
        UiFactory::AddLabel(noThanks, language->GetString("noThanks"), 22, engine::Text::Alignment::MiddleCenter, GreyText);
    // The label is the button's only graphic, so it has to take touches itself.
    noText->raycastTarget = true;
    noThanks.AddComponent<engine::Button>()->onClick.AddListener([this] { Close(); });

    popup = &root;
    popupShownAt = engine::Time::UnscaledTimeExact();
}

void TidewalkerPromo::Update() {
    if (!popup) return;
    auto* group = popup->GetComponent<engine::CanvasGroup>();
    const double since = engine::Time::UnscaledTimeExact() - popupShownAt;
    // Opacity rises by 4 per second to match the fade of 0.25 seconds: 0.1 seconds after opening
    // it is 0.4. The group starts at 0, so the first frame does not flash.
    if (group) group->alpha = since >= FadeSeconds ? 1.0f : std::clamp(static_cast<float>(4.0 * since), 0.0f, 1.0f);
}

void TidewalkerPromo::Get() {
    if (!popup) return;
    PlayTap();
    // Must be set before ClosePopup, which would otherwise report a dismissal on top of the tap.
    storeOpened = true;
    Open(GetEngine(), "popup");
    ClosePopup();
}

void TidewalkerPromo::Close() {
    if (!popup) return;
    PlayTap();
    ClosePopup();
}

// Needs a live pop-up, which both callers check. Clearing the pointer afterwards makes a second
// tap on either button do nothing.
void TidewalkerPromo::ClosePopup() {
    if (!storeOpened) Report(&AnalyticsManager::PromoClosed, "popup");
    GetScene().Destroy(*popup);
    popup = nullptr;
}

void TidewalkerPromo::OnDestroy() {
    // The pop-up lives on the game's canvas; a scene reload takes both.
    popup = nullptr;
}

} // namespace Korvan
