// The item menu in the shipped scene: opened from the start and game-over screens, browsed by
// drag, fling and keys, and left wearing an owned item that is still worn after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/AutoPlay.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemMenu.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::ItemManager;
using Korvan::SceneManager;
using Key = engine::Input::Key;

// Boots the shipped scene for a returning player and works the item menu the way a player would.
// Boot fills the store first, since the scene takes worn and owned items from it; the tests then
// open the menu through ItemManager and read the outcome from ItemMenu. Keys and pointer events
// are only queued, so the harness has to step before a check can see their effect. The helpers
// look the managers up through ItemManager::instance on each call and keep no pointer of their
// own.
class ItemMenuTest : public ::testing::Test {
protected:
    // Auto play is switched off so that no bot presses buttons between the steps of a test.
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        Korvan::SetAutoPlay(false);
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // Being worn and being owned are set separately: a weapon or hat passed here is only put on,
    // and counts as won only if its id is also in the owned list.
    void Boot(int level, const std::string& weapon = "fist0", const std::string& hat = "hat0",
              std::initializer_list<const char*> owned = {}) {
        // Builds the inside of a JSON object without its braces; Boot(3) gives
        // "storyLevel":3,"currentWeaponString":"fist0","currentHatString":"hat0".
        h.SetReturningPlayer(R"("storyLevel":)" + std::to_string(level) + R"(,"currentWeaponString":")" + weapon +
                             R"(","currentHatString":")" + hat + "\"");
        // The store key is built around the id, so "viking" sets "isvikingOwned" to 1.
        for (const char* id : owned) h.Store().SetInt(std::string("is") + id + "Owned", 1);
        h.Boot();
        h.Advance(1.0f); // the start screen is up at 0.5 s
    }
    ItemManager& Items() { return *ItemManager::instance; }
    Korvan::ItemMenu& Menu() { return *ItemManager::instance->menu; }
    int Selected() { return Menu().scrollLastIndex; }
    // A negative index becomes a huge unsigned one, and at() then throws, which fails the test
    // instead of reading outside the list.
    Korvan::ScrollItem& Entry(int index) { return *Menu().scrollItemsByIndex.at(static_cast<std::size_t>(index)); }
    // The game time run after the key lets it be handled before the next one is queued, so two
    // calls in a row count as two moves.
    void Press(Key key) {
        engine::Input::QueueKey(key);
        h.Advance(0.1f);
    }
    // A null object counts as not shown.
    static bool Shown(engine::SceneObject* object) { return object && object->ActiveInHierarchy(); }
    bool LockedShown() { return Shown(Menu().lockedText->Object().Parent()); }
    // A button's centre on screen.
    static engine::Vector2 Centre(engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own harness.
    rrtest::Harness h;
};

TEST_F(ItemMenuTest, TheFirstOpeningShowsTheWeaponsOnTheWornOneAndTheNextOpeningTheListShownLast) {
    Boot(3, "sword1h0", "hat0", {"sword1h0"});
    Items().OpenItemMenu();
    h.Step();
    ASSERT_TRUE(Menu().itemMenuOpen);
    EXPECT_EQ(Menu().scrollerType, 1);
    const int worn = Items().currentWeapon->totalIndex;
    EXPECT_EQ(Selected(), worn);
    EXPECT_FLOAT_EQ(Menu().ScrollPosition(Entry(worn)), 0.0f);
    EXPECT_EQ(Menu().scrollItemName->text, Items().currentWeapon->GetName());
    EXPECT_FALSE(Shown(Menu().weaponsButton));
    EXPECT_TRUE(Shown(Menu().hatsButton));
    EXPECT_TRUE(Shown(Menu().continueButton));
    // Opening knocks the demo's enemies down and brings the camera in.
    EXPECT_FLOAT_EQ(SceneManager::instance->targetCameraZ, -5.0f);
    // Only sword1h0 was flagged as owned, which makes the 1.
    EXPECT_EQ(Menu().itemCountText->text, "1/78");

    // List type 2 is the hats, type 1 the weapons. Leaving the menu on the hats is what the second
    // opening below is checked against.
    Items().InstantiateItemScroller(2);
    h.Step();
    EXPECT_EQ(Menu().scrollItemType->text, Korvan::LanguageManager::Text("hat"));
    Press(Key::Back);
    EXPECT_FALSE(Menu().itemMenuOpen);
    EXPECT_FLOAT_EQ(SceneManager::instance->targetCameraZ, SceneManager::MenuCameraZ);
    Items().OpenItemMenu();
    h.Step();
    EXPECT_EQ(Menu().scrollerType, 2);
    EXPECT_TRUE(Shown(Menu().weaponsButton));
}

