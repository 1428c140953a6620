// Belt exams played through the whole scene: the introduction, the fight, the finishing move,
// the belt, and what is saved; a failed exam and its retry; the top-belt fights.
#include "StoryFixture.h"

#include "game/scoring/ScoreTexts.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/platform/Device.h"
#include "game/core/MenuManager.h"
#include "game/scoring/RunTally.h"
#include "game/items/StatManager.h"

namespace storytest {
namespace {

using Korvan::LevelStep_Speech;

// Plays belt exams through the whole scene: an exam is booted at a saved level, the game started,
// the introduction tapped through and the fight fought out or cut short. The opponent's full set
// of hit sides exists only after the introduction, so tests read it from then on. Lower belts
// raise the level by one when the won belt is taken, while from the black belt exam on the level
// is the number of hits landed. Starting an exam uses it up, and several tests shut down and boot
// again to see what was really saved.
int SpeechCount(const StoryManager& story) {
    int n = 0;
    for (const auto& step : story.levelSteps)
        if (dynamic_cast<const LevelStep_Speech*>(step.get())) ++n;
    return n;
}

TEST_F(StoryTest, TheWhiteBeltExamFromTheFirstSpeechToTheSavedBelt) {
    BootExam(0);
    // The tally is static and may already hold passes from earlier tests in this process, so the
    // end of the test compares against this value and not against 1.
    const long long passedBefore = Korvan::RunTally::examsPassed;
    Scene().StartGame();
    // The exam is used up before its first step plays.
    EXPECT_FALSE(Scene().isEndless);
    EXPECT_FALSE(SavedMissions()["beltExamReady"].get<bool>());
    EXPECT_FALSE(Scene().inputStarted);
    ASSERT_NE(Story().miniboss, nullptr);
    const Npc& boss = *Story().miniboss.Get();
    // The first step has already left the queue and is running, hence the + 1: 17 waiting steps
    // make 18.
    EXPECT_EQ(Story().levelSteps.size() + 1, 18u);
    EXPECT_EQ(SpeechCount(Story()), 4);
    EXPECT_EQ(Korvan::MenuManager::instance->bossNameText->text, "Paperboy");

    // The opponent runs in from beyond the right edge, dressed from the catalogue.
    ASSERT_TRUE(h->AdvanceUntil([&] { return dynamic_cast<LevelStep_Speech*>(Story().currentStep.get()) != nullptr; }, 5.0f));
    ASSERT_NE(boss.currentWeapon, nullptr);
    ASSERT_NE(boss.currentHat, nullptr);
    EXPECT_EQ(boss.currentWeapon->id, "fist6");
    EXPECT_EQ(boss.currentHat->id, "paperbag");
    // It stands one unit inside the edge of the view it ran into.
    EXPECT_GT(boss.X(), PlayerX() + 4.0f);
    // The opponent stands still during the speeches and gets its fighting speed only when the
    // introduction is over.
    EXPECT_FLOAT_EQ(boss.speed, 0.0f);
    EXPECT_TRUE(boss.skeletonAnimation->FlipX());
    // The first line is the opponent's, over its head; the second the player's.
    EXPECT_EQ(Dialog().relativeText->target, boss.head);
    // The line must be fully shown before its text can be compared as a whole, and before the tap
    // below can count as moving on to the next speech.
    ASSERT_TRUE(h->AdvanceUntil([&] { return Dialog().Complete(); }, 5.0f));
    EXPECT_EQ(Dialog().textBox->text, "Hey! Nobody rides my delivery train \nfor free! ");
    h->TapRight();
    h->Step(2);
    EXPECT_EQ(Dialog().relativeText->target, Fighter().head);

    ASSERT_TRUE(TapThroughIntro());
    EXPECT_TRUE(Scene().inputStarted);
    EXPECT_FLOAT_EQ(Scene().targetCameraZ, -7.0f);
    EXPECT_EQ(boss.hitSides.size(), 11u); // the one it spawned with and ten more
    EXPECT_FLOAT_EQ(boss.speed, 3.0f);
    EXPECT_TRUE(boss.isLieutenant);
    // The counter shows all 11 sides, including the one the opponent spawned with.
    EXPECT_EQ(Korvan::MenuManager::instance->bossRemainingHealthText->text, "11");

    // The wait below also ends on a lost fight, so its success alone proves nothing; this flag
    // records that the finishing move was really reached.
    bool fatalitySeen = false;
    ASSERT_TRUE(h->AdvanceUntil(
        [&] {
            // Fights in slices of 0.02 s so that the condition is tested often enough to catch the
            // finishing move while it lasts.
            FightOut(0.02f);
            // The game also counts as not started during the introduction; introCompleted tells
            // the finishing move apart from that.
            if (!Scene().gameStarted && Story().introCompleted) {
                fatalitySeen = true;
                EXPECT_FLOAT_EQ(Scene().targetCameraZ, -6.0f);
                return true;
            }
            return Scene().currentState == SceneManager::State::gameOver;
        },
        60.0f));
    ASSERT_TRUE(fatalitySeen);
    // Ten hits for eleven sides: the counted hits leave out one, so they match 4 * 0 + 10.
    EXPECT_EQ(Story().hitsTaken, 10);
    ASSERT_TRUE(h->AdvanceUntil([&] { return Korvan::ItemManager::instance->GotItemOpen(); }, 5.0f));
    EXPECT_FLOAT_EQ(Scene().targetCameraZ, -9.0f);
    EXPECT_EQ(boss.currentState, Npc::State::Dead);
    EXPECT_EQ(Story().level, 0); // raised only when the belt is taken
    Korvan::ItemManager::instance->CloseGotItem();

    // The level, the save and the statistics change within the call that closes the panel, so they
    // are checked before any frame. The score text needs one frame to follow.
    EXPECT_TRUE(Story().levelCompleted);
    EXPECT_EQ(Story().level, 1);
    EXPECT_EQ(Scene().currentState, SceneManager::State::gameOver);
    EXPECT_EQ(SavedPlayer()["storyLevel"], 1);
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::Belt), 1);
    EXPECT_EQ(Korvan::RunTally::examsPassed, passedBefore + 1);
    h->Step();
    EXPECT_EQ(Scene().scoreTexts->pointsText->text, "White Belt Exam Passed!");
}

