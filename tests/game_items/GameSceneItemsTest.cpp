// The items in the whole game scene: bot runs, a gift and a language change, then a restart on the
// same store brings back what was worn, won and chosen.
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/RunTally.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemSetup.h"
#include "game/localization/LanguageManager.h"
#include "game/scene/GameScene.h"
#include "testing/Harness.h"

namespace {

using Korvan::ItemManager;
using Korvan::LanguageManager;

void BuildSceneWithItems(engine::Scene& scene) {
    Korvan::BuildGameScene(scene);
    Korvan::ItemSceneRefs refs;
    refs.player = scene.Find("Player");
    refs.playerFigure = refs.player ? refs.player->GetComponent<engine::SkeletonAnimation>() : nullptr;
    if (engine::SceneObject* managers = scene.Find("Managers")) refs.languageManager = managers->GetComponent<LanguageManager>();
    Korvan::AddItemSystems(scene, refs);
}

TEST(GameSceneItemsTest, WornWonAndChosenComeBackAfterARestart) {
    Korvan::SetAutoPlay(true);
    rrtest::Harness h(7);
    h.Boot(BuildSceneWithItems);
    h.Step();
    ASSERT_NE(ItemManager::instance, nullptr);
    ASSERT_TRUE(ItemManager::instance->skeleton && ItemManager::instance->skeleton->IsValid());
    // Fresh data: bare fists, no hat, English.
    EXPECT_EQ(ItemManager::instance->currentWeapon->id, "fist0");
    EXPECT_EQ(LanguageManager::instance->CurrentLanguage(), "english");

    Korvan::RunTally::Clear();
    h.Advance(60.0f); // the bot plays
    EXPECT_GT(Korvan::RunTally::kills, 0);
    // Gifts come on the game-over screen, while the fighter stands.
    ASSERT_TRUE(h.AdvanceUntil(
        [] { return Korvan::SceneManager::instance->currentState == Korvan::SceneManager::State::gameOver; }, 120.0f));
    // The run is reset 1 s after the game over; the bot presses play again at 1.5 s.
    h.Advance(1.2f);
    ItemManager::instance->GotItem(1, "sword1h0", false);
    ASSERT_TRUE(h.AdvanceUntil([] { return ItemManager::instance->gotItemOpen; }, 5.0f));
    ItemManager::instance->CloseGotItem();
    ItemManager::instance->GotItem(2, "viking", false);
    ASSERT_TRUE(h.AdvanceUntil([] { return ItemManager::instance->gotItemOpen; }, 5.0f));
    ItemManager::instance->CloseGotItem();
    h.Advance(1.0f);

    LanguageManager::instance->ChangeLanguage(LanguageManager::IndexOf("german"));
    h.Step(2);
    EXPECT_EQ(LanguageManager::instance->CurrentLanguage(), "german");
    // The rebuilt scene already wears the items.
    EXPECT_EQ(ItemManager::instance->currentWeapon->id, "sword1h0");
    h.Advance(20.0f);

    h.Shutdown();
    h.Boot(BuildSceneWithItems);
    h.Step();
    EXPECT_EQ(LanguageManager::instance->CurrentLanguage(), "german");
    EXPECT_EQ(ItemManager::instance->currentWeapon->id, "sword1h0");
    EXPECT_EQ(ItemManager::instance->currentHat->id, "viking");
    EXPECT_TRUE(ItemManager::instance->catalogue.FindWeapon("sword1h0")->isOwned);
    EXPECT_TRUE(ItemManager::instance->catalogue.FindHat("viking")->isOwned);
    EXPECT_EQ(ItemManager::instance->ItemCount(), 4);
    EXPECT_EQ(ItemManager::LevelToBeltString(1), "Weißgurt");
    Korvan::SetAutoPlay(false);
}

} // namespace