TEST_F(ItemMenuTest, TheCarouselWrapsAroundInCatalogueOrderAndTheLastSelectionShowsAgain) {
    Boot(0);
    Items().OpenItemMenu();
    h.Step();
    ASSERT_EQ(Selected(), 0);
    EXPECT_FLOAT_EQ(Entry(0).canvasGroup->alpha, 0.0f) << "the fighter wears it";
    // Wrapped: the last weapons stand left of the first, every entry 100 from its neighbour.
    const int n = static_cast<int>(Menu().scrollItemsByIndex.size());
    // Unwrapped, the last entry would stand at 100 * (n - 1); one full turn of 100 * n to the left
    // puts it at -100.
    EXPECT_FLOAT_EQ(Entry(n - 1).LocalX(), -100.0f);
    EXPECT_FLOAT_EQ(Entry(1).LocalX(), 100.0f);
    EXPECT_LE(Menu().ScrollPosition(Menu().linkedScrollItems.front()), -Menu().WrapDistance() + 100.0f);
    // The huge negative value marks that there is no previous entry yet, so the first one has no
    // spacing check.
    float previous = -1e9f;
    for (const Korvan::ScrollItem& item : Menu().linkedScrollItems) {
        if (previous > -1e9f) {
            EXPECT_FLOAT_EQ(item.LocalX(), previous + 100.0f);
        }
        previous = item.LocalX();
        // Ten full turns are added because fmod keeps the sign of its first operand. The last
        // entry at -100 gives (1000n - 100) mod 100n = 100 * (n - 1), which is 100 times its
        // index.
        EXPECT_FLOAT_EQ(std::fmod(item.LocalX() + 100.0f * static_cast<float>(n) * 10.0f, 100.0f * n),
                        100.0f * static_cast<float>(item.index));
    }

    Press(Key::Right);
    EXPECT_EQ(Selected(), 1);
    EXPECT_FLOAT_EQ(Entry(0).canvasGroup->alpha, 1.0f) << "the neighbour left: its picture is back";
    EXPECT_FLOAT_EQ(Entry(1).canvasGroup->alpha, 0.0f);
    EXPECT_EQ(Items().currentWeapon->totalIndex, 1);
    // From entry 1 the first press returns to entry 0 and the second crosses the seam to entry n -
    // 1.
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_EQ(Selected(), n - 1) << "left of the first is the last";
    EXPECT_EQ(Items().currentWeapon, Entry(n - 1).weapon) << "tried on at once";
}

TEST_F(ItemMenuTest, ALockedWeaponNamesItsBeltAndClosingPutsBackTheWeaponWornBefore) {
    // fist7 is owned, yet story level 4 is below its unlock level 6, so it stays locked: winning
    // an item and being allowed to wear it are separate conditions.
    Boot(4, "fist0", "hat0", {"fist7"});
    Korvan::Weapon* locked = Items().catalogue.FindWeapon("fist7");
    ASSERT_EQ(locked->unlockLevel, 6);
    Items().OpenItemMenu();
    h.Step();
    // The carousel starts on the worn fist0 at index 0, so totalIndex presses to the right end on
    // the locked weapon.
    for (int i = 0; i < locked->totalIndex; ++i) Press(Key::Right);
    ASSERT_EQ(Selected(), locked->totalIndex);
    // Even a locked weapon is tried on while it is selected; only closing the menu takes it off
    // again.
    EXPECT_EQ(Items().currentWeapon, locked);
    EXPECT_TRUE(LockedShown());
    EXPECT_FALSE(Shown(Menu().continueButton));
    EXPECT_NE(Menu().lockedText->text.find(ItemManager::LevelToBeltString(6)), std::string::npos) << Menu().lockedText->text;
    EXPECT_EQ(ItemManager::LevelToBeltString(6), "Purple");

    // Enter closes the menu too, and both the figure and the saved record must go back to fist0.
    Press(Key::Enter);
    EXPECT_FALSE(Menu().itemMenuOpen);
    EXPECT_EQ(Items().currentWeapon->id, "fist0");
    EXPECT_EQ(Korvan::SaveLoadManager::instance->playerData.currentWeaponString, "fist0");
}

TEST_F(ItemMenuTest, AWonHatIsWornAndSavedAndStillWornAfterARestart) {
    Boot(2, "fist0", "hat0", {"viking", "samurai", "goku", "paperbag", "graduate", "beertime", "masterchef", "tramwick",
                              "dravik", "maskofthedead"});
    // Ten hats won (the bare fist and the empty hat do not count), some above the yellow belt:
    // they count, but cannot be worn yet.
    Items().OpenItemMenu();
    h.Step();
    EXPECT_EQ(Menu().itemCountText->text, "10/78");
    Items().InstantiateItemScroller(2);
    h.Step();
    Press(Key::Right);
    ASSERT_EQ(Entry(Selected()).hat->id, "viking");
    EXPECT_TRUE(Shown(Menu().continueButton));
    EXPECT_FALSE(LockedShown());
    // The continue button, pressed on screen.
    h.Tap(Centre(*Menu().continueButton));
    h.Step();
    EXPECT_FALSE(Menu().itemMenuOpen);
    EXPECT_EQ(Items().currentHat->id, "viking");
    EXPECT_EQ(Korvan::SaveLoadManager::instance->playerData.currentHatString, "viking");

    // The same harness boots again without a new player record, so the hat can only come from what
    // the menu saved.
    h.Shutdown();
    h.Boot();
    h.Step();
    EXPECT_EQ(ItemManager::instance->currentHat->id, "viking");
}