TEST_F(StoryTest, AFailedExamKeepsTheLevelAndItsRetryMeetsTheSameSides) {
    BootExam(3);
    Scene().StartGame();
    ASSERT_TRUE(h->AdvanceUntil([&] { return Story().introCompleted; }, 30.0f)); // speeches time out untapped
    // A copy, because the retry below creates the opponent's sides anew and they are compared with
    // these.
    const std::vector<int> sides = Story().miniboss->hitSides;
    EXPECT_EQ(sides.size(), 4u * 3u + 10u + 1u);
    // Untouched, the opponent strikes the fighter down.
    ASSERT_TRUE(h->AdvanceUntil([&] { return Scene().currentState == SceneManager::State::gameOver; }, 20.0f));
    EXPECT_FALSE(Story().levelCompleted);
    // Losing resets the introduction and drops the current step, so that the retry plays from the
    // beginning.
    EXPECT_FALSE(Story().introCompleted);
    EXPECT_EQ(Story().currentStep, nullptr);
    EXPECT_EQ(Story().level, 3);
    EXPECT_EQ(SavedPlayer()["storyLevel"], 3);
    EXPECT_FALSE(Scene().isBeltExamReady);
    h->Advance(1.5f);
    EXPECT_EQ(Scene().scoreTexts->pointsText->text, "Green Belt Exam Failed");

    // The retry (as the game-over offer does it) meets the very same sides, then can be won.
    Scene().isBeltExamReady = true;
    Scene().StartGame();
    ASSERT_TRUE(TapThroughIntro());
    // Compares the order as well as the count of 23, so the retry has to reproduce the whole
    // sequence.
    EXPECT_EQ(Story().miniboss->hitSides, sides);
    ASSERT_TRUE(FightOut());
    EXPECT_EQ(Story().level, 4);
    EXPECT_EQ(SavedPlayer()["storyLevel"], 4);
}

