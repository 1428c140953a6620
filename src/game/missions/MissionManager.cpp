/*
 * Draws, restores, counts, saves and shows the missions of the belt. A new set starts from
 * MissionPool, which yields mission types; each drawn one is turned into a real type, and
 * CreateMission adds target and text. Events go to the incomplete missions, and OnGameOver either
 * saves the set or clears it and marks the belt exam ready. The types of a completed set stay in
 * oldMissionTypes, so that the next pool can leave them out. Update brings the rows in line with
 * the set every frame; missionFadeTime is the moment up to which they stay visible together.
 */
#include "game/missions/MissionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/core/MenuManager.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/scenery/WeatherManager.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"
#include "game/story/TutorialManager.h"
#include "game/items/Belts.h"

namespace Korvan {
namespace {

// Room on each side of a row's text that its strike-through line covers.
constexpr float LineOverhang = 8.0f;

// Unscaled time keeps the pace the same whatever the time scale. At a FadeSpeed of 2 a full fade
// takes half a second.
void FadeTo(engine::CanvasGroup* group, float target) {
    if (group) group->FadeTowards(target, MissionManager::FadeSpeed * engine::Time::UnscaledDeltaTime());
}

// Compares first, because UpdateRow calls this every frame and SetActive is needed only on a
// change.
void SetShown(engine::SceneObject& object, bool shown) {
    if (object.ActiveSelf() != shown) object.SetActive(shown);
}

void SetText(engine::Text* label, const std::string& value) {
    if (label && label->text != value) label->text = value;
}

// The running tutorial's index wins over the saved one; with neither, TutorialPassed is taken.
int TutorialIndex() {
    if (TutorialManager::instance) return TutorialManager::instance->tutorialIndex;
    return SaveLoadManager::instance ? SaveLoadManager::instance->playerData.tutorialIndex : TutorialManager::TutorialPassed;
}

} // namespace

// --- types, targets and the pool --------------------------------------------------------------

int MissionManager::BeltLevel() {
    if (StoryManager::instance) return StoryManager::instance->level;
    return SaveLoadManager::instance ? SaveLoadManager::instance->playerData.storyLevel : 0;
}

// Levels above the red-black belt keep that belt's targets, and negative ones count as 0.
int MissionManager::TargetLevel(int beltLevel) { return std::clamp(beltLevel, 0, Belts::RedBlackLevel); }

int MissionManager::TargetFor(int realType, int beltLevel) {
    // Targets grow in a straight line with the level: at level 3, type 1 asks for 85 and type 4
    // for 5500. Type 20 drops its fraction, so level 1 gives 4.8 and thus 4.
    const int l = TargetLevel(beltLevel);
    switch (realType) {
    case 0: return 10 * l + 10;
    case 1: return 25 * l + 10;
    case 2: return 2 * l + 2;
    case 3: return 3 * l + 3;
    case 4: return 1500 * l + 1000;
    case 5: return 500 * l + 500;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return 25 * l + 10;
    case 15:
    case 16: return 5 * l + 10;
    case 17:
    case 18: return 2 * l + 1;
    case 19: return 10 * l + 10;
    // Single precision on purpose: the table of targets was made that way (L = 15 gives 30).
    case 20: return static_cast<int>(static_cast<float>(l) * 1.8f + 3.0f);
    // A mission with a target of 0 already counts as completed at value 0.
    default: return 0;
    }
}

std::string MissionManager::TextKeyFor(int realType) {
    if ((realType >= 0 && realType <= 5) || (realType >= 17 && realType <= 20)) return "mission" + std::to_string(realType);
    if (realType >= 9 && realType <= 14) return "mission" + std::to_string(realType);
    if (realType == 15 || realType == 16) return "mission15_16";
    return "";
}

// Types listed here start again from 0 after a run that leaves them incomplete; the others carry
// their value from run to run.
bool MissionManager::PerRun(int realType) {
    switch (realType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 17:
    case 18:
    case 19: return true;
    default: return false;
    }
}

// Folds real types into the mission type they were drawn from, for MissionPool. The two numberings
// overlap and must not be mixed: real type 11 counts dagger kills and gives 9, while mission type
// 11 stands for the real types 17 to 19.
int MissionManager::RealTypeToMissionType(int realType) {
    if (realType == 2 || realType == 3) return 2;
    if (realType >= 9 && realType <= 14) return 9;
    if (realType == 15 || realType == 16) return 10;
    if (realType >= 17 && realType <= 19) return 11;
    if (realType == 20) return 12;
    return realType;
}

int MissionManager::MissionTypeToRealType(int missionType, int beltLevel) {
    switch (missionType) {
    case 2: {
        // Combos join the coins in one run only from the yellow-black belt on.
        std::vector<int> types = {3};
        if (beltLevel > 3) types.push_back(2);
        // Relies on Range leaving out its upper bound, so the index runs from 0 to size - 1.
        return types[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(types.size())))];
    }
    case 9: {
        // Weapon categories in the order the belts open them.
        static constexpr std::array<std::pair<int, int>, 6> byLevel = {{{1, 10}, {2, 11}, {3, 12}, {4, 13}, {5, 14}, {6, 9}}};
        // At level 3 the list is 10, 11 and 12; from level 6 on it holds all six categories.
        std::vector<int> types;
        for (const auto& [level, type] : byLevel)
            if (beltLevel >= level) types.push_back(type);
        // Reached only with a level below 1. MissionPool offers weapon missions from level 2 on,
        // so a set drawn by SetNewMissions does not come here.
        if (types.empty()) {
            engine::Log::Warning("[MissionManager] no weapon mission before the first belt; counting fist kills");
            return 13;
        }
        return types[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(types.size())))];
    }
    case 10: return engine::Random::Range(0, 2) == 0 ? 15 : 16;
    case 11: return 17 + engine::Random::Range(0, 3);
    case 12: return 20;
    // The pool's remaining types, 0, 1, 4 and 5, have the same number on both sides.
    default: return missionType;
    }
}

