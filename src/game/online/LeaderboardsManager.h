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
    static constexpr float FadeSpeed = 2.0f;
    static constexpr float BlurSpeed = 20.0f;
    static constexpr float BlurMaxSize = 10.0f;
    static constexpr float AnnouncementSeconds = 5.0f;

    // Protocol state.
    std::optional<std::string> serverVersion; // from the last champion record; none until one arrives
    bool isOpen = false;
    std::string typeText; // ranking type of page requests
    std::optional<wire::RankingInfo> rankingInfo;
    int bestScore = 0;
    int bestCoinCombo = 0;
    int bestBelt = 0;
    // The server's base address, ending in "/".
    std::string baseUrl;
    // This device's player id.
    std::string deviceId;

    // Screen references (set in the scene).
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

    // Layout.
    float itemHeight = 35.0f;
    engine::Vector2 defaultContentSize;
    engine::Vector3 startingPos;
    float containerHeight = 0.0f;
    int maxItems = 0;
    int topContainerMax = 0;
    int botContainerMax = 0;
    RankContainer* currentMidRankContainer = nullptr;
    RankContainer* actualMidRankContainer = nullptr;

    // The last title announcement made (also shown in the tip box), for whoever looks.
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
