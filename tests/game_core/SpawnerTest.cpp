// The enemy pool and the endless spawner: lists, counts per frame, difficulty, crowded sides,
// the pool's limits, breaks and KillAll.
#include <cmath>

#include "testing/FightFixture.h"
#include "game/items/StatManager.h"

namespace fighttest {
namespace {

// Every test begins with both side lists empty. Spawning is then driven in one of two ways: by
// calling PrepareSpawn directly, or by Release followed by Step, which lets the frame update
// decide.
class SpawnerTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        StartQuietRun();
        Fighter().Object().SetPosition({0.0f, CharacterManager::StandingY, CharacterManager::StandingZ});
        Npcs().OnGameStart();
    }
    // n enemies standing far out on a side, so nothing reaches anything.
    void Crowd(int side, int n) {
        // Places them 3 apart from 20 outwards, so seven stand at 20, 23 and so on up to 38, and
        // the last one placed is the farthest.
        for (int i = 0; i < n; ++i) Place(side, 20.0f + 3.0f * static_cast<float>(i));
    }
    void Release() { Npcs().paused = false; }
};

TEST_F(SpawnerTest, ThePoolHoldsEightyEnemiesForTheWholeScene) {
    EXPECT_EQ(Npcs().PoolTotal(), 80);
    EXPECT_EQ(Npcs().npcPool.Count(), 80);
    EXPECT_EQ(Npcs().LostCount(), 0);
}

// The limit is checked before a pair is spawned, not after: 9 is below ten, so two more come and
// the count passes ten to reach 11.
TEST_F(SpawnerTest, NineAliveGetTwoMoreInOneFrameAndTenGetNone) {
    Crowd(-1, 4);
    Crowd(1, 5);
    Release();
    h->Step();
    EXPECT_EQ(Npcs().AliveCount(), 11);
    h->Step(3);
    EXPECT_EQ(Npcs().AliveCount(), 11);
}

class TierZeroTest : public SpawnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(TierZeroTest, TheFirstSecondsSpawnOrdinaryEnemiesFarOutAtSpeedThree) {
    // Each round clears the lists and spawns a fresh pair, so only the last pair is inspected. The
    // parameter moves the random draws on, which tests the ranges with different values.
    for (int round = 0; round < GetParam(); ++round) {
        Npcs().KillAll({0, 10}, {0, 0}, nullptr);
        Npcs().PrepareSpawn(-1, -1, -1, -1, -1);
    }
    EXPECT_EQ(Npcs().diffTier, 0);
    ASSERT_EQ(Npcs().leftNpcs.Count(), 1);
    ASSERT_EQ(Npcs().rightNpcs.Count(), 1);
    for (Npc* npc : {Npcs().leftNpcs.First(), Npcs().rightNpcs.First()}) {
        EXPECT_EQ(npc->hitSides.size(), 1u);
        EXPECT_FALSE(npc->isSpecial);
        EXPECT_FLOAT_EQ(npc->speed, 3.0f);
        const float distance = std::fabs(npc->X() - PlayerX());
        EXPECT_GE(distance, 15.0f); // a gap of 5 to 11, plus 10 on an empty side
        EXPECT_LE(distance, 21.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, TierZeroTest, ::testing::Values(1, 2, 3, 7, 12));

// Six is the most a side may hold and still be left alone, and a side that full takes no spawn.
// The pair is not reduced to one: both go left, the second appended behind the first.
TEST_F(SpawnerTest, ASideHoldingSixGetsNoNewEnemyAndBothGoToTheOtherSide) {
    Crowd(1, 6);
    Npcs().PrepareSpawn(-1, -1, -1, -1, -1);
    EXPECT_EQ(Npcs().rightNpcs.Count(), 6);
    ASSERT_EQ(Npcs().leftNpcs.Count(), 2);
    EXPECT_LT(Npcs().leftNpcs.Last()->X(), Npcs().leftNpcs.First()->X()); // one behind the other
}

// Trimming happens when an enemy is hit, even one on the other side. The list is ordered from near
// to far, so Last is the one that goes, and it returns to the pool instead of dying.
TEST_F(SpawnerTest, ASideHoldingSevenLosesItsFarthestAtTheNextHit) {
    Crowd(1, 7);
    Npc* farthest = Npcs().rightNpcs.Last();
    Npc* target = Place(-1, 2.0f);
    target->GotHit({1.0f, 1.0f});
    EXPECT_EQ(Npcs().rightNpcs.Count(), 6);
    EXPECT_EQ(farthest->currentState, Npc::State::Deactive);
    EXPECT_TRUE(Npcs().npcPool.Contains(farthest));
}

// Of 80 enemies, 76 spawns leave 4 and the 77th leaves 3, so the 78th is the first that must warn.
// Its message counts the lists before the new enemy joins: 39 left and 38 right. Three more on the
// right then give 41 and an empty pool.
TEST_F(SpawnerTest, AnExhaustedPoolWarnsAndSpawnsNothingAndALowOneWarnsAndSpawns) {
    engine::LogCapture log;
    for (int i = 0; i < 76; ++i) ASSERT_NE(Npcs().SpawnEnemy(i % 2 ? 1 : -1, 30.0f, 0.0f, 0), nullptr);
    EXPECT_FALSE(log.Contains(engine::Log::Level::Warning, "pool low"));
    ASSERT_NE(Npcs().SpawnEnemy(-1, 30.0f, 0.0f, 0), nullptr); // 4 left before it
    log.Clear();
    ASSERT_NE(Npcs().SpawnEnemy(1, 30.0f, 0.0f, 0), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning,
                             "[NpcManager.SpawnEnemy] NPC pool low: 3 remaining. leftNpcs=39 rightNpcs=38"));
    Npcs().SpawnEnemy(1, 30.0f, 0.0f, 0);
    Npcs().SpawnEnemy(1, 30.0f, 0.0f, 0);
    EXPECT_EQ(Npcs().npcPool.Count(), 0);
    log.Clear();
    EXPECT_EQ(Npcs().SpawnEnemy(-1, 30.0f, 0.0f, 0), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning,
                             "[NpcManager.SpawnEnemy] NPC POOL EXHAUSTED! leftNpcs=39 rightNpcs=41. Cannot spawn."));
    Npcs().SpawnEnemyStarting(1);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning,
                             "[NpcManager.SpawnEnemyStarting] NPC POOL EXHAUSTED! leftNpcs=39 rightNpcs=41"));
    EXPECT_EQ(Npcs().LostCount(), 0);
}

