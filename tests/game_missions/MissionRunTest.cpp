// The missions in the game scene: drawing, restoring and saving, counting from kills, coins
// and run ends, per-run resets, the rows, skipping for coins, and the belt exam made ready.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "testing/RunFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MenuManager.h"
#include "game/core/StartBeltBadge.h"
#include "game/scenery/WeatherManager.h"
#include "game/story/StoryManager.h"

namespace scoringtest {
namespace {

using Korvan::Mission;
using nlohmann::json;

// Builds the stored mission record from pairs of type and value. Target, text and the per-run flag
// are not part of it, as they are worked out again from the type and the belt level on loading.
// The list starts as an array so that an empty set is written as [] and not as null.
std::string Record(const std::vector<std::pair<int, int>>& missions, bool examReady = false) {
    json list = json::array();
    for (const auto& [type, value] : missions) list.push_back({{"type", type}, {"value", value}});
    return json{{"missionsData", list}, {"beltExamReady", examReady}}.dump();
}

class MissionRunTest : public RunTest {
protected:
    // Reads the record back from the store, so a test sees what was saved and not what the manager
    // holds in memory.
    json StoredMissions() { return json::parse(h->Store().GetString(Korvan::SaveLoadManager::MissionDataKey)); }
    std::vector<int> Values() {
        std::vector<int> values;
        for (const Mission& m : Missions().missions) values.push_back(m.currentValue);
        return values;
    }
    std::vector<int> Types() {
        std::vector<int> types;
        for (const Mission& m : Missions().missions) types.push_back(m.type);
        return types;
    }
    // Valid from 0 to missionCount inclusive: the last index is the heading with the belt's name,
    // not a mission.
    engine::Text* Row(int i) { return Missions().missionTexts[static_cast<std::size_t>(i)]; }
    float RowAlpha(int i) { return Missions().missionCanvases[static_cast<std::size_t>(i)]->alpha; }
    // Sets only the flag. The rows and skip controls follow in later frames, so a test has to step
    // or advance before it checks them.
    void Pause(bool paused) { Korvan::MenuManager::instance->isPaused = paused; }
};

TEST_F(MissionRunTest, TheFirstEndlessRunDrawsASetOfDifferentMissionTypesAndSavesIt) {
    Boot();
    // Booting without a record draws nothing; the set is made when the endless run starts.
    EXPECT_FALSE(Missions().HasMissions());
    StartQuietRun();
    ASSERT_EQ(Missions().missions.size(), 3u);
    std::set<int> missionTypes;
    // Compared by mission type, because two different real types such as 17 and 18 would still be
    // the same kind of mission.
    for (const Mission& m : Missions().missions) missionTypes.insert(MissionManager::RealTypeToMissionType(m.type));
    EXPECT_EQ(missionTypes.size(), 3u);
    const json stored = StoredMissions();
    ASSERT_EQ(stored["missionsData"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stored["missionsData"][i]["type"], Missions().missions[i].type);
        EXPECT_EQ(stored["missionsData"][i]["value"], 0);
    }
}

TEST_F(MissionRunTest, LowBeltsNeverDrawWeaponWeatherComboOrOneRunCoinMissions) {
    Boot();
    // These are real types, the numbers a mission carries. They belong to mission types 2, 9 and
    // 10, which join the pool only at level 2.
    const std::set<int> laterTypes = {2, 3, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int level : {0, 1}) {
        Korvan::StoryManager::instance->level = level;
        for (int draw = 0; draw < 60; ++draw) {
            Missions().SetNewMissions();
            for (int type : Types()) EXPECT_EQ(laterTypes.count(type), 0u) << "level " << level << " type " << type;
        }
    }
}

TEST_F(MissionRunTest, AfterACompletedSetTheNextDrawAvoidsItsTypesWhileTheBeltPoolAllows) {
    Boot();
    Korvan::StoryManager::instance->level = 2;
    // Real types of the set just completed. The level 2 pool of eight loses 0, 1 and 4, and what
    // remains is 5, 11, 9, 2 and, with weather, 10.
    Missions().oldMissionTypes = {0, 1, 4};
    // The weather mission joins them only in a game with weather.
    std::set<int> allowed = {5, 11, 9, 2};
    if (MissionManager::WeatherExists()) allowed.insert(10);
    std::set<int> seen;
    for (int draw = 0; draw < 80; ++draw) {
        Missions().SetNewMissions();
        for (int type : Types()) {
            const int missionType = MissionManager::RealTypeToMissionType(type);
            EXPECT_EQ(allowed.count(missionType), 1u) << type;
            seen.insert(missionType);
        }
    }
    // Equality works both ways: nothing outside the allowed types was drawn, and over 80 sets each
    // allowed type came up at least once.
    EXPECT_EQ(seen, allowed);
}

TEST_F(MissionRunTest, ASavedSetIsRestoredWithItsProgressAndTexts) {
    // At belt level 1 type 1 has the target 10 + 25 = 35 and type 15 has 10 + 5 = 15, which is
    // where the numbers in the texts below come from.
    Boot(R"("storyLevel":1)", Record({{1, 7}, {19, 3}, {15, 4}}));
    ASSERT_EQ(Types(), (std::vector<int>{1, 19, 15}));
    EXPECT_EQ(Values(), (std::vector<int>{7, 3, 4}));
    // The value shown in the row starts from the restored progress, not from zero.
    EXPECT_EQ(Missions().missions[0].tempValue, 7);
    EXPECT_EQ(Missions().missions[0].text, "Defeat 35 enemies");
    EXPECT_EQ(Missions().missions[2].text, "Defeat 15 enemies in rain or snow");
    // The flag isn't in the record, so it must have been set again from type 19.
    EXPECT_TRUE(Missions().missions[1].resetAtGameOver);
}

TEST_F(MissionRunTest, KillsCountByKindWeaponAndWeather) {
    BootAndStart("", Record({{1, 0}, {17, 0}, {18, 0}}));
    KillNew(0);
    KillNew(2);
    KillNew(3);
    // All three kills count for type 1, while types 17 and 18 each take only one of the kinds 2
    // and 3.
    EXPECT_EQ(Values(), (std::vector<int>{3, 1, 1}));

    // Replaces the set in place, so the three new missions count from zero in the run already
    // under way.
    Missions().missions = {MissionManager::CreateMission(13), MissionManager::CreateMission(11),
                           MissionManager::CreateMission(16)};
    auto* weather = Korvan::WeatherManager::instance;
    if (!weather) {
        // A weather mission saved where the game has no weather counts every kill.
        KillNew();
        EXPECT_EQ(Values(), (std::vector<int>{1, 0, 1}));
        weather = h->GetScene().CreateObject("Weather").AddComponent<Korvan::WeatherManager>();
        h->Step();
    } else {
        KillNew();
        // What this kill does to the weather mission depends on the weather of the moment, so the
        // value is set to 1. Both branches then go on from {1, 0, 1}.
        Missions().missions[2].currentValue = 1;
    }
    weather->activeWeather = Korvan::WeatherManager::Clear;
    KillNew();
    EXPECT_EQ(Values(), (std::vector<int>{2, 0, 1})); // fists count, daggers and clear skies do not
    weather->activeWeather = Korvan::WeatherManager::Snow;
    KillNew();
    EXPECT_EQ(Values(), (std::vector<int>{3, 0, 2}));
}

TEST_F(MissionRunTest, PointsAndCoinsDriveTheirMissions) {
    BootAndStart("", Record({{4, 0}, {5, 0}, {2, 0}}));
    for (int i = 0; i < 4; ++i) KillNew(i == 1 ? 2 : 0);
    // The four kills are worth 450 points together. Points in total and points without coins stay
    // equal until the first coin.
    EXPECT_EQ(Values(), (std::vector<int>{450, 450, 0}));
    h->Step();
    ReachCoin();
    // A coin resets the points without coins, its mission's progress too.
    EXPECT_EQ(Values(), (std::vector<int>{450, 0, 1}));
    EXPECT_EQ(Endless().pointWithoutCoins, 0);
    ReachCoin();
    EXPECT_EQ(Values(), (std::vector<int>{450, 0, 2}));
    // Type 2 has a target of 2 at level 0, so the second coin completes it.
    EXPECT_TRUE(Missions().missions[2].IsCompleted());
    KillNew();
    // The total goes on from 450 to 550, while the points without coins start again from zero and
    // reach 100.
    EXPECT_EQ(Values(), (std::vector<int>{550, 100, 2}));
}

TEST_F(MissionRunTest, OneRunMissionsStartTheNextRunAtZeroAndOthersKeepTheirProgress) {
    // Types 19 and 3 are per-run missions and type 1 is not, so the same two kills must be lost
    // for one and kept for the other.
    BootAndStart("", Record({{19, 0}, {1, 0}, {3, 0}}));
    KillNew();
    KillNew();
    EndRun();
    EXPECT_EQ(Values(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(Missions().missions[0].tempValue, 2); // the row keeps the run's value
    // The reset is saved as well, so loading the record can't bring back the finished run's
    // progress.
    EXPECT_EQ(StoredMissions()["missionsData"][0]["value"], 0);
    EXPECT_EQ(StoredMissions()["missionsData"][1]["value"], 2);
    StartQuietRun();
    // The old value leaves the row only when the next run starts, not when the last one ends.
    EXPECT_EQ(Missions().missions[0].tempValue, 0);
    KillNew();
    EXPECT_EQ(Values(), (std::vector<int>{1, 3, 0}));
}

TEST_F(MissionRunTest, ACompletionByAKillRecoloursTheRowsAndOneByACoinDoesNot) {
    // Types 1 and 0 both have a target of 10 at this belt, so one kill completes the first and one
    // coin the second.
    BootAndStart("", Record({{1, 9}, {0, 9}, {4, 0}}));
    const engine::Color white = engine::Color::White();
    // The index -1 colours all rows. White is set first so that black afterwards can only come
    // from the completion.
    Missions().SetColors(white, -1);
    h->Step();
    KillNew();
    ASSERT_TRUE(Missions().missions[0].IsCompleted());
    // The upper bound is inclusive because the heading is recoloured along with the missions.
    for (int i = 0; i <= MissionManager::missionCount; ++i) EXPECT_EQ(Row(i)->color, engine::Color::Black()) << i;
    EXPECT_EQ(Missions().missionLines[0]->color, engine::Color::Black());

    // The kill has left the rows black, so they are made white again before the coin is tried.
    Missions().SetColors(white, -1);
    h->Step();
    ReachCoin();
    ASSERT_TRUE(Missions().missions[1].IsCompleted());
    for (int i = 0; i <= MissionManager::missionCount; ++i) EXPECT_EQ(Row(i)->color, white) << i;

    // An index from 0 up colours that one row and its strike-through line and leaves the others as
    // they were.
    Missions().SetColors(engine::Color::Red(), 2);
    EXPECT_EQ(Row(2)->color, engine::Color::Red());
    EXPECT_EQ(Missions().missionLines[2]->color, engine::Color::Red());
    EXPECT_EQ(Row(1)->color, white);
}

TEST_F(MissionRunTest, TheRowsShowTheSetAtTheStartOfARunAndForAWhileAfterACompletion) {
    BootAndStart("", Record({{1, 9}, {0, 3}, {19, 0}}));
    EXPECT_EQ(Row(MissionManager::missionCount)->text, "WHITE BELT MISSIONS");
    EXPECT_EQ(Row(0)->text, "Defeat 10 enemies (9)");
    EXPECT_EQ(Row(1)->text, "Collect 10 coins (3)");
    EXPECT_FALSE(Missions().missionLines[0]->Object().ActiveSelf());
    // Shown from 1.5 s into the run to 9.5 s.
    h->Advance(1.6f);
    EXPECT_FLOAT_EQ(RowAlpha(0), 1.0f);
    EXPECT_FLOAT_EQ(RowAlpha(MissionManager::missionCount), 1.0f);
    // This makes 10.1 s since the run began, past the 9.5 s at which the rows are gone.
    h->Advance(8.5f);
    EXPECT_FLOAT_EQ(RowAlpha(0), 0.0f);
    EXPECT_FLOAT_EQ(RowAlpha(MissionManager::missionCount), 0.0f);

    // A completed mission's row comes back for 4 s, struck through.
    KillNew();
    h->Advance(0.6f);
    // A completed mission's text drops its count, while the open mission in row 2 shows its new
    // value even though its row isn't on show.
    EXPECT_EQ(Row(0)->text, "Defeat 10 enemies");
    EXPECT_TRUE(Missions().missionLines[0]->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(RowAlpha(0), 1.0f);
    EXPECT_FLOAT_EQ(RowAlpha(1), 0.0f);
    EXPECT_EQ(Row(2)->text, "Defeat 10 enemies in one run (1)");
    // With the 0.6 s before it this is 4.6 s after the kill, beyond the 4 s of display.
    h->Advance(4.0f);
    EXPECT_FLOAT_EQ(RowAlpha(0), 0.0f);

    // Paused, every row shows with its skip control.
    Pause(true);
    h->Advance(0.6f);
    EXPECT_FLOAT_EQ(RowAlpha(1), 1.0f);
    EXPECT_FLOAT_EQ(Missions().skipCanvas->alpha, 1.0f);
    // Mission 0 is complete and so has nothing to skip; only open missions get an active control.
    EXPECT_FALSE(Missions().missionColliders[0]->ActiveSelf());
    EXPECT_TRUE(Missions().missionColliders[1]->ActiveSelf());
    Pause(false);
    h->Advance(0.6f);
    EXPECT_FALSE(Missions().missionColliders[1]->ActiveSelf());
    EXPECT_FLOAT_EQ(Missions().skipCanvas->alpha, 0.0f);
}

TEST_F(MissionRunTest, NoRowsDuringTheTutorial) {
    Boot(R"("tutorialIndex":3)", Record({{1, 0}, {0, 0}, {19, 0}}));
    Scene().StartGame();
    h->Step();
    // Pushes the end of the display far ahead. missionAlpha then stays at 1, so rows that are
    // still invisible are hidden by the tutorial and not by the timer.
    Missions().missionFadeTime = Now() + 100.0;
    h->Advance(1.0f);
    ASSERT_TRUE(Scene().gameStarted);
    EXPECT_FLOAT_EQ(Missions().missionAlpha, 1.0f);
    EXPECT_FLOAT_EQ(RowAlpha(0), 0.0f);
    EXPECT_FLOAT_EQ(RowAlpha(MissionManager::missionCount), 0.0f);
}

TEST_F(MissionRunTest, SkippingCostsAHundredCoinsAndLeavesTheRunsCoinsWonAlone) {
    BootAndStart(R"("coins":250)", Record({{1, 0}, {0, 0}, {19, 0}}));
    Pause(true);
    h->Step();
    engine::SceneObject* skip = Missions().missionColliders[1];
    ASSERT_TRUE(skip->ActiveSelf());
    // Goes through the button's own submit handler, so the link from the control to the purchase
    // is tested too.
    skip->GetComponent<engine::Button>()->OnSubmit({});
    EXPECT_EQ(Coins().coins, 150);
    // Paying must not show up as a loss in the coins won during this run, although the purse drops
    // from 250 to 150.
    EXPECT_EQ(Endless().CoinsWon(), 0);
    EXPECT_TRUE(Missions().missions[1].IsCompleted());
    // Skipping raises the progress to the target of 10, so the ordinary completion check holds
    // without a separate flag.
    EXPECT_EQ(Missions().missions[1].currentValue, 10);
    // The mission and the purse are both saved at once, so the stored progress and the stored
    // coins belong together.
    EXPECT_EQ(StoredMissions()["missionsData"][1]["value"], 10);
    EXPECT_EQ(json::parse(h->Store().GetString(Korvan::SaveLoadManager::PlayerDataKey))["coins"], 150);
    h->Step();
    EXPECT_FALSE(skip->ActiveSelf());

    Missions().BuyMission(1); // already complete: no coins taken
    // An index outside the set is ignored and costs nothing.
    Missions().BuyMission(7);
    EXPECT_EQ(Coins().coins, 150);
    Missions().BuyMission(0);
    EXPECT_EQ(Coins().coins, 50);
    // With 50 coins left the price of 100 can't be met, so neither the coins nor the mission may
    // change.
    Missions().BuyMission(2); // too few coins
    EXPECT_EQ(Coins().coins, 50);
    EXPECT_FALSE(Missions().missions[2].IsCompleted());
}

TEST_F(MissionRunTest, TheBeltExamIsReadyOnlyOnceTheRunThatCompletedTheSetEnds) {
    // Mission 0 lacks one kill, mission 1 is already complete and mission 2 is open. The 100 coins
    // pay for exactly one skip.
    BootAndStart(R"("coins":100)", Record({{1, 9}, {0, 10}, {19, 0}}));
    // Lets the display at the start of the run pass, so rows seen later are there because of the
    // completion.
    h->Advance(10.0f);
    KillNew();
    Pause(true);
    Missions().BuyMission(2); // the last one, skipped while paused
    for (Mission& m : Missions().missions) EXPECT_TRUE(m.IsCompleted());
    EXPECT_NEAR(Missions().missionFadeTime, Now() + MissionManager::CompletedShownFor, 1e-6);
    // A complete set alone doesn't open the exam: neither the scene nor the save has the flag
    // while the run goes on.
    EXPECT_FALSE(Scene().isBeltExamReady);
    EXPECT_FALSE(Save().missionData.beltExamReady);
    Pause(false);
    h->Advance(3.5f);
    EXPECT_FLOAT_EQ(RowAlpha(MissionManager::missionCount), 1.0f);

    // Ending the run empties the set, keeps its real types for the next draw to avoid, and raises
    // the exam flag in both the scene and the record.
    EndRun();
    EXPECT_TRUE(Scene().isBeltExamReady);
    EXPECT_FALSE(Missions().HasMissions());
    EXPECT_EQ(Missions().oldMissionTypes, (std::vector<int>{1, 0, 19}));
    EXPECT_EQ(StoredMissions(), json::parse(R"({"missionsData":[],"beltExamReady":true})"));
    h->Step();
    EXPECT_TRUE(Scene().beltBadge->beltImage->Object().ActiveSelf());

    // The next run is the exam itself; a set for the belt comes with the next endless run.
    Scene().StartGame();
    EXPECT_FALSE(Scene().isEndless);
    EXPECT_FALSE(Missions().HasMissions());
}

TEST_F(MissionRunTest, AFailedExamLeadsToANewSetForTheSameBelt) {
    // No missions and the flag set: the state a finished run leaves behind, so the next start is
    // the exam.
    Boot("", Record({}, true));
    Scene().StartGame();
    // Untouched, the exam's speeches pass by themselves and the opponent strikes the fighter down.
    ASSERT_TRUE(h->AdvanceUntil([&] { return Scene().currentState == SceneManager::State::gameOver; }, 40.0f));
    // Losing clears the flag, and so the next run is endless again and draws a new set.
    EXPECT_FALSE(Save().missionData.beltExamReady);
    h->Advance(1.5f);
    StartQuietRun();
    EXPECT_TRUE(Scene().isEndless);
    EXPECT_EQ(Missions().missions.size(), 3u);
    // The heading still names the white belt, since a failed exam doesn't raise the level.
    EXPECT_EQ(Row(MissionManager::missionCount)->text, "WHITE BELT MISSIONS");
}

} // namespace
} // namespace scoringtest
