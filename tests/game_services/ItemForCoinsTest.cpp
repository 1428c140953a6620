// The item for coins on the game-over screen of the shipped scene: the first three are
// fixed, each costs 200 coins and counts as coins spent.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/AutoPlay.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/scene/GameScene.h"
#include "game/services/MonetizationManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::ItemManager;
using Korvan::MonetizationManager;
using Korvan::SceneManager;
using Korvan::StatManager;

// Buys items from the game-over offer until the purse runs out, starting from 450 coins so that
// two purchases at 200 succeed and the third press finds 50 left. A press counts only once the
// previous gift has been handed out, so the test waits for the received-item panel and closes it
// between purchases. Results are read from the live managers and, after the second purchase, from
// the player record as well.
TEST(ItemForCoinsTest, TheFirstItemsBoughtAreFixedAndEachCostsTwoHundred) {
    engine::Log::SetConsoleEnabled(false);
    Korvan::SetAutoPlay(false);
    rrtest::Harness h(3);
    h.SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.7,"coins":450})");
    h.Boot();
    h.Advance(1.0f);
    SceneManager& scene = *SceneManager::instance;
    MonetizationManager& coins = *MonetizationManager::instance;
    scene.StartGame();
    h.Advance(1.0f);
    scene.GameOver(true);
    h.Step();
    ASSERT_TRUE(coins.CheckForCoinGift());

    // 450 - 200 leaves 250, and the same 200 is added to the spent statistic in that press, before
    // any further frame.
    coins.OnClaimWithCoinPressed();
    EXPECT_EQ(coins.coins, 250);
    EXPECT_EQ(StatManager::instance->Value(StatManager::CoinsSpent), 200);
    EXPECT_EQ(coins.gotItemCount, 1);
    EXPECT_TRUE(scene.gettingItem);
    EXPECT_EQ(ItemManager::instance->currentHat->id, "viking");
    // Nothing more while the gift is being handed out.
    coins.OnClaimWithCoinPressed();
    EXPECT_EQ(coins.coins, 250);
    ASSERT_TRUE(h.AdvanceUntil([] { return ItemManager::instance->GotItemOpen(); }, 5.0f));
    ItemManager::instance->CloseGotItem();
    h.Step();

    coins.OnClaimWithCoinPressed();
    EXPECT_EQ(coins.coins, 50);
    EXPECT_EQ(ItemManager::instance->currentWeapon->id, "sword1h0");
    const Korvan::PlayerSaveData& record = Korvan::SaveLoadManager::instance->playerData;
    EXPECT_EQ(record.gotItemCount, 2);
    EXPECT_EQ(record.coins, 50);
    EXPECT_EQ(record.stats.at(StatManager::CoinsSpent), 400);

    // 50 coins buy nothing.
    ASSERT_TRUE(h.AdvanceUntil([] { return ItemManager::instance->GotItemOpen(); }, 5.0f));
    // The panel must be closed first; otherwise the next press would be ignored because of the
    // gift in progress, not because of the price.
    ItemManager::instance->CloseGotItem();
    h.Step();
    coins.OnClaimWithCoinPressed();
    EXPECT_EQ(coins.coins, 50);
    // A refused purchase must not leave the hand-out flag set, since that would block later
    // presses too.
    EXPECT_FALSE(scene.gettingItem);
    engine::Log::SetConsoleEnabled(true);
}

} // namespace