// The kept enemy leaves its list like the others, so afterwards only the caller's pointer leads to
// it.
TEST_F(SpawnerTest, KillAllWalksBothListsAndLeavesTheKeptEnemyAliveButUnlisted) {
    Npc* kept = Place(-1, 4.0f);
    Npc* left = Place(-1, 4.0f);
    Npc* right = Place(1, 4.0f);
    Npcs().KillAll({-1.0f, 10.0f}, {2.0f, 10.0f}, kept);
    EXPECT_TRUE(Npcs().leftNpcs.Empty());
    EXPECT_TRUE(Npcs().rightNpcs.Empty());
    EXPECT_EQ(kept->currentState, Npc::State::Running);
    EXPECT_EQ(left->currentState, Npc::State::Falling);
    EXPECT_EQ(right->currentState, Npc::State::Falling);
}

// The two speeds differ so that a resume giving every enemy one common speed would fail.
TEST_F(SpawnerTest, PauseAndContinueFreezeAndResumeEveryListedEnemy) {
    Npc* a = Place(-1, 6.0f, 4.0f);
    Npc* b = Place(1, 6.0f, 5.0f);
    Npcs().PauseAll();
    EXPECT_TRUE(Npcs().paused);
    EXPECT_FLOAT_EQ(a->speed, 0.0f);
    EXPECT_FLOAT_EQ(b->speed, 0.0f);
    Npcs().ContinueAll();
    EXPECT_FALSE(Npcs().paused);
    EXPECT_FLOAT_EQ(a->speed, 4.0f);
    EXPECT_FLOAT_EQ(b->speed, 5.0f);
}

struct TierCase {
    double seconds;
    int tier;
};

// The tier is the whole seconds minus 5, held between 0 and 90: 50.5 gives 45, 6.99 gives 1, and a
// negative time gives 0.
TEST(DifficultyTable, TierGrowsOnePerSecondAfterFiveAndStopsAtNinety) {
    const TierCase cases[] = {{0.0, 0}, {5.9, 0}, {6.0, 1}, {6.99, 1}, {50.5, 45}, {95.0, 90}, {400.0, 90}, {-3.0, 0}};
    for (const TierCase& c : cases) EXPECT_EQ(NpcManager::TierFor(c.seconds), c.tier) << c.seconds;
}

TEST(DifficultyTable, SpeedAndSpecialWeightFollowTheTier) {
    EXPECT_FLOAT_EQ(NpcManager::SpeedFor(0), 3.0f);
    EXPECT_NEAR(NpcManager::SpeedFor(90), 5.02f, 0.01f);
    EXPECT_LE(NpcManager::SpeedFor(90), NpcManager::maxSpeed);
    // Divided by 4, the weight must rise from 0.25 to about 0.30, so the weight itself goes from
    // about 1 to about 1.2.
    EXPECT_NEAR(NpcManager::SpecialWeightFor(1) / 4.0f, 0.25f, 0.001f);
    EXPECT_NEAR(NpcManager::SpecialWeightFor(90) / 4.0f, 0.30f, 0.005f);
}

TEST_F(SpawnerTest, AfterTierEightyOneABreakWaitsUntilEveryEnemyIsDown) {
    // 100 seconds give 95 by the table, which is cut to 90.
    Npcs().gameStartTime = engine::Time::CurrentTimeExact() - 100.0;
    Npcs().PrepareSpawn(-1, -1, -1, -1, -1); // stores tier 90
    ASSERT_EQ(Npcs().diffTier, 90);
    Npcs().progress = Npcs().targetProgress + 1;
    const int before = Npcs().AliveCount();
    Npcs().PrepareSpawn(-1, -1, -1, -1, -1);
    EXPECT_TRUE(Npcs().spawnBreak);
    EXPECT_EQ(Npcs().AliveCount(), before + 2); // the call that starts a break still spawns
    EXPECT_GE(Npcs().targetProgress, 25);
    EXPECT_LE(Npcs().targetProgress, 39);

    Release();
    h->Step(5);
    // Only four enemies are alive here, well below ten, so nothing but the break holds the spawner
    // back.
    EXPECT_EQ(Npcs().AliveCount(), before + 2);
    Npcs().KillAll({0, 10}, {0, 0}, nullptr);
    // One frame both ends the break and brings the next pair.
    h->Step();
    EXPECT_FALSE(Npcs().spawnBreak);
    EXPECT_EQ(Npcs().AliveCount(), 2);
}

TEST_F(SpawnerTest, GameOverAddsTheRunsKillsToTheStatisticOnce) {
    Npcs().killCount = 5;
    // Compared as a difference, because the statistic may already hold kills.
    const int before = Korvan::StatManager::Read(Korvan::StatManager::EnemiesKilled);
    Scene().GameOver(true);
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::EnemiesKilled), before + 5);
    EXPECT_TRUE(Npcs().paused || Npcs().AliveCount() == 0);
}

} // namespace
} // namespace fighttest