TEST_F(ItemMenuTest, WithThirtyWeaponsTwentyHatsAndTwelveOwnedItemsTheCountReadsTenOfFortyEight) {
    // The shipped catalogue cut to five weapons per category (30), found before the shipped one.
    const auto original = engine::Resources::SearchRoots();
    // A destructor does the clean-up so that it also runs when an assertion leaves the test early;
    // without it, later tests in the process would load the cut catalogue.
    struct Restore {
        std::vector<std::filesystem::path> roots;
        ~Restore() {
            engine::Resources::SetSearchRoots(roots);
            engine::Resources::ClearCache();
        }
    } restore{original};
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "rr_thirty_weapons";
    std::filesystem::create_directories(folder);
    auto config = nlohmann::json::parse(*engine::Resources::LoadText(Korvan::ItemCatalogue::ResourcePath));
    // Erasing from the sixth weapon on needs at least five in each category; six categories then
    // leave 30 weapons.
    for (auto& category : config["weaponCategories"]) category["weapons"].erase(category["weapons"].begin() + 5, category["weapons"].end());
    std::ofstream(folder / (std::string(Korvan::ItemCatalogue::ResourcePath) + ".json")) << config.dump();
    // The shipped roots stay behind the temporary folder, so every resource other than the
    // catalogue is still found there.
    std::vector<std::filesystem::path> roots = {folder};
    roots.insert(roots.end(), original.begin(), original.end());
    engine::Resources::SetSearchRoots(roots);
    // The shipped catalogue was loaded just above to be cut, so a cached copy must not answer the
    // next load.
    engine::Resources::ClearCache();

    Boot(15, "fist0", "hat0", {"fist1", "dagger1", "axe1", "spear1", "sword1h0", "viking", "samurai", "goku", "paperbag",
                               "graduate"});
    Items().OpenItemMenu();
    h.Step();
    EXPECT_EQ(Menu().scrollItemsByIndex.size(), 30u);
    // The twelve owned items are the ten flagged ones plus fist0 and hat0, which are left out on
    // both sides: 30 + 20 - 2 = 48.
    EXPECT_EQ(Menu().itemCountText->text, "10/48");
    // The harness is a fixture member and outlives this body, so it is shut down here, before the
    // search roots change back.
    h.Shutdown();
}

TEST_F(ItemMenuTest, TheMenuOpensFromTheStartAndGameOverScreensAndGlidesToAnEntryAfterADrag) {
    Boot(3);
    engine::SceneObject* itemsButton = h.GetScene().Find("UI/Menus/Menu/Items");
    ASSERT_NE(itemsButton, nullptr);
    h.Advance(1.0f);
    h.Tap(Centre(*itemsButton));
    h.Step();
    ASSERT_TRUE(Menu().itemMenuOpen);
    h.Advance(2.5f);
    EXPECT_FLOAT_EQ(Menu().itemsMenuCanvas->alpha, 1.0f);

    // Drag the carousel 2.3 entries to the left and let go: it glides onto an entry.
    const engine::Vector2 start = Centre(Menu().scrollView->Object());
    engine::Input::QueuePress(start);
    h.Step();
    // Ten moves of 23, one per frame, add up to 230; with entries 100 apart that is 2.3 entries.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::QueueMove(start + engine::Vector2{-23.0f * static_cast<float>(i), 0.0f});
        h.Step();
    }
    engine::Input::QueueRelease(start + engine::Vector2{-230.0f, 0.0f});
    h.Step();
    EXPECT_LT(Menu().ContentX(), -150.0f);
    h.Advance(3.0f);
    ASSERT_GE(Selected(), 0);
    EXPECT_NEAR(Menu().ScrollPosition(Entry(Selected())), 0.0f, 0.01f);
    // The drag alone passes entry 2, and the glide may carry the list further, so only a lower
    // bound is checked.
    EXPECT_GE(Selected(), 2);
    // The menu has to be closed first, since an open one keeps StartGame from starting the run
    // needed below.
    Press(Key::Back);

    // The game-over screen has the same button.
    h.Advance(1.0f);
    SceneManager::instance->StartGame();
    h.Advance(1.0f);
    SceneManager::instance->GameOver(false);
    h.Advance(2.0f);
    ASSERT_TRUE(Shown(itemsButton));
    h.Tap(Centre(*itemsButton));
    h.Step();
    EXPECT_TRUE(Menu().itemMenuOpen);
    // No run starts while it is open.
    SceneManager::instance->StartGame();
    EXPECT_FALSE(SceneManager::instance->gameStarted);
}

} // namespace