TEST_F(StoryTest, TheBlackBeltExamHasThreeSpeechesAndItsPassIsTheCountedHits) {
    BootExam(15);
    Scene().StartGame();
    EXPECT_EQ(SpeechCount(Story()), 3);
    EXPECT_EQ(Story().levelSteps.size() + 1, 17u);
    // Records for each queued speech whether it is placed over the player's head: the opponent
    // opens and closes, and the player answers in between.
    std::vector<bool> byPlayer;
    for (const auto& step : Story().levelSteps)
        if (auto* speech = dynamic_cast<const LevelStep_Speech*>(step.get())) byPlayer.push_back(speech->targetObject == Fighter().head);
    EXPECT_EQ(byPlayer, (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(TapThroughIntro());
    EXPECT_EQ(Story().miniboss->currentWeapon->id, "sword2h7");
    EXPECT_EQ(Story().miniboss->currentHat->id, "monklin");
    EXPECT_FLOAT_EQ(Story().miniboss->speed, 5.5f);
    ASSERT_TRUE(FightOut(200.0f));
    // The level jumps from 15 to 70, not to 16: the exam needs 4 * 15 + 10 = 70 hits, and from
    // here on the level holds the hits landed.
    EXPECT_EQ(Story().level, 70);
    EXPECT_EQ(SavedPlayer()["storyLevel"], 70);
}

TEST_F(StoryTest, WithNoChampionSavedTheTopBeltOpponentIsThePlayersOwnCopy) {
    // The extra fields are merged into the saved player, so the copy has particular items to wear
    // and not merely the starting ones.
    BootExam(20, R"("currentWeaponString":"axe1","currentHatString":"viking")");
    Scene().StartGame();
    const Npc& boss = *Story().miniboss.Get();
    EXPECT_EQ(Korvan::MenuManager::instance->bossNameText->text, "Your Ego");
    ASSERT_TRUE(TapThroughIntro());
    EXPECT_EQ(boss.currentWeapon->id, Korvan::ItemManager::instance->currentWeapon->id);
    EXPECT_EQ(boss.currentHat->id, Korvan::ItemManager::instance->currentHat->id);
    // 500 sides are added to the one it spawned with. The number does not come from the saved
    // level of 20.
    EXPECT_EQ(boss.hitSides.size(), 501u);
    EXPECT_FLOAT_EQ(boss.speed, 5.5f);
}

// One saved champion: the first weapon and hat are the ids in the save, the worn ones are what the
// opponent must end up with.
struct ChampionCase {
    const char* name;
    const char* weapon;
    const char* hat;
    const char* wornWeapon;
    const char* wornHat;
};

class ChampionTest : public StoryTest, public ::testing::WithParamInterface<ChampionCase> {};

// The saved list holds device id, name, weapon, hat and result, all as text. A result of "120"
// gives 120 + 1 sides to beat it, plus the one from spawning: 122. Ids missing from the catalogue
// fall back to fist0 and hat0.
TEST_P(ChampionTest, TheChampionsCopyWearsItsItemsOrTheBareOnesAndTakesItsResultPlusOne) {
    const ChampionCase& c = GetParam();
    BootExam(20, std::string(R"("nightSentinelData":["someone-else","Kira",")") + c.weapon + R"(",")" + c.hat + R"(","120"])");
    Scene().StartGame();
    const Npc& boss = *Story().miniboss.Get();
    EXPECT_EQ(Korvan::MenuManager::instance->bossNameText->text, "Kira, the Night Sentinel");
    ASSERT_TRUE(TapThroughIntro());
    EXPECT_EQ(boss.currentWeapon->id, c.wornWeapon);
    EXPECT_EQ(boss.currentHat->id, c.wornHat);
    EXPECT_EQ(boss.hitSides.size(), 122u);
    EXPECT_FLOAT_EQ(boss.speed, 5.5f);
    // The fight goes on with the fallback: the opponent still runs at the fighter.
    const float x = boss.X();
    // The opponent comes from the right, so running at the fighter makes its x smaller.
    h->Advance(0.2f);
    EXPECT_LT(boss.X(), x);
}

INSTANTIATE_TEST_SUITE_P(Champions, ChampionTest,
                         ::testing::Values(ChampionCase{"Known", "axe6", "viking", "axe6", "viking"},
                                           ChampionCase{"UnknownIds", "laser9", "crown99", "fist0", "hat0"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The saved champion carries this device's own identifier, so it is not treated as a rival: the
// name is "Your Ego" and the 501 sides ignore the saved result of 130, which would have given 132.
TEST_F(StoryTest, AChampionWhoIsThisDeviceFightsItsOwnCopy) {
    BootExam(130, R"("nightSentinelData":[")" + engine::Device::UniqueIdentifier() + R"(","Me","axe6","viking","130"])");
    Scene().StartGame();
    EXPECT_EQ(Korvan::MenuManager::instance->bossNameText->text, "Your Ego");
    ASSERT_TRUE(TapThroughIntro());
    EXPECT_EQ(Story().miniboss->hitSides.size(), 501u);
}

// One lost fight: the saved level before it, the hits landed, the champion's saved result and the
// level expected afterwards.
struct TopBeltLoss {
    int level;
    int hits;
    const char* championResult; // nullptr: none saved
    int savedAfter;
};

class TopBeltLossTest : public StoryTest, public ::testing::WithParamInterface<TopBeltLoss> {};

TEST_P(TopBeltLossTest, ALostTopBeltFightKeepsTheBestResult) {
    const TopBeltLoss& c = GetParam();
    const std::string champion = c.championResult
                                     ? std::string(R"("nightSentinelData":["other","Kira","axe6","viking",")") + c.championResult + "\"]"
                                     : std::string();
    BootExam(c.level, champion);
    Scene().StartGame();
    ASSERT_TRUE(TapThroughIntro());
    // Sets the hits and ends the fight directly, so a loss after exactly this many hits does not
    // have to be played.
    Story().hitsTaken = c.hits;
    Story().GameOver();
    EXPECT_EQ(Story().level, c.savedAfter);
    EXPECT_EQ(SavedPlayer()["storyLevel"], c.savedAfter);
}

// The level moves only upwards: 121 hits replace 120, while 119 leave it at 120. In the last row
// the champion's result is not a number, and the fight must still start and keep its 300 hits.
INSTANTIATE_TEST_SUITE_P(Results, TopBeltLossTest,
                         ::testing::Values(TopBeltLoss{120, 121, nullptr, 121}, TopBeltLoss{120, 120, nullptr, 120},
                                           TopBeltLoss{120, 120, "120", 120}, TopBeltLoss{120, 119, "120", 120},
                                           TopBeltLoss{120, 300, "bogus", 300}));

TEST_F(StoryTest, QuittingInTheMiddleOfAnExamLeavesTheLevelAndUsesTheExamUp) {
    for (const float quitAfter : {3.0f, 14.0f}) { // during the speeches, then during the fight
        BootExam(5);
        Scene().StartGame();
        h->Advance(quitAfter);
        // Shutting down and booting the same harness stands for quitting: whatever the next boot
        // shows must have come from the save.
        h->Shutdown();
        h->Boot();
        h->Advance(1.0f);
        EXPECT_EQ(Story().level, 5);
        EXPECT_FALSE(Scene().isBeltExamReady);
        Scene().StartGame();
        // With the exam used up, the next start is an ordinary endless run.
        EXPECT_TRUE(Scene().isEndless);
    }
}

TEST_F(StoryTest, QuittingWithTheWonBeltStillOnScreenGivesTheExamBackInsteadOfLosingIt) {
    BootExam(2);
    Scene().StartGame();
    ASSERT_TRUE(TapThroughIntro());
    // Fights by hand and stops with the belt panel open, because FightOut goes on until the belt
    // has been taken and the level raised.
    ASSERT_TRUE(h->AdvanceUntil(
        [&] {
            if (Korvan::ItemManager::instance->GotItemOpen()) return true;
            const Npc* boss = Story().miniboss.Get();
            // Taps only when the opponent is marked and the fighter is idle, and towards the side
            // the opponent is on, so no tap is wasted on an empty side or in the middle of a
            // strike.
            if (Scene().gameStarted && boss->markedForKill && Fighter().currentState == CharacterManager::State::Idle)
                boss->side > 0 ? h->TapRight() : h->TapLeft();
            return false;
        },
        60.0f));
    h->Step();
    h->Shutdown();
    h->Boot();
    h->Advance(1.0f);
    // The belt was won but not taken, so the level is still 2. Unlike quitting in the middle of an
    // exam, the exam is ready again.
    EXPECT_EQ(Story().level, 2);
    EXPECT_TRUE(Scene().isBeltExamReady);
    Scene().StartGame();
    EXPECT_FALSE(Scene().isEndless);
    ASSERT_TRUE(TapThroughIntro());
    ASSERT_TRUE(FightOut());
    EXPECT_EQ(SavedPlayer()["storyLevel"], 3);
    EXPECT_FALSE(SavedMissions()["beltExamReady"].get<bool>());
}

// A level as written in the save and the level the story must make of it.
struct SavedLevel {
    int saved;
    int read;
};

class SavedLevelTest : public StoryTest, public ::testing::WithParamInterface<SavedLevel> {};

// Limiting the value is not enough on its own, so the exam is also started and its introduction
// played at the corrected level.
TEST_P(SavedLevelTest, ADamagedSavedLevelIsReadAsASaneOneAndTheExamStillRuns) {
    BootExam(GetParam().saved);
    EXPECT_EQ(Story().level, GetParam().read);
    Scene().StartGame();
    ASSERT_NE(Story().miniboss, nullptr);
    ASSERT_TRUE(TapThroughIntro());
}

// A negative level becomes 0 and an oversized one MaxLevel. 2000000000 still fits a 32-bit
// integer, so it is the range check that has to catch it and not the number's parsing.
INSTANTIATE_TEST_SUITE_P(Levels, SavedLevelTest,
                         ::testing::Values(SavedLevel{-4, 0}, SavedLevel{2000000000, StoryManager::MaxLevel}));

} // namespace
} // namespace storytest