bool MissionManager::WeatherExists() { return WeatherManager::instance != nullptr; }

std::vector<int> MissionManager::MissionPool(int beltLevel, const std::vector<int>& lastRealTypes, bool weather) {
    // Below level 2 these five are the whole pool; from level 2 on it has seven entries, or eight
    // with weather.
    std::vector<int> pool = {0, 1, 4, 5, 11};
    if (beltLevel >= 2) {
        pool.push_back(9);
        if (weather) pool.push_back(10);
        pool.push_back(2);
    }
    for (int realType : lastRealTypes) {
        // Striking stops at three entries, just enough for a full set. At level 0, a last set of
        // 0, 1 and 4 strikes 0 and 1, and then 4 stays in with 5 and 11, so it can come up again.
        if (pool.size() < 4) break;
        const auto it = std::find(pool.begin(), pool.end(), RealTypeToMissionType(realType));
        if (it != pool.end()) pool.erase(it);
    }
    return pool;
}

Mission MissionManager::CreateMission(int realType) { return CreateMission(realType, BeltLevel()); }

Mission MissionManager::CreateMission(int realType, int beltLevel) {
    const int target = TargetFor(realType, beltLevel);
    const std::string key = TextKeyFor(realType);
    // The target goes to CountText together with the key, and then into the placeholder of the
    // text that comes back. A type without a key gets an empty text and no lookup.
    std::string text = key.empty() ? std::string() : engine::TextFormat::Format(LanguageManager::CountText(key, target), target);
    return Mission(realType, target, PerRun(realType), std::move(text));
}

// --- lifecycle --------------------------------------------------------------------------------

void MissionManager::Start() {
    missions.clear();
    if (!SaveLoadManager::instance) return;
    // The record holds just type and value, so target and text are worked out anew from the
    // current belt level.
    for (const MissionsData& entry : SaveLoadManager::instance->missionData.missionsData) {
        Mission mission = CreateMission(entry.type);
        mission.currentValue = entry.value;
        mission.tempValue = entry.value;
        missions.push_back(std::move(mission));
    }
    // The extra missions stay in the set: they are counted and saved, and the set is not complete
    // without them. Just the rows stop at missionCount.
    if (missions.size() > missionCount)
        engine::Log::Warning("[MissionManager] the saved set holds " + std::to_string(missions.size()) +
                             " missions; only the first " + std::to_string(missionCount) + " are shown");
}

// --- the set ----------------------------------------------------------------------------------

void MissionManager::SetNewMissions() {
    const int level = BeltLevel();
    std::vector<int> pool = MissionPool(level, oldMissionTypes, WeatherExists());
    missions.clear();
    for (int k = 0; k < missionCount && !pool.empty(); ++k) {
        const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
        const int missionType = pool[static_cast<std::size_t>(at)];
        // Taking the drawn type out keeps one mission type from appearing twice in a set.
        pool.erase(pool.begin() + at);
        missions.push_back(CreateMission(MissionTypeToRealType(missionType, level), level));
    }
    // Saved as soon as it is drawn, so that a restart brings back this set instead of drawing
    // another.
    SaveMissions();
}

void MissionManager::SaveMissions() {
    SaveLoadManager* save = SaveLoadManager::instance;
    if (!save) return;
    // The record is rebuilt from the set. An empty set leaves an empty record, which Start reads
    // as no missions, and the next endless run then draws new ones.
    save->missionData.missionsData.clear();
    for (const Mission& mission : missions) save->missionData.missionsData.emplace_back(mission.type, mission.currentValue);
    save->SaveMissionData();
}

