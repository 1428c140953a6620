#pragma once
// The online leaderboard: its requests to the leaderboard server, the version gate, the
// player's confirmed best values and the saved champion (the "Night Sentinel"), and the screen
// that shows the rankings, registers a name, applies rewards and announces the title.
//
// Everything online sits behind OnlineEnabled, taken from the "onlineEnabled" setting when the
// component is created (off by default; nothing in the game changes it). While it is off no
// request is ever sent and the screen's menu entry is hidden; the client-version migration
// runs either way.
//
// Scene references are borrowed for the life of the scene; any may be left unset.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "wire/LeaderboardRecords.h"

namespace engine {
class BlurEffect;
class CanvasGroup;
class Dropdown;
class InputField;
class RectTransform;
class SceneObject;
class Text;
struct Template;
} // namespace engine

namespace Korvan {

class RankContainer;

class LeaderboardsManager : public engine::Singleton<LeaderboardsManager> {
public:
    // The "onlineEnabled" setting, read in Awake; cleared there when this device has no id.
    static inline bool OnlineEnabled = false;
    static constexpr const char* clientVersion = wire::ClientVersion;

    // Store keys.
    static constexpr const char* OldClientVersionKey = "oldClientVersion";
    static constexpr const char* BestScoreKey = "leaderboardsBestScore";
    static constexpr const char* BestBeltKey = "leaderboardsBestBelt";
    static constexpr const char* BestCoinComboKey = "leaderboardsBestCoinCombo";
    // Settings.
    static constexpr const char* OnlineSetting = "onlineEnabled";
    static constexpr const char* BaseUrlSetting = "leaderboardBaseUrl";
    static constexpr const char* BaseUrlAlias = "leaderboardUrl";

    // Ranking tabs: 0 belt level, 1 coin combo, anything else score.
    static constexpr int ScoreTab = 2;
    // A row this many ranks or fewer from the page's centre row is still on the page.
    static constexpr int RecentreDistance = 40;
    static constexpr float FadeSpeed = 2.0f;      // the screen's alpha per second
    static constexpr float BlurSpeed = 20.0f;     // blur size units per second
    static constexpr float BlurMaxSize = 10.0f;   // the blur effect's size units
    static constexpr float AnnouncementSeconds = 5.0f;

    // Protocol state; written here only (by the requests and the screen), read anywhere.
    std::optional<std::string> serverVersion; // from the last champion record; none until one arrives
    bool isOpen = false;                      // the ranking screen is open (Open, Close)
    std::string typeText; // ranking type of page requests (UpdateRankings)
    std::optional<wire::RankingInfo> rankingInfo; // the last page's ranks; none before the first page
    // The best posted so far (points, coins in one combo, belt level); saved under the Best*Key keys.
    int bestScore = 0;
    int bestCoinCombo = 0;
    int bestBelt = 0;
    // The server's base address, ending in "/"; from the settings in Awake (tools may set it first).
    std::string baseUrl;
    // This device's player id; set in Awake.
    std::string deviceId;

    // Screen references (set by the scene builder; any may be unset).
    engine::CanvasGroup* menuCanvas = nullptr;
    engine::BlurEffect* blur = nullptr;
    engine::Text* ranking1Text = nullptr;
    engine::Text* ranking2Text = nullptr;
    engine::Text* ranking3Text = nullptr;
    engine::SceneObject* nameContainer = nullptr;
    engine::InputField* nameInputText = nullptr;
    engine::Text* nameErrorText = nullptr;
    engine::RectTransform* scrollStopper = nullptr;
    engine::RectTransform* contentHolder = nullptr;
    std::vector<RankContainer*> rankContainers;
    RankContainer* rankContainerPrefab = nullptr; // hidden row whose place every copy takes
    const engine::Template* rankContainerTemplate = nullptr; // what a row copy is built from
    engine::SceneObject* titleMenu = nullptr;
    engine::Dropdown* titleDropdown = nullptr;
    engine::SceneObject* wrongVersionPopup = nullptr;
    engine::Text* versionPopText = nullptr;

    // Layout, in canvas units; measured in Start and changed by the screen here only.
    float itemHeight = 35.0f;            // one row
    engine::Vector2 defaultContentSize;  // the scroll stopper's size at start
    engine::Vector3 startingPos;         // the rows' holder's local position at start
    float containerHeight = 0.0f;        // the visible list: the screen height / 2.4 / 1.3
    int maxItems = 0;                    // rows that fit in it, less one
    int topContainerMax = 0;             // rows the scroll bounds grew by at the top and the
    int botContainerMax = 0;             // bottom (EditScrollStopper)
    RankContainer* currentMidRankContainer = nullptr; // the row at the page's centre rank
    RankContainer* actualMidRankContainer = nullptr;  // the row the view is centred on now

    // The last title announcement made (also shown in the tip box), for whoever looks; set here.
    std::string lastAnnouncement;

    // Requests.
    void GetNightSentinelData();
    engine::Routine GetLeaderboardData(std::string id, std::optional<std::string> name);
    engine::Routine PostUpdatedData(int score, int coinCombo, int belt, std::string id, std::optional<std::string> name);
    void PostEclipseData();
    void ResetStats();

    // The addresses of the requests, as sent.
    std::string ChampionUrl() const;
    std::string PageUrl(const std::string& id, const std::optional<std::string>& name) const;
    std::string PostUrl(int score, int coinCombo, int belt) const;
    std::string EclipsePostUrl(int score, int coinCombo, int belt) const;

    // Screen.
    void Open();
    void Close();
    void UpdateRankings(int type);
    void RegisterName();
    void ShowNameDialog();
    void CloseVersionPopup();
    void OpenTitleMenu();
    void CloseTitleMenu();
    void PickTitle();
    void HideMenuEntry();
    void ProcessRewardString();
    void UpdateLeaderboardData();
    void ResetLeaderboardData();
    void EditScrollStopper(bool isTop, int amount);
    // The title announcement for a new champion record (before the saved one is replaced).
    void AnnounceTitle(const wire::NightSentinelData& record);

    static std::string RankingType(int type);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine GetNightSentinelDataRequest();
    engine::Routine PostEclipseDataRequest(std::string url);
    // Step E of the protocol: stop everything in flight, then post or fetch the page.
    void PostOrFetch(const std::string& id, const std::optional<std::string>& name);
    void StoreChampion(const wire::NightSentinelData& record);
    void SetLoading(bool shown);
    void ClearRows();
    void UpdateRecentring();
    void UpdateFadeAndBlur();
    float ScreenHeightOf(const RankContainer& row) const;
    void WriteBest(const char* key, int value);
};

} // namespace Korvan
