/*
 * Shows the online rankings as a scrolling list and keeps the champion, the player's bests and
 * rewards in step with the server. Start asks for the champion; the answer also brings the server
 * version, and Open shows the list only if that equals the client's. Tabs, name entry and far
 * scrolling all go through PostOrFetch, which posts first if a local value beats the known bests
 * and then fetches a page. The page rebuilds the rows around the centre one. Requests are
 * routines, so whatever follows a co_await runs later, when the state may have changed.
 */
#include "game/online/LeaderboardsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/BlurEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/online/RankContainer.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"
#include "game/story/TipManager.h"


namespace Korvan {
namespace {

using engine::Log;
using engine::Url;
using engine::WebRequest;

constexpr int TopBeltLevel = 15;
constexpr int MigratedLevelCap = 16;
const engine::Color TabColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color SelectedTabColor = engine::Color(0.0f, 225.0f / 255.0f, 113.0f / 255.0f, 1.0f);

int CurrentScore() { return StatManager::Read(StatManager::HighestScore); }
int CurrentCoinCombo() { return StatManager::Read(StatManager::HighestCoinCombo); }
int CurrentBelt() { return StoryManager::instance ? StoryManager::instance->level : ItemManager::BeltLevel(); }

// Null without a SaveLoadManager, so callers test the result before using it.
PlayerSaveData* Record() { return SaveLoadManager::instance ? &SaveLoadManager::instance->playerData : nullptr; }

void SaveRecord() {
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();
}

std::string Failure(const WebRequest& request) {
    return std::string(WebRequest::ResultName(request.GetResult())) +
           (request.Error().empty() ? std::string() : ": " + request.Error());
}

} // namespace

// --- lifecycle ----------------------------------------------------------------------------------

void LeaderboardsManager::Awake() {
    const engine::Settings& settings = GetEngine().GetSettings();
    // Offline is the default: the setting has to be there and true for requests to go out.
    OnlineEnabled = settings.GetBool(OnlineSetting, false);
    // The alias wins when both settings are present.
    baseUrl = settings.Has(BaseUrlAlias) ? settings.GetString(BaseUrlAlias) : settings.GetString(BaseUrlSetting);
    // The paths are appended directly to baseUrl, so it has to end in a slash. An empty address
    // stays empty and fails the scheme test below.
    if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl.push_back('/');
    if (OnlineEnabled) {
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the address begins with the scheme.
        if (baseUrl.rfind("http://", 0) != 0 && baseUrl.rfind("https://", 0) != 0) {
            Log::Error("[Leaderboards] the leaderboard address '" + baseUrl + "' is not http or https; staying offline");
            OnlineEnabled = false;
        } else if (deviceId.empty()) {
            // An id that is already set is kept; the device's own fills an empty one.
            deviceId = engine::Device::UniqueIdentifier();
        }
    }
}

void LeaderboardsManager::Start() {
    // The client-version migration runs whether or not the game is online.
    engine::KeyValueStore& store = GetEngine().Store();
    // A store without the key reads as "none", so a first start goes through the reset as well.
    // The new version is stored right away, and later starts of the same version skip it.
    if (store.GetString(OldClientVersionKey, "none") != clientVersion) {
        store.SetString(OldClientVersionKey, clientVersion);
        ResetStats();
    }

    // Layout values, taken once the scene is built.
    if (contentHolder) startingPos = contentHolder->Object().LocalPosition();
    if (scrollStopper) defaultContentSize = scrollStopper->sizeDelta;
    // A screen 1080 high gives about 346. With rows 40 high, 8 would fit and maxItems becomes 7.
    containerHeight = static_cast<float>(engine::Screen::Height()) / 2.4f / 1.3f;
    const float fits = containerHeight / itemHeight;
    // An itemHeight of 0 makes the quotient infinite, and casting that to int is undefined, so the
    // largest int stands in for it.
    maxItems = std::isfinite(fits) ? static_cast<int>(fits) - 1 : std::numeric_limits<int>::max();

    if (OnlineEnabled) GetNightSentinelData();
    else HideMenuEntry();
}

void LeaderboardsManager::ResetStats() {
    // The cap goes on the running story's level and, below, on the saved one: 20 becomes 16, while
    // 12 stays.
    if (StoryManager::instance && StoryManager::instance->level > MigratedLevelCap) {
        StoryManager::instance->level = MigratedLevelCap;
    }
    if (PlayerSaveData* record = Record(); record && record->storyLevel > MigratedLevelCap) record->storyLevel = MigratedLevelCap;
    StatManager::Set(StatManager::HighestCoinCombo, 0);
    StatManager::Set(StatManager::HighestScore, 0);
    StatManager::Save();
    SaveRecord();
}

// --- addresses ----------------------------------------------------------------------------------

std::string LeaderboardsManager::ChampionUrl() const { return baseUrl + wire::ChampionPath; }

std::string LeaderboardsManager::PageUrl(const std::string& id, const std::optional<std::string>& name) const {
    std::string url = baseUrl + wire::PagePath;
    url += "?isPlayer=";
    // True for the player's own page, false when the list is centred on another player's row.
    url += id == deviceId ? "true" : "false";
    // Encoding keeps an "&" or "=" inside a value from splitting the query.
    url += "&playerId=" + Url::EncodeComponent(id);
    url += "&rankingType=" + Url::EncodeComponent(typeText);
    if (name) url += "&name=" + Url::EncodeComponent(*name);
    return url;
}

std::string LeaderboardsManager::PostUrl(int score, int coinCombo, int belt) const {
    // Both posts carry the same four values; this one adds the client version.
    return EclipsePostUrl(score, coinCombo, belt) + "&clientVersion=" + clientVersion;
}

std::string LeaderboardsManager::EclipsePostUrl(int score, int coinCombo, int belt) const {
    return baseUrl + wire::PostPath + "?playerId=" + Url::EncodeComponent(deviceId) +
           "&score=" + Url::EncodeComponent(std::to_string(score)) +
           "&coinCombo=" + Url::EncodeComponent(std::to_string(coinCombo)) +
           "&belt=" + Url::EncodeComponent(std::to_string(belt));
}

// --- requests -----------------------------------------------------------------------------------

void LeaderboardsManager::GetNightSentinelData() {
    if (!OnlineEnabled) return;
    StartRoutine(GetNightSentinelDataRequest());
}

engine::Routine LeaderboardsManager::GetNightSentinelDataRequest() {
    auto request = WebRequest::Get(ChampionUrl());
    co_await request->Send(GetEngine().Net());
    if (!request->Succeeded()) {
        Log::Warning("[Leaderboards] the champion request failed (" + Failure(*request) + ")");
        // A failed request closes the screen, while serverVersion keeps what an earlier answer may
        // have set.
        isOpen = false;
        co_return;
    }
    wire::NightSentinelData record;
    try {
        record = wire::ParseNightSentinelData(request->Text());
    } catch (const wire::RecordError& e) {
        Log::Warning(std::string("[Leaderboards] unreadable champion record: ") + e.what());
        co_return;
    }
    // Taken over before the checks below, so the version counts even if the record names no
    // champion. Open and Update both depend on it.
    serverVersion = record.serverVersion;
    // No champion, or one without an id: nothing else changes (a record naming nobody is never
    // stored over the saved champion).
    if ((!record.result && !record.deviceId) || !record.deviceId || record.deviceId->empty()) co_return;
    if (record.beltLevel < 0) {
        Log::Warning("[Leaderboards] champion record with a negative belt level ignored");
        co_return;
    }
    // The popup is up because Open had no matching version. With this answer Open is tried again
    // and shows either the list or the request to update. The popup is hidden first, since Open
    // may need to show it again.
    if (wrongVersionPopup && wrongVersionPopup->ActiveSelf()) {
        wrongVersionPopup->SetActive(false);
        Open();
    }
    // On a first start the champion is neither announced nor stored.
    if (SceneManager::instance && SceneManager::instance->firstStart) co_return;
    const PlayerSaveData* saved = Record();
    const std::string savedId = saved && !saved->nightSentinelData.empty() ? saved->nightSentinelData[0] : std::string();
    const bool runInProgress = SceneManager::instance && SceneManager::instance->gameStarted;
    // Announces only a champion who is new and not this player, and stays quiet during a run,
    // though the record is stored even then. It has to come before StoreChampion, which overwrites
    // the earlier champion that AnnounceTitle reads.
    if (!runInProgress && *record.deviceId != savedId && *record.deviceId != deviceId) AnnounceTitle(record);
    StoreChampion(record);
}

void LeaderboardsManager::StoreChampion(const wire::NightSentinelData& record) {
    PlayerSaveData* saved = Record();
    if (!saved) return;
    // The top-belt exam dresses the champion from the catalogue: an id it does not know is
    // dropped here (the champion then fights bare-handed or bare-headed) rather than saved.
    auto known = [](const std::optional<std::string>& id, bool weapon) -> std::string {
        if (!id || id->empty()) return {};
        const ItemManager* items = ItemManager::instance;
        // Without a loaded catalogue the id cannot be checked, so it is kept as received.
        if (!items || !items->CatalogueLoaded()) return *id;
        const bool found = weapon ? items->weaponsById().Find(*id) != nullptr : items->hatsById().Find(*id) != nullptr;
        if (!found) Log::Warning("[Leaderboards] the champion's " + std::string(weapon ? "weapon" : "hat") + " '" + *id + "' is not in the catalogue");
        return found ? *id : std::string();
    };
    // Gives the list its full length in empty strings, so nothing of the earlier champion is left
    // over.
    saved->nightSentinelData.assign(PlayerSaveData::NightSentinelFields, std::string());
    // The caller has already made sure that an id is present; reading an empty optional is
    // undefined.
    saved->nightSentinelData[0] = *record.deviceId;
    saved->nightSentinelData[1] = record.name.value_or(std::string());
    saved->nightSentinelData[2] = known(record.weapon, true);
    saved->nightSentinelData[3] = known(record.hat, false);
    saved->nightSentinelData[4] = std::to_string(record.beltLevel);
    SaveRecord();
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references could dangle after the first co_await.
engine::Routine LeaderboardsManager::GetLeaderboardData(std::string id, std::optional<std::string> name) {
    SetLoading(true);
    auto request = WebRequest::Get(PageUrl(id, name));
    co_await request->Send(GetEngine().Net());
    // Hidden before the result is looked at, so the failure paths below leave no loading sign
    // behind.
    SetLoading(false);
    if (!request->Succeeded()) {
        Log::Warning("[Leaderboards] the page request failed (" + Failure(*request) + ")");
        isOpen = false;
        co_return;
    }
    try {
        rankingInfo = wire::ParseRankingInfo(request->Text());
    } catch (const wire::RecordError& e) {
        Log::Warning(std::string("[Leaderboards] unreadable page: ") + e.what());
        // Parsing threw before the assignment, so the earlier page and its rows stay as they are.
        co_return;
    }
    // Comes before the name check, so a player who has no name yet gets the rewards too.
    ProcessRewardString();
    // Without a name the dialog takes the place of the rows, and RegisterName then asks for the
    // page again with the name typed.
    if (rankingInfo->generalData.nameSet) UpdateLeaderboardData();
    else ShowNameDialog();
}

engine::Routine LeaderboardsManager::PostUpdatedData(int score, int coinCombo, int belt, std::string id,
                                                     std::optional<std::string> name) {
    {
        auto request = WebRequest::Get(PostUrl(score, coinCombo, belt));
        co_await request->Send(GetEngine().Net());
        if (!request->Succeeded()) {
            Log::Warning("[Leaderboards] the post failed (" + Failure(*request) + ")");
        } else {
            try {
                const wire::PostResults results = wire::ParsePostResults(request->Text());
                const wire::PostData& data = results.data.front();
                // Each best rises on its own and never falls here: against a best score of 500, an
                // answer of 400 changes and writes nothing. The values come from the server's
                // answer, not from what was sent, so after a failed post PostOrFetch still sees a
                // better local value and posts again.
                if (data.score > bestScore) {
                    bestScore = data.score;
                    WriteBest(BestScoreKey, bestScore);
                }
                if (data.beltLevel > bestBelt) {
                    bestBelt = data.beltLevel;
                    WriteBest(BestBeltKey, bestBelt);
                }
                if (data.coinCombo > bestCoinCombo) {
                    bestCoinCombo = data.coinCombo;
                    WriteBest(BestCoinComboKey, bestCoinCombo);
                }
            } catch (const wire::RecordError& e) {
                Log::Warning(std::string("[Leaderboards] unreadable post answer: ") + e.what());
            }
        }
    } // the post's request is released before the page goes out
    // The page is fetched whatever became of the post, so a failed post does not keep the list
    // from loading.
    StartRoutine(GetLeaderboardData(std::move(id), std::move(name)));
}

void LeaderboardsManager::WriteBest(const char* key, int value) { GetEngine().Store().SetInt(key, value); }

void LeaderboardsManager::PostEclipseData() {
    if (!OnlineEnabled) return;
    // The address is built before the routine starts and so holds the values of this moment. The
    // answer does not touch the bests.
    StartRoutine(PostEclipseDataRequest(EclipsePostUrl(CurrentScore(), CurrentCoinCombo(), CurrentBelt())));
}

engine::Routine LeaderboardsManager::PostEclipseDataRequest(std::string url) {
    auto request = WebRequest::Get(std::move(url));
    co_await request->Send(GetEngine().Net());
    if (!request->Succeeded()) Log::Warning("[Leaderboards] the top-belt post failed (" + Failure(*request) + ")");
}

void LeaderboardsManager::PostOrFetch(const std::string& id, const std::optional<std::string>& name) {
    // Drops the requests still under way, so that a late page for another tab or centre cannot
    // replace the one asked for now.
    StopAllRoutines();
    const int score = CurrentScore();
    const int coinCombo = CurrentCoinCombo();
    const int belt = CurrentBelt();
    // One better value is enough to send all three: with bests of 500, 10 and 3, a coin combo of
    // 12 posts 500, 12 and 3. PostUpdatedData fetches the page itself at its end, so both branches
    // lead to a page.
    if (bestScore < score || bestCoinCombo < coinCombo || bestBelt < belt)
        StartRoutine(PostUpdatedData(score, coinCombo, belt, id, name));
    else
        StartRoutine(GetLeaderboardData(id, name));
}

void LeaderboardsManager::SetLoading(bool shown) {
    if (ItemManager::instance && ItemManager::instance->loadingObject) ItemManager::instance->loadingObject->SetActive(shown);
}

// --- screen -------------------------------------------------------------------------------------

std::string LeaderboardsManager::RankingType(int type) {
    if (type == 0) return wire::BeltRanking;
    if (type == 1) return wire::CoinComboRanking;
    return wire::ScoreRanking;
}

void LeaderboardsManager::Open() {
    if (!OnlineEnabled) return;
    if (nameContainer) nameContainer->SetActive(false);
    if (serverVersion && *serverVersion == clientVersion) {
        isOpen = true;
        UpdateRankings(ScoreTab);
        return;
    }
    // No answer has come yet, so the champion is asked for again. A version that is known but
    // different is not asked for again; the player is told to update instead.
    if (!serverVersion) {
        if (versionPopText)
            versionPopText->text = LanguageManager::Text("cantFetchData") + "\n" + LanguageManager::Text("pleaseTryAgain");
        GetNightSentinelData();
    } else if (versionPopText) {
        versionPopText->text = LanguageManager::Text("leaderboardsReset") + "\n" + LanguageManager::Text("pleaseUpdate");
    }
    // An active popup also tells GetNightSentinelDataRequest that it should call Open once the
    // version arrives.
    if (wrongVersionPopup) wrongVersionPopup->SetActive(true);
}

void LeaderboardsManager::Close() { isOpen = false; }

void LeaderboardsManager::UpdateRankings(int type) {
    if (!OnlineEnabled) return;
    engine::Text* tabs[] = {ranking1Text, ranking2Text, ranking3Text};
    for (engine::Text* tab : tabs)
        if (tab) tab->color = TabColor;
    // Any type other than 0 and 1 lights the score tab, matching the ranking that RankingType
    // gives for it, and a stray number is not used as an index.
    const int selected = type == 0 || type == 1 ? type : ScoreTab;
    if (tabs[selected]) tabs[selected]->color = SelectedTabColor;
    typeText = RankingType(type);
    // With rows and centre gone, the next page is treated as a first one and brought to the
    // player's own row.
    ResetLeaderboardData();
    PostOrFetch(deviceId, std::nullopt);
}

void LeaderboardsManager::RegisterName() {
    if (!OnlineEnabled) return;
    // Without an input field the name is empty and ends in the length error.
    const std::string typed = nameInputText ? nameInputText->GetText() : std::string();
    // Counted in characters, so a short name in another script is a length error first.
    std::size_t characters = 0;
    // Counts the UTF-8 bytes that do not continue a character (those not of the form 10xxxxxx):
    // "é" is the two bytes C3 A9 and counts as one.
    for (const unsigned char c : typed)
        if ((c & 0xC0) != 0x80) ++characters;
    if (characters < wire::MinNameLength) {
        if (nameErrorText) nameErrorText->text = LanguageManager::Text("nameLengthError");
        return;
    }
    if (!wire::IsLettersOnly(typed)) {
        if (nameErrorText) nameErrorText->text = LanguageManager::Text("nameCharacterError");
        return;
    }
    if (nameContainer) nameContainer->SetActive(false);
    // The name travels with the page request, also when a post has to go out first.
    PostOrFetch(deviceId, typed);
}

void LeaderboardsManager::ShowNameDialog() {
    if (nameErrorText) nameErrorText->text.clear();
    if (nameContainer) nameContainer->SetActive(true);
}

void LeaderboardsManager::CloseVersionPopup() {
    if (wrongVersionPopup) wrongVersionPopup->SetActive(false);
}

void LeaderboardsManager::OpenTitleMenu() {
    if (titleMenu) titleMenu->SetActive(true);
}

void LeaderboardsManager::CloseTitleMenu() {
    if (titleMenu) titleMenu->SetActive(false);
}

void LeaderboardsManager::PickTitle() { SetLoading(true); }

// Finds the menu entry by what it does rather than through a reference: an event trigger with a
// listener that calls Open on a LeaderboardsManager. Its parent is switched off, or the object
// itself if it has no parent.
void LeaderboardsManager::HideMenuEntry() {
    engine::Scene& scene = GetScene();
    for (std::size_t r = 0; r < scene.RootCount(); ++r) {
        for (engine::EventTrigger* trigger : scene.Root(r)->GetComponentsInChildren<engine::EventTrigger>(true)) {
            bool opens = false;
            for (const auto& entry : trigger->triggers)
                for (const auto& listener : entry.listeners)
                    opens = opens || (dynamic_cast<LeaderboardsManager*>(listener.target) && listener.methodName == "Open");
            if (!opens) continue;
            engine::SceneObject& object = trigger->Object();
            (object.Parent() ? *object.Parent() : object).SetActive(false);
        }
    }
}

void LeaderboardsManager::ProcessRewardString() {
    if (!rankingInfo) return;
    const std::optional<std::string> rewards = std::move(rankingInfo->generalData.rewardString);
    // The move leaves the optional holding an emptied string, so it is reset explicitly. With the
    // rewards taken out first, a second call for the same page grants nothing.
    rankingInfo->generalData.rewardString.reset();
    if (!rewards) return;
    try {
        PlayerSaveData* record = Record();
        std::stringstream parts(*rewards);
        std::string part;
        // "allItems;50kCoins" gives two parts, applied in that order; an unknown part grants
        // nothing. Each reward goes both to the running manager and to the save record.
        while (std::getline(parts, part, ';')) {
            if (part == "allItems") {
                if (ItemManager::instance) ItemManager::instance->catalogue.allItemsBought = true;
                if (record) record->allItemsBought = true;
            } else if (part == "coinDoubler") {
                if (MonetizationManager::instance) MonetizationManager::instance->coinDoublerBought = true;
                if (record) record->coinDoublerBought = true;
            } else if (part == "50kCoins") {
                MonetizationManager* money = MonetizationManager::instance;
                // Leaves the loop for the catch below, so the later parts are not applied and
                // SaveRecord is not reached.
                if (!money) throw std::runtime_error("no coin balance");
                // A balance near the top of its range stops at the limit instead of wrapping
                // round.
                money->coins = engine::Mathf::SaturatingAdd(money->coins, 50000);
                if (AnalyticsManager::instance) AnalyticsManager::instance->CoinsEarned(50000, "reward", "leaderboard");
                // Copies the new total instead of adding again, so the record and the running
                // balance agree.
                if (record) record->coins = money->coins;
            }
            Log::Info("[Leaderboards] reward applied: " + part);
        }
        SaveRecord();
    } catch (const std::exception& e) {
        Log::Warning(std::string("[Leaderboards] rewards stopped halfway: ") + e.what());
    }
}

// currentMidRankContainer points at one of these rows, so both callers also set it to null.
void LeaderboardsManager::ClearRows() {
    for (RankContainer* row : rankContainers)
        if (row) GetScene().Destroy(row->Object());
    rankContainers.clear();
}

float LeaderboardsManager::ScreenHeightOf(const RankContainer& row) const {
    const auto* rect = row.Object().GetComponent<engine::RectTransform>();
    return rect ? rect->ScreenPosition().y : 0.0f;
}

void LeaderboardsManager::UpdateLeaderboardData() {
    if (!rankingInfo || !rankContainerPrefab || !rankContainerTemplate || !contentHolder) return;
    const std::vector<wire::PlayerData>& page = rankingInfo->playerData;
    // A centre outside the page would throw the rows and the bounds off the screen.
    const int midPos = std::clamp(rankingInfo->generalData.midPos, 0, std::max(0, static_cast<int>(page.size()) - 1));
    // Read before ClearRows empties the list; 0 marks a first page.
    const int rowsBefore = static_cast<int>(rankContainers.size());

    engine::SceneObject& prefab = rankContainerPrefab->Object();
    std::string anchorId;
    int shift = 0;
    float baseHeight = prefab.LocalPosition().y;
    // Keeps the list still while the pages change. If the centre row had index 30 and midPos is
    // 20, shift is 10, and baseHeight lies 20 rows above the centre row, so new row 20 lands
    // exactly where that row was. The id is copied because ClearRows is about to destroy the row.
    if (currentMidRankContainer) {
        anchorId = currentMidRankContainer->playerData.id;
        shift = currentMidRankContainer->index - midPos;
        baseHeight = currentMidRankContainer->Object().LocalPosition().y + itemHeight * static_cast<float>(midPos);
    }
    // The number of rows by which the new page reaches further down than the old one: with a shift
    // of 10 and 41 rows both before and after, 10.
    int bottom = shift + static_cast<int>(page.size()) - rowsBefore;
    // On a first page, the bounds already have room for maxItems rows: 41 rows with a maxItems of
    // 7 extend them by 34, and a short page leaves them alone.
    if (rowsBefore == 0) bottom = std::max(0, bottom - maxItems);

    ClearRows();
    currentMidRankContainer = nullptr;
    // A shift of 10 means ten rows have gone from the top, so the top edge comes down by ten.
    EditScrollStopper(true, -shift);
    EditScrollStopper(false, bottom);

    RankContainer* own = nullptr;
    engine::SceneObject* parent = prefab.Parent();
    for (std::size_t i = 0; i < page.size(); ++i) {
        const wire::PlayerData& record = page[i];
        engine::SceneObject& copy = GetScene().Instantiate(*rankContainerTemplate, parent);
        auto* row = copy.GetComponent<RankContainer>();
        // A copy without a RankContainer is thrown away. Its slot stays empty, as places are
        // worked out from i.
        if (!row) {
            GetScene().Destroy(copy);
            continue;
        }
        // The player's own row sets the bests to the server's values, downwards too, unlike
        // PostUpdatedData. PostOrFetch compares the local values with them next time.
        if (!deviceId.empty() && record.id == deviceId) {
            bestScore = record.score;
            bestCoinCombo = record.coinCombo;
            bestBelt = record.beltLevel;
            own = row;
        }
        // The old centre row is gone, so its successor is found by id. If the page lacks that id,
        // there is no centre and UpdateRecentring does nothing.
        if (!anchorId.empty() && record.id == anchorId) currentMidRankContainer = row;
        const engine::Vector3 place = prefab.LocalPosition();
        copy.SetLocalPosition({place.x, baseHeight - itemHeight * static_cast<float>(i), place.z});
        row->Initialize(record, static_cast<int>(i));
        copy.SetActive(true);
        rankContainers.push_back(row);
    }
    if (rowsBefore == 0 && own && scrollStopper) {
        // Brings the own row to the middle of the screen.
        const float screenShift = static_cast<float>(engine::Screen::Height()) * 0.5f - ScreenHeightOf(*own);
        // The divisor is the number of screen pixels per local unit: 300 pixels at 1.5 per unit
        // make a shift of 200. The lower bound prevents a division by zero when the scale has
        // collapsed.
        const float canvasShift = screenShift / std::max(0.0001f, scrollStopper->LocalToScreen({0, 1}).y - scrollStopper->LocalToScreen({0, 0}).y);
        engine::Vector3 position = scrollStopper->Object().LocalPosition();
        position.y += canvasShift;
        scrollStopper->Object().SetLocalPosition(position);
        // From here on UpdateRecentring measures the scrolled distance from the own row.
        currentMidRankContainer = own;
    }
}

void LeaderboardsManager::EditScrollStopper(bool isTop, int amount) {
    if (!scrollStopper || !contentHolder) return;
    // The rows must not move while the bounds do: pin the holder to the edge that stays put.
    if (isTop) contentHolder->SetAnchorsKeepRect({0.5f, 0.0f}, {0.5f, 0.0f});
    else contentHolder->SetAnchorsKeepRect({0.5f, 1.0f}, {0.5f, 1.0f});
    // A positive amount moves the edge outwards and a negative one inwards: 3 raises the top edge
    // by three row heights, or lowers the bottom edge by as much.
    const float delta = itemHeight * static_cast<float>(amount);
    if (isTop) {
        scrollStopper->SetOffsetMax(scrollStopper->OffsetMax() + engine::Vector2{0.0f, delta});
        topContainerMax += amount;
    } else {
        scrollStopper->SetOffsetMin(scrollStopper->OffsetMin() - engine::Vector2{0.0f, delta});
        botContainerMax -= amount;
    }
}

void LeaderboardsManager::ResetLeaderboardData() {
    currentMidRankContainer = nullptr;
    actualMidRankContainer = nullptr;
    ClearRows();
    if (scrollStopper) {
        // Takes back what EditScrollStopper and scrolling have changed, using the values recorded
        // in Start.
        scrollStopper->sizeDelta = defaultContentSize;
        scrollStopper->Object().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (contentHolder) contentHolder->Object().SetLocalPosition(startingPos);
}

void LeaderboardsManager::AnnounceTitle(const wire::NightSentinelData& record) {
    const PlayerSaveData* saved = Record();
    // Asks for two fields because the name at index 1 is read below. If savedId is not empty,
    // saved cannot be null there.
    const std::string savedId = saved && saved->nightSentinelData.size() > 1 ? saved->nightSentinelData[0] : std::string();
    const std::string newName = "#" + record.name.value_or(std::string());
    std::string text;
    // Three cases: the title was taken from this player, it passed from another player, who is
    // named as well, or no champion was saved before.
    if (!savedId.empty() && savedId == deviceId)
        text = engine::TextFormat::Format(LanguageManager::Text("snatchedTitle"), newName);
    else if (!savedId.empty())
        text = engine::TextFormat::Format(LanguageManager::Text("beatAndBecomeNightSentinel"), newName,
                                          "#" + saved->nightSentinelData[1]);
    else
        text = engine::TextFormat::Format(LanguageManager::Text("becameNightSentinel"), newName);
    lastAnnouncement = text;
    Log::Info("[Leaderboards] " + text);
    if (TipManager::instance) TipManager::instance->Open(text, true, AnnouncementSeconds);
}

// --- per frame ----------------------------------------------------------------------------------

void LeaderboardsManager::Update() {
    // Without a matching server version there is no recentring, and fade and blur stand still.
    if (!serverVersion || *serverVersion != clientVersion) return;
    UpdateRecentring();
    UpdateFadeAndBlur();
}

void LeaderboardsManager::UpdateRecentring() {
    if (!currentMidRankContainer) return;
    const float middle = static_cast<float>(engine::Screen::Height()) * 0.5f;
    // The search begins with the centre row, and only a strictly nearer one replaces it, so a tie
    // keeps the centre.
    RankContainer* nearest = currentMidRankContainer;
    float nearestDistance = std::abs(ScreenHeightOf(*nearest) - middle);
    for (RankContainer* row : rankContainers) {
        const float distance = std::abs(ScreenHeightOf(*row) - middle);
        if (distance < nearestDistance) {
            nearest = row;
            nearestDistance = distance;
        }
    }
    actualMidRankContainer = nearest;
    // Widened before subtracting, so that rankings far apart cannot overflow an int.
    const long long apart = static_cast<long long>(nearest->playerData.ranking) - currentMidRankContainer->playerData.ranking;
    if (apart > RecentreDistance || apart < -RecentreDistance) {
        // Moved before the request goes out; otherwise this test would hold again in the next
        // frame and restart the request every time. UpdateLeaderboardData then lays out the new
        // page around this row.
        currentMidRankContainer = nearest;
        PostOrFetch(nearest->playerData.id, std::nullopt);
    }
}

void LeaderboardsManager::UpdateFadeAndBlur() {
    const float dt = engine::Time::UnscaledDeltaTime();
    if (menuCanvas) {
        // A control that takes input: touches only while open, so a fading screen lets go.
        menuCanvas->FadeTowards(isOpen ? 1.0f : 0.0f, FadeSpeed * dt);
        menuCanvas->interactable = isOpen;
        menuCanvas->blocksRaycasts = isOpen;
    }
    if (!blur) return;
    if (isOpen) {
        // The first open frame only switches the effect on at size 0; it grows from the next frame
        // on, up to BlurMaxSize.
        if (!blur->Enabled()) {
            blur->blurSize = 0.0f;
            blur->SetEnabled(true);
        } else if (blur->blurSize < BlurMaxSize) {
            blur->blurSize = std::min(BlurMaxSize, blur->blurSize + BlurSpeed * dt);
        } else {
            blur->blurSize = BlurMaxSize;
        }
    } else if (!(MenuManager::instance && MenuManager::instance->isOpen) && blur->Enabled()) {
        // Shrinks only while the menu is closed as well, and the effect is switched off once its
        // size reaches 0.
        blur->blurSize -= BlurSpeed * dt;
        if (blur->blurSize <= 0.0f) {
            blur->blurSize = 0.0f;
            blur->SetEnabled(false);
        }
    }
}

} // namespace Korvan