void MissionManager::AllMissionsCompleted() {
    oldMissionTypes.clear();
    // Must come before the clear: SetNewMissions later hands these types to MissionPool.
    for (const Mission& mission : missions) oldMissionTypes.push_back(mission.type);
    missions.clear();
    if (SceneManager::instance) SceneManager::instance->isBeltExamReady = true;
    // Set before SaveMissions writes missionData, so the ready exam and the emptied set are saved
    // together.
    if (SaveLoadManager::instance) SaveLoadManager::instance->missionData.beltExamReady = true;
    SaveMissions();
}

void MissionManager::CheckAllMissionsCompletion() {
    // An empty set would otherwise pass the loop below as complete.
    if (!HasMissions()) return;
    for (Mission& mission : missions)
        if (!mission.IsCompleted()) return;
    // The exam opens only when the run ends.
    missionFadeTime = engine::Time::CurrentTimeExact() + CompletedShownFor;
}

void MissionManager::SetMissionFadeTime() { missionFadeTime = engine::Time::CurrentTimeExact() + RowsShownFor; }

// --- events -----------------------------------------------------------------------------------

void MissionManager::OnGameStart() {
    // The call comes 1.5 seconds into the run and opens a window of 8 seconds, so the rows do not
    // appear right at the start.
    Invoke(&MissionManager::SetMissionFadeTime, RowsAppearDelay);
    SetColors(engine::Color::Black(), -1);
    if (!HasMissions()) {
        SetNewMissions();
        return;
    }
    // Since the last run ended, a per-run mission has still shown the value reached there; its row
    // now falls back to the reset one.
    for (Mission& mission : missions)
        if (!mission.IsCompleted() && mission.resetAtGameOver) mission.tempValue = mission.currentValue;
}

// Completed missions get no further events, so their value stays put and the completion sound is
// not played a second time.
void MissionManager::OnEnemyKilled(int type) {
    // By index: a completion inside the loop looks at the whole set.
    for (std::size_t i = 0; i < missions.size(); ++i)
        if (!missions[i].IsCompleted()) missions[i].OnEnemyKilled(type);
}

void MissionManager::OnCoinCollected(int amount) {
    for (std::size_t i = 0; i < missions.size(); ++i)
        if (!missions[i].IsCompleted()) missions[i].OnCoinCollected(amount);
}

void MissionManager::OnGameOver() {
    missionFadeTime = engine::Time::CurrentTimeExact();
    // Without this, an empty set would count as complete below and mark the exam ready.
    if (!HasMissions()) return;
    bool incomplete = false;
    for (Mission& mission : missions) {
        if (mission.IsCompleted()) continue;
        mission.OnGameOver();
        // A second look, because OnGameOver may just have completed a RunsPlayed mission by
        // counting this run.
        if (mission.IsCompleted()) continue;
        incomplete = true;
        // The row keeps showing the run's value until the next run starts.
        if (mission.resetAtGameOver) mission.currentValue = 0;
    }
    if (incomplete) SaveMissions();
    else AllMissionsCompleted();
}

void MissionManager::BuyMission(int missionNo) {
    if (missionNo < 0 || missionNo >= static_cast<int>(missions.size())) {
        engine::Log::Warning("[MissionManager] no mission to skip in row " + std::to_string(missionNo));
        return;
    }
    Mission& mission = missions[static_cast<std::size_t>(missionNo)];
    MonetizationManager* wallet = MonetizationManager::instance;
    // A completed mission has no skip control; a stray call must not take coins for nothing.
    if (!wallet || wallet->coins < SkipPrice || mission.IsCompleted()) return;

    wallet->GetCoins(-SkipPrice, false);
    if (AnalyticsManager::instance) AnalyticsManager::instance->CoinsSpent(SkipPrice, "mission", "skip");
    // Spending is not losing: the run's coins won stay as they were.
    if (EndlessManager::instance && EndlessManager::instance->coinAmount >= 0) EndlessManager::instance->coinAmount -= SkipPrice;
    wallet->SaveCoins();
    // The balance goes to the store together with the completed mission.
    if (SaveLoadManager::instance) SaveLoadManager::instance->SavePlayerData();

    // Value and target being equal satisfies IsCompleted in both directions of its comparison.
    mission.currentValue = mission.targetValue;
    mission.tempValue = mission.targetValue;
    if (AudioManager::instance) AudioManager::instance->MissionCompletedSound();
    mission.completeTime = engine::Time::CurrentTimeExact();
    // Needs the new value in place, so that skipping the last open mission keeps all rows up for a
    // while. The exam still waits for OnGameOver.
    CheckAllMissionsCompletion();
    SaveMissions();
}

