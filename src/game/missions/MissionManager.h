#pragma once
// The three missions of the current belt: drawn at the start of an endless run when there are
// none, restored from and saved to the mission record, counted from kills, coins and run ends,
// shown as rows at the top of the screen, skippable for coins while paused. When the set is
// complete at the end of a run, the next run is the belt exam.
//
// Scene references are borrowed for the life of the scene; any may be left unset.
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "game/missions/Mission.h"

namespace engine {
class SceneObject;
class Text;
class Image;
class CanvasGroup;
} // namespace engine

namespace Korvan {

class MissionManager : public engine::Singleton<MissionManager> {
public:
    static constexpr int missionCount = 3;
    static constexpr int SkipPrice = 100;
    // Seconds: the rows appear this long into a run and stay for the fade window.
    static constexpr float RowsAppearDelay = 1.5f;
    static constexpr double RowsShownFor = 8.0;
    // Seconds the rows stay after a mission, or the whole set, is completed.
    static constexpr double CompletedShownFor = 4.0;
    // Alpha per unscaled second of the rows' fades.
    static constexpr float FadeSpeed = 2.0f;

    // The current set, in row order; empty when none is drawn (before the first run, and from
    // a completed set until the next endless run).
    std::vector<Mission> missions;

    // Scene references. Row texts 0 to 2, the header at missionCount; the skip controls (shown or
    // hidden) and the strike-through lines of the rows; the rows' fading groups, the header's at missionCount.
    std::array<engine::Text*, missionCount + 1> missionTexts{};
    std::array<engine::SceneObject*, missionCount> missionColliders{};
    std::array<engine::Image*, missionCount> missionLines{};
    std::array<engine::CanvasGroup*, missionCount + 1> missionCanvases{};
    engine::CanvasGroup* skipCanvas = nullptr;

    // What each row shows, as last written.
    std::array<std::string, missionCount> shownMissionText{};
    std::array<int, missionCount> shownTempValue{};
    std::array<bool, missionCount> shownCompleted{};
    int shownBeltLevel = INT_MIN;

    // Real types of the last completed set; kept in memory only.
    std::vector<int> oldMissionTypes;
    float missionAlpha = 0.0f;
    double missionFadeTime = 0.0; // engine time until which the rows stay visible

    bool HasMissions() const { return !missions.empty(); }

    // Start of every endless run.
    void OnGameStart();
    // A kill during an endless run: 0 an ordinary enemy or a lieutenant, 2 a special enemy,
    // 3 a special enemy in the "goku" hat.
    void OnEnemyKilled(int type);
    // A coin pickup during an endless run; the combo count is already raised.
    void OnCoinCollected(int amount);
    // End of every endless run.
    void OnGameOver();

    // Index -1 colours every row, its line and the header; else that row and its line.
    void SetColors(engine::Color color, int index);
    // Completes mission missionNo for SkipPrice coins; nothing when the wallet holds fewer, the
    // row has no mission or its mission is already complete.
    void BuyMission(int missionNo);
    // Keeps the rows on screen a while once every mission of the set is complete.
    void CheckAllMissionsCompletion();

    void SetNewMissions();
    void SaveMissions();
    void AllMissionsCompleted();
    void SetMissionFadeTime();

    // A mission of a real type, its target and text from the current belt level.
    static Mission CreateMission(int realType);
    static Mission CreateMission(int realType, int beltLevel);

    // The belt level the missions are for: the story runner's, else the saved one.
    static int BeltLevel();
    // Level 0 to 15 that targets are computed from.
    static int TargetLevel(int beltLevel);
    static int TargetFor(int realType, int beltLevel);
    // "mission0", "mission15_16", ...; empty for a type without a text.
    static std::string TextKeyFor(int realType);
    static bool PerRun(int realType);

    static int RealTypeToMissionType(int realType);
    // Draws a real type for a mission type (uniformly among those it stands for at the level).
    static int MissionTypeToRealType(int missionType, int beltLevel);
    // The mission types a set is drawn from at the level, less those of the last set while at
    // least four remain. Without weather the weather type (10) is left out: such a mission could
    // never progress, and skipping it is only possible while paused.
    static std::vector<int> MissionPool(int beltLevel, const std::vector<int>& lastRealTypes, bool weather = true);
    // The game has weather that can turn to rain or snow: a weather manager runs in the scene.
    static bool WeatherExists();

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateRow(int row, bool runGoing, bool paused, bool endless, double now);
    void FitLine(int row);
};

} // namespace Korvan
