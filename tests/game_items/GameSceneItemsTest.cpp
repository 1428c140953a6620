// The items in the whole game scene: bot runs, a gift and a language change, then a restart on the
// same store brings back what was worn, won and chosen.
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AutoPlay.h"
#include "game/core/CharacterManager.h"
#include "game/core/Npc.h"
#include "game/core/NpcManager.h"
#include "game/scoring/RunTally.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemCatalogue.h"
#include "game/items/GiftPanel.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/scene/GameScene.h"
#include "testing/Harness.h"

namespace {

using Korvan::ItemManager;
using Korvan::LanguageManager;

// The build reads the item pictures ahead (it runs beside the window's opening), so the first
// frame's Start finds every one of them in the cache and wears the same sprites.
TEST(GameSceneItemsTest, TheBuildReadsTheItemPicturesAheadOfStart) {
    engine::VectorPicture::ClearCache();
    rrtest::Harness h(7);
    h.Boot();
    const std::optional<std::string> text = engine::Resources::LoadText(Korvan::ItemCatalogue::ResourcePath);
    ASSERT_TRUE(text);
    const std::vector<std::string> paths = Korvan::ItemCatalogue::PicturePaths(*text);
    ASSERT_EQ(paths.size(), 80u);
    for (const std::string& path : paths) EXPECT_TRUE(engine::VectorPicture::Cached(path)) << path;
    const auto early = engine::VectorPicture::Load(paths.back());
    h.Step();
    ASSERT_NE(ItemManager::instance, nullptr);
    EXPECT_EQ(ItemManager::instance->catalogue.hatsById.InOrder().back()->sprite, early);
}

TEST(GameSceneItemsTest, WornWonAndChosenComeBackAfterARestart) {
    Korvan::SetAutoPlay(true);
    rrtest::Harness h(7);
    // No revive offer (its countdown holds the run), so the first run ends within the minute.
    h.GetSettings().Set("advertsDisabled", "true");
    h.Boot();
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
    ASSERT_TRUE(h.AdvanceUntil([] { return ItemManager::instance->GotItemOpen(); }, 5.0f));
    ItemManager::instance->CloseGotItem();
    ItemManager::instance->GotItem(2, "viking", false);
    ASSERT_TRUE(h.AdvanceUntil([] { return ItemManager::instance->GotItemOpen(); }, 5.0f));
    ItemManager::instance->CloseGotItem();
    h.Advance(1.0f);

    LanguageManager::instance->ChangeLanguage(LanguageManager::IndexOf("german"));
    h.Step(2);
    EXPECT_EQ(LanguageManager::instance->CurrentLanguage(), "german");
    // The rebuilt scene already wears the items.
    EXPECT_EQ(ItemManager::instance->currentWeapon->id, "sword1h0");
    h.Advance(20.0f);

    h.Shutdown();
    h.Boot();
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

namespace {

const engine::Slot* FigureSlot(const char* name) {
    return Korvan::CharacterManager::instance->skeletonAnimation->GetSkeleton().FindSlot(name);
}

TEST(GameSceneItemsTest, TheFightUsesTheEquippedItemsAndAGiftHoldsBackTheStart) {
    Korvan::SetAutoPlay(false);
    rrtest::Harness h(3);
    // A returning player wearing a two-handed sword and a hat, both won.
    h.SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.7,)"
                      R"("currentWeaponString":"sword2h0","currentHatString":"viking"})");
    h.Store().SetInt(Korvan::ItemCatalogue::OwnershipKey("sword2h0"), 1);
    h.Store().SetInt(Korvan::ItemCatalogue::OwnershipKey("viking"), 1);
    h.Boot();
    h.Step(2);
    ItemManager& items = *ItemManager::instance;
    ASSERT_EQ(items.currentWeapon->id, "sword2h0");
    ASSERT_EQ(items.currentHat->id, "viking");

    // Worn on the figure: the hat and the two-handed slot, the one-handed slots empty.
    ASSERT_NE(FigureSlot("hat"), nullptr);
    EXPECT_EQ(FigureSlot("hat")->sprite, items.currentHat->sprite);
    EXPECT_FALSE(FigureSlot("hat")->hidden);
    EXPECT_EQ(FigureSlot("weapon2h")->sprite, items.currentWeapon->sprite);
    EXPECT_FALSE(FigureSlot("weapon2h")->hidden);
    EXPECT_TRUE(FigureSlot("weaponMain")->hidden);
    // The fighter strikes with the category's reach and animations.
    Korvan::CharacterManager& fighter = *Korvan::CharacterManager::instance;
    EXPECT_FLOAT_EQ(fighter.GetReach(), items.currentWeapon->category->reach);
    Korvan::SceneManager& scene = *Korvan::SceneManager::instance;
    scene.StartGame();
    Korvan::NpcManager::instance->paused = true;
    h.Advance(0.6f);
    h.TapLeft();
    h.Step();
    EXPECT_EQ(fighter.skeletonAnimation->CurrentAnimation().rfind("Sword2hAttack", 0), 0u)
        << fighter.skeletonAnimation->CurrentAnimation();

    // Enemies wear the catalogue's records, pictures included.
    Korvan::Npc* enemy = Korvan::NpcManager::instance->SpawnEnemy(1, 3.0f, 0.0f, 2);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->currentHat, items.catalogue.FindHat("samurai"));
    ASSERT_NE(enemy->currentWeapon, nullptr);
    EXPECT_EQ(enemy->currentWeapon->category->id, "Dagger");
    EXPECT_EQ(enemy->currentWeapon, items.catalogue.FindWeapon(enemy->currentWeapon->id));
    EXPECT_NE(enemy->currentWeapon->sprite, nullptr);

    // A gift on the game-over screen: the panel opens, the start waits until it is closed.
    scene.GameOver(false);
    h.Advance(1.2f);
    items.GotItem(2, "goku", false);
    ASSERT_TRUE(h.AdvanceUntil([&] { return items.GotItemOpen(); }, 5.0f));
    EXPECT_TRUE(scene.gettingItem);
    EXPECT_TRUE(items.gift->gotItem->Object().ActiveSelf());
    scene.StartGame();
    EXPECT_FALSE(scene.gameStarted);
    h.Advance(1.0f);
    EXPECT_EQ(FigureSlot("hat")->sprite, items.catalogue.FindHat("goku")->sprite);
    items.CloseGotItem();
    EXPECT_FALSE(scene.gettingItem);
    ASSERT_TRUE(h.AdvanceUntil([&] { return !items.gift->gotItem->Object().ActiveSelf(); }, 2.0f));
    scene.StartGame();
    EXPECT_TRUE(scene.gameStarted);
}

} // namespace