void MissionManager::SetColors(engine::Color color, int index) {
    if (!HasMissions()) return;
    if (index == -1) {
        for (int i = 0; i < missionCount; ++i) {
            if (engine::Text* row = missionTexts[static_cast<std::size_t>(i)]) row->color = color;
            if (engine::Image* line = missionLines[static_cast<std::size_t>(i)]) line->color = color;
        }
        if (engine::Text* header = missionTexts[missionCount]) header->color = color;
        return;
    }
    // missionCount, the header's place, is refused here too, so the header changes colour only
    // with -1.
    if (index < 0 || index >= missionCount) return;
    if (engine::Text* row = missionTexts[static_cast<std::size_t>(index)]) row->color = color;
    if (engine::Image* line = missionLines[static_cast<std::size_t>(index)]) line->color = color;
}

// --- display ----------------------------------------------------------------------------------

void MissionManager::Update() {
    const SceneManager* scene = SceneManager::instance;
    const bool runGoing = scene && scene->gameStarted;
    const bool endless = scene && scene->isEndless;
    const bool paused = MenuManager::instance && MenuManager::instance->isPaused;
    const double now = engine::Time::CurrentTimeExact();
    // The rows show only in an endless run: while the fade window is open, or for as long as the
    // game is paused.
    missionAlpha = runGoing && endless && (now <= missionFadeTime || paused) ? 1.0f : 0.0f;
    // Outside a run, or before the tutorial is all done, this also holds back a row that would
    // stay up for its own completion.
    const bool forcedOff = !runGoing || TutorialIndex() < TutorialManager::AllDone;

    for (int i = 0; i < missionCount; ++i) UpdateRow(i, !forcedOff, paused, endless, now);

    // The header follows the common alpha alone, whereas a row may stay up by itself after its
    // mission is completed.
    FadeTo(missionCanvases[missionCount], forcedOff ? 0.0f : missionAlpha);

    const int beltLevel = BeltLevel() + 1;
    // The header names the belt one above the current level. It is rebuilt only when that number
    // changes, and the INT_MIN start value makes the first frame write it.
    if (beltLevel != shownBeltLevel) {
        shownBeltLevel = beltLevel;
        SetText(missionTexts[missionCount],
                engine::TextFormat::Format(LanguageManager::Text("colorBeltMissions"),
                                           UpperText(ItemManager::LevelToBeltString(beltLevel))));
    }

    FadeTo(skipCanvas, paused && endless ? 1.0f : 0.0f);
}

void MissionManager::UpdateRow(int row, bool shownAtAll, bool paused, bool endless, double now) {
    const std::size_t i = static_cast<std::size_t>(row);
    engine::Text* text = missionTexts[i];
    engine::SceneObject* skip = missionColliders[i];
    // Rows beyond the set, which means every row while no set is drawn, lose their text and skip
    // control.
    if (i >= missions.size()) {
        if (skip) SetShown(*skip, false);
        if (text) SetShown(text->Object(), false);
        return;
    }
    Mission& mission = missions[i];
    if (text) SetShown(text->Object(), true);
    const bool completed = mission.IsCompleted();
    // Text and line are redone only when something visible has changed. The progress is not
    // compared for a completed mission, whose row shows no number; an incomplete one ends in its
    // value, such as " (7)".
    if (mission.text != shownMissionText[i] || completed != shownCompleted[i] ||
        (!completed && mission.tempValue != shownTempValue[i])) {
        shownMissionText[i] = mission.text;
        shownCompleted[i] = completed;
        shownTempValue[i] = mission.tempValue;
        SetText(text, completed ? mission.text : mission.text + " (" + std::to_string(mission.tempValue) + ")");
        // Runs after the new text is in the label, because the line takes its length from the
        // label's width.
        FitLine(row);
    }
    if (engine::Image* line = missionLines[i]) SetShown(line->Object(), completed);
    if (skip) SetShown(*skip, !completed && paused && endless);

    // Keeps a freshly completed row up on its own: completed at 10, it shows until 14 even if the
    // common window has closed. Missions restored as complete have a completeTime of 0 and get no
    // such time.
    const bool ownShown = mission.completeTime > 0.0 && now < mission.completeTime + CompletedShownFor;
    const float target = shownAtAll ? std::max(missionAlpha, ownShown ? 1.0f : 0.0f) : 0.0f;
    FadeTo(missionCanvases[i], target);
}

void MissionManager::FitLine(int row) {
    engine::Text* text = missionTexts[static_cast<std::size_t>(row)];
    engine::Image* line = missionLines[static_cast<std::size_t>(row)];
    engine::RectTransform* rect = line ? line->Rect() : nullptr;
    if (!text || !rect) return;
    // A text 200 wide gets a line of 216, 8 over on each side.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, text->PreferredWidth() + 2.0f * LineOverhang);
}

} // namespace Korvan
