/*
 * Runs the game's item handling end to end inside a test harness: a player record and ownership
 * flags are written, the game is booted and stepped, and the tests then call ItemManager and read
 * the outcome. A gift or an equip touches several places at once, so results are read from the
 * catalogue, the figure's slots, the gift panel, the thrown bodies and the saved data. Record and
 * flags go in before the boot, because start-up reads them to decide what is worn. A second,
 * smaller fixture swaps the resource folder instead and expects start-up to stop with an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/StatManager.h"
#include "game/items/BeltDisplay.h"
#include "game/items/GiftPanel.h"
#include "game/items/HeldWeapons.h"
#include "game/items/ItemManager.h"
#include "game/items/StatManager.h"
#include "game/items/WeaponTrail.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/story/StoryManager.h"
#include "testing/Harness.h"

namespace {

using Korvan::ItemManager;
using Korvan::SaveLoadManager;
using Korvan::StoryManager;

class ItemManagerTest : public ::testing::Test {
protected:
    // Writes the player record from weapon, hat and storyLevel, then starts the game on it. The
    // extra text is spliced in just before the closing brace, so it must begin with a comma, as in
    // , "allItemsBought": true. Several tests call this repeatedly on one harness to start again
    // with another level.
    void Boot(int storyLevel = 0, const std::string& extra = "") {
        h.SetPlayerRecord(R"({"firstStart": false, "tutorialIndex": 5, "currentWeaponString": ")" + weapon +
                          R"(", "currentHatString": ")" + hat + R"(", "storyLevel": )" + std::to_string(storyLevel) +
                          extra + "}");
        h.Boot();
        // Start-up work happens in this first frame, not in the boot itself: a broken catalogue
        // throws from Step, as the last test shows. Without it the singletons would be read too
        // early.
        h.Step();
    }
    // Reads the singleton afresh on each call, so the helpers built on it follow a reboot. They
    // dereference without a check and are valid only after Boot.
    ItemManager& Items() { return *ItemManager::instance; }
    Korvan::GiftPanel& Gift() { return *Items().gift; }
    Korvan::HeldWeapons& Weapons() { return *Items().weapons; }
    Korvan::BeltDisplay& Belt() { return *Items().belt; }
    engine::Skeleton& Figure() { return Items().skeleton->GetSkeleton(); }
    // A slot counts as shown only if it exists, is not hidden and carries a sprite. An unknown
    // slot name also gives false, the same answer as for a hidden slot.
    bool FigureSlotShown(const char* slot) {
        const engine::Slot* s = Figure().FindSlot(slot);
        return s && !s->hidden && s->sprite != nullptr;
    }
    static bool Shown(const engine::Component* c) { return c && c->Object().ActiveInHierarchy(); }

    rrtest::Harness h;
    // Ids that the next Boot puts into the record. Changing them afterwards does nothing to a
    // running game.
    std::string weapon = "fist0";
    std::string hat = "hat0";
};

TEST_F(ItemManagerTest, ANewPlayerWearsBareFistsAndNoHat) {
    Boot();
    ASSERT_NE(ItemManager::instance, nullptr);
    EXPECT_EQ(Items().currentWeapon->id, "fist0");
    EXPECT_EQ(Items().currentHat->id, "hat0");
    // The bare fists and the empty hat both count here, so a new player starts at 2 and each newly
    // won item adds one.
    EXPECT_EQ(Items().ItemCount(), 2);
    EXPECT_EQ(Items().GetIdleString(), "FistIdle");
    EXPECT_EQ(Items().GetAttackString(2), "FistAttack2");
    // Fists are dual: both hands, the dimmer glow.
    EXPECT_TRUE(Items().SlotShown(0));
    EXPECT_TRUE(Items().SlotShown(1));
    EXPECT_FALSE(Items().SlotShown(2));
    EXPECT_FLOAT_EQ(Items().GlowFactor(), 0.2f);
    // GetIdleString gives FistIdle, yet the animation on track 0 after the start is UnarmedIdle,
    // so one check cannot replace the other.
    EXPECT_EQ(Items().skeleton->CurrentAnimation(0), "UnarmedIdle");
    // No belt at level 0.
    ASSERT_NE(Belt().kungfuBelt, nullptr);
    EXPECT_FALSE(Belt().kungfuBelt->Object().ActiveSelf());
}

TEST_F(ItemManagerTest, EachHoldStyleUsesItsSlots) {
    // The three flags stand for slots 0 (off hand), 1 (main hand) and 2 (both hands), matched by
    // the figure's weaponOff, weaponMain and weapon2h. Dual weapons fill 0 and 1 and get the
    // dimmer glow of 0.2.
    struct Case {
        const char* weapon;
        bool off, main, both;
        float glow;
        const char* idle;
    };
    const Case cases[] = {
        {"axe1", false, true, false, 0.4f, "AxeIdle"},
        {"dagger1", true, true, false, 0.2f, "DaggerIdle"},
        {"sword2h1", false, false, true, 0.4f, "Sword2hIdle"},
        {"spear2", false, false, true, 0.4f, "SpearIdle"},
        {"sword1h0", false, true, false, 0.4f, "Sword1hIdle"},
    };
    Boot(16, R"(, "allItemsBought": true)");
    for (const Case& c : cases) {
        Items().currentWeapon = Items().catalogue.FindWeapon(c.weapon);
        // Assigning currentWeapon just names the weapon; this call applies it to slots, trail,
        // glow and animation. Passing false keeps the saved record as it was, which the check
        // after the loop relies on.
        Items().EquipCurrentWeapon(false);
        EXPECT_EQ(Items().SlotShown(0), c.off) << c.weapon;
        EXPECT_EQ(Items().SlotShown(1), c.main) << c.weapon;
        EXPECT_EQ(Items().SlotShown(2), c.both) << c.weapon;
        EXPECT_EQ(FigureSlotShown("weaponOff"), c.off) << c.weapon;
        EXPECT_EQ(FigureSlotShown("weaponMain"), c.main) << c.weapon;
        EXPECT_EQ(FigureSlotShown("weapon2h"), c.both) << c.weapon;
        EXPECT_FLOAT_EQ(Items().GlowFactor(), c.glow) << c.weapon;
        EXPECT_EQ(Items().skeleton->CurrentAnimation(0), c.idle) << c.weapon;
        const Korvan::Weapon& w = *Items().currentWeapon;
        // Dual weapons are checked at the main hand alone: dagger1 has both set to false, so its
        // trail and glow are read from slot 1.
        const int slot = c.both ? 2 : 1;
        const auto* trail = Weapons().weaponTrails[static_cast<std::size_t>(slot)];
        EXPECT_EQ(trail->startPoint, w.startPos) << c.weapon;
        EXPECT_EQ(trail->endPoint, w.endPos) << c.weapon;
        const engine::Vector3 glowAt = Weapons().weaponGlows[static_cast<std::size_t>(slot)]->Object().LocalPosition();
        // The glow sits halfway along the blade: ends at x 0.2 and 1.0 would put it at 0.6. The
        // tolerance absorbs float rounding.
        EXPECT_NEAR(glowAt.x, (w.startPos.x + w.endPos.x) / 2, 1e-5f) << c.weapon;
        EXPECT_FLOAT_EQ(Weapons().weaponGlows[static_cast<std::size_t>(slot)]->color.a, c.glow) << c.weapon;
    }
    // Not saved without asking.
    EXPECT_EQ(SaveLoadManager::instance->playerData.currentWeaponString, "fist0");
    // The loop ended on sword1h0, so that is the id a saving equip must write.
    Items().EquipCurrentWeapon(true);
    EXPECT_EQ(SaveLoadManager::instance->playerData.currentWeaponString, "sword1h0");
}

TEST_F(ItemManagerTest, ImpactVectorsFollowTheComboStep) {
    Boot();
    const auto& vectors = Items().currentWeapon->category->hitVectors;
    // Steps 0 to 3 each read their own entry, so the category needs at least four hit vectors.
    for (int combo = 0; combo < 4; ++combo) {
        const engine::Vector2 v = Items().GetImpactVector(combo);
        EXPECT_EQ(v.x, static_cast<float>(vectors[static_cast<std::size_t>(combo)].x));
        EXPECT_EQ(v.y, static_cast<float>(vectors[static_cast<std::size_t>(combo)].y));
    }
    // A step beyond the end, such as 9, falls back to the last vector instead of reading out of
    // range.
    EXPECT_EQ(Items().GetImpactVector(9).x, static_cast<float>(vectors.back().x));
}

// A record may name an item the player cannot wear. Start-up then falls back to fist0 or hat0,
// whether the item was not won, is unknown, or is won but above the player's level.
TEST_F(ItemManagerTest, ItemsThatAreNotOwnedGiveWayAtTheStart) {
    struct Case {
        std::string weapon, hat;
        int level;
        const char* wornWeapon;
        const char* wornHat;
    };
    const Case cases[] = {
        {"axe5", "viking", 0, "fist0", "hat0"},  // never won
        {"nonsense", "nohat", 0, "fist0", "hat0"}, // not in the catalogue
    };
    for (const Case& c : cases) {
        weapon = c.weapon;
        hat = c.hat;
        engine::LogCapture log;
        Boot(c.level);
        EXPECT_EQ(Items().currentWeapon->id, c.wornWeapon) << c.weapon;
        EXPECT_EQ(Items().currentHat->id, c.wornHat) << c.hat;
    }
    // Won, but held back until its belt: worn again once the level is reached.
    h.Store().SetInt("isaxe5Owned", 1);
    weapon = "axe5";
    hat = "hat0";
    // Boot writes axe5 into the record again each time, so the fallback of the previous start does
    // not matter. Only the level differs between the two starts: 3 is too low, and 4 is enough.
    Boot(3);
    EXPECT_EQ(Items().currentWeapon->id, "fist0");
    Boot(4);
    EXPECT_EQ(Items().currentWeapon->id, "axe5");
}

TEST_F(ItemManagerTest, ANewWeaponGiftIsWonCaughtWornAndSaved) {
    Boot();
    // The first argument picks the kind of gift: 0 belt, 1 weapon, 2 hat. The last one ends up in
    // the panel's endStory.
    Items().GotItem(1, "sword1h0", false);
    EXPECT_EQ(Items().skeleton->CurrentAnimation(0), "CatchingBox");
    EXPECT_TRUE(Shown(Gift().droppingItem));
    // A dropping weapon is tilted by -45 degrees, while a hat falls upright at 0.
    EXPECT_FLOAT_EQ(Gift().droppingItem->Object().LocalEulerAngles().z, -45.0f);
    // The hands are empty while the figure catches the gift; the weapon appears in slot 1 after
    // the catch.
    for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(Items().SlotShown(slot));
    EXPECT_EQ(Gift().weaponDuplicateText->text, "NEW!");
    EXPECT_NE(Gift().gotWeaponText->text.find("Wooden Sword\n<color=#ffffff><size=24>One-Handed Sword</size></color>"),
              std::string::npos)
        << Gift().gotWeaponText->text;
    // Ownership is settled at once, before the catch: the catalogue flag, the stored flag and the
    // count have already changed here. Saving the weapon as the worn one is checked only after the
    // catch.
    EXPECT_TRUE(Items().catalogue.FindWeapon("sword1h0")->isOwned);
    EXPECT_EQ(h.Store().GetInt("issword1h0Owned"), 1);
    EXPECT_EQ(Items().ItemCount(), 3);
    EXPECT_FALSE(Gift().isDuplicate);
    EXPECT_FALSE(Gift().endStory);

    // The figure's "Cought" event comes from the catching animation.
    ASSERT_TRUE(h.AdvanceUntil([&] { return Gift().gotItemOpen; }, 3.0f));
    EXPECT_FALSE(Shown(Gift().droppingItem));
    EXPECT_EQ(Items().currentWeapon->id, "sword1h0");
    EXPECT_TRUE(Items().SlotShown(1));
    EXPECT_EQ(SaveLoadManager::instance->playerData.currentWeaponString, "sword1h0");
    EXPECT_TRUE(Shown(Gift().gotItem));
    EXPECT_TRUE(Shown(Gift().gotWeaponImage));
    EXPECT_FALSE(Shown(Gift().gotHatImage));
    // The panel fades in, so full alpha is read half a second later. Closing is alike: gotItemOpen
    // drops at once, but the object is expected to be inactive only after the fade.
    h.Advance(0.5f);
    EXPECT_FLOAT_EQ(Gift().gotItem->alpha, 1.0f);

    Items().CloseGotItem();
    EXPECT_FALSE(Gift().gotItemOpen);
    h.Advance(0.5f);
    EXPECT_FALSE(Gift().gotItem->Object().ActiveSelf());
}

TEST_F(ItemManagerTest, ADuplicateGiftCountsAndKeepsWhatWasWorn) {
    // Both items are owned before the start, so the count is already 2 + 2 = 4, and a duplicate
    // must not raise it.
    h.Store().SetInt("isdagger2Owned", 1);
    h.Store().SetInt("isvikingOwned", 1);
    Boot();
    Items().currentHat = Items().catalogue.FindHat("viking");
    Items().GotItem(1, "dagger2", false);
    EXPECT_TRUE(Gift().isDuplicate);
    EXPECT_EQ(Gift().weaponDuplicateText->text, "DUPLICATE");
    EXPECT_EQ(Items().ItemCount(), 4);
    EXPECT_EQ(Items().currentWeapon->id, "fist0");
    // Calls the catch handler directly instead of waiting for the animation event. For a duplicate
    // it must save the old weapon, not the gift.
    Items().Caught();
    EXPECT_EQ(SaveLoadManager::instance->playerData.currentWeaponString, "fist0");

    Items().CloseGotItem();
    Items().GotItem(2, "viking", false);
    EXPECT_EQ(Gift().hatDuplicateText->text, "DUPLICATE");
    EXPECT_EQ(Items().currentHat->id, "viking");
    EXPECT_NE(Gift().gotHatText->text.find("\n<color=#ffffff><size=24>Hat</size></color>"), std::string::npos);
    EXPECT_FLOAT_EQ(Gift().droppingItem->Object().LocalEulerAngles().z, 0.0f);
}

TEST_F(ItemManagerTest, BeltGiftsShowTheNextBelt) {
    // The level is the one held before the gift, and the gift shows the belt that follows: level 2
    // gives colour 2 with a stripe, which is what the figure wears at level 3. Colours stop at
    // index 15.
    struct Case {
        int level;
        bool champion;
        int color;
        bool stripe;
        const char* title;
        const char* text;
    };
    // From level 16 the champion record decides. Without one, 16 already earns the title; with
    // one, 16 still shows the black belt and 17 earns the title.
    const Case cases[] = {
        {0, false, 0, false, "YOU EARNED", "White Belt"},
        {2, false, 2, true, "YOU EARNED", "Yellow-Black Belt"},
        {15, false, 15, false, "YOU EARNED", "Black Belt"},
        {16, true, 15, false, "YOU EARNED", "Black Belt"},
        {16, false, 15, false, "CONGRATULATIONS!", "You are the Night Sentinel!"},
        {17, true, 15, false, "CONGRATULATIONS!", "You are the Night Sentinel!"},
        {40, false, 15, false, "CONGRATULATIONS!", "You are the Night Sentinel!"},
    };
    for (const Case& c : cases) {
        Boot(c.level, c.champion ? R"(, "nightSentinelData": ["someone", "Kane", "axe5", "troll", "30"])" : "");
        Items().GotItem(0, "", true);
        const std::string at = "level " + std::to_string(c.level) + (c.champion ? " with a champion" : "");
        const engine::Color color = Items().beltColors[static_cast<std::size_t>(c.color)];
        EXPECT_TRUE(Gift().isLastItemBelt) << at;
        EXPECT_TRUE(Gift().endStory) << at;
        EXPECT_EQ(Gift().droppingItem->color, color) << at;
        EXPECT_EQ(Gift().gotBeltImage->color, color) << at;
        EXPECT_TRUE(Gift().gotBeltImage->Object().ActiveSelf()) << at;
        EXPECT_EQ(Gift().gotBeltAltImage->Object().ActiveSelf(), c.stripe) << at;
        EXPECT_EQ(Gift().youEarnedText->text, c.title) << at;
        EXPECT_EQ(Gift().gotBeltText->text, c.text) << at;
        // The level rises only when the story runner records the pass.
        EXPECT_EQ(StoryManager::instance->level, c.level) << at;
    }
}

TEST_F(ItemManagerTest, DuplicatesCountInTheStatistics) {
    h.Store().SetInt("isdagger2Owned", 1);
    // The 4 stands at index 12, the entry DuplicateItemsWon reads. One duplicate weapon makes it
    // 5, both through Read and in the player data.
    Boot(0, R"(, "stats": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4])");
    ASSERT_NE(Korvan::StatManager::instance, nullptr);
    Items().GotItem(1, "dagger2", false);
    EXPECT_EQ(Korvan::StatManager::Read(Korvan::StatManager::DuplicateItemsWon), 5);
    EXPECT_EQ(SaveLoadManager::instance->playerData.stats[Korvan::StatManager::DuplicateItemsWon], 5);
}

TEST_F(ItemManagerTest, ACoinGiftOpensThePanelAtOnceWithItsCoin) {
    Boot();
    // Coins skip the catching stage, so the panel is open as soon as the call returns. The amount
    // borrows the weapon half of the panel, with its duplicate label left blank.
    Items().GotCoin(250);
    EXPECT_TRUE(Gift().gotItemOpen);
    EXPECT_FALSE(Gift().endStory);
    EXPECT_EQ(Gift().gotWeaponText->text, "250C");
    EXPECT_EQ(Gift().weaponDuplicateText->text, "");
    EXPECT_TRUE(Shown(Gift().gotWeaponImage));
    // Time is stopped on purpose. Within the half second the scale must be back at 1 and the coin
    // fully grown, so the recovery cannot depend on scaled time.
    engine::Time::SetTimeScale(0.0f);
    h.Advance(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    const engine::Vector3 full = Gift().coinRenderer->Object().LocalScale();
    EXPECT_FLOAT_EQ(full.x, 14.0f);
    EXPECT_FLOAT_EQ(full.z, 2.1f);
    Items().CloseGotItem();
    h.Advance(0.5f);
    EXPECT_FALSE(Gift().coinRenderer->Object().ActiveSelf());
    // Closing shrinks the coin to nothing as well as deactivating it, so the next opening can grow
    // it from zero.
    EXPECT_FLOAT_EQ(Gift().coinRenderer->Object().LocalScale().x, 0.0f);
}

TEST_F(ItemManagerTest, RandomGiftsDrawFromTheItemsOpenAtTheBelt) {
    Boot(3);
    std::set<std::string> given;
    // Two hundred draws at level 3 make repeats certain to matter little: the set keeps each name
    // once. The gifts are never caught, which is fine because GotItem itself records ownership.
    for (int i = 0; i < 200; ++i) {
        Items().GotItem();
        ASSERT_FALSE(Gift().isLastItemBelt);
        // The panel names the gift, new or not.
        const std::string name = Gift().gotWeaponImage->Object().ActiveSelf() ? Gift().gotWeaponText->text
                                                                              : Gift().gotHatText->text;
        // Keeps the text before the first line break, cutting off the item type: "Wooden
        // Sword\n..." becomes "Wooden Sword".
        given.insert(name.substr(0, name.find('\n')));
        Items().CloseGotItem();
    }
    for (const auto* won : Items().catalogue.weaponsById.InOrder()) {
        // The starter items are owned without being drawn, so they say nothing about the draw and
        // are skipped.
        if (won->isOwned && won->id != "fist0") {
            EXPECT_LE(won->unlockLevel, 3) << won->id;
        }
    }
    for (const auto* won : Items().catalogue.hatsById.InOrder()) {
        if (won->isOwned && won->id != "hat0") {
            EXPECT_LE(won->unlockLevel, 3) << won->id;
        }
    }
    EXPECT_FALSE(given.count("Bare Fists"));
    EXPECT_FALSE(given.count("No Hat"));
    // A low bar for 200 random draws, there to catch a draw that keeps returning the same few
    // items.
    EXPECT_GT(given.size(), 15u);
}

TEST_F(ItemManagerTest, ThrownWeaponsFlyAndComeBackToTheHands) {
    h.Store().SetInt("issword2h1Owned", 1);
    weapon = "sword2h1";
    Boot(1);
    ASSERT_EQ(Items().currentWeapon->id, "sword2h1");
    // Throws the held weapon with this velocity. A two-handed one uses body 2 alone; the body
    // leaves its parent, and its own sprite takes over from the figure's slot, so the weapon is
    // not drawn twice.
    Items().DropItems({3.0f, 6.0f});
    EXPECT_TRUE(Items().ItemsDropped());
    EXPECT_FALSE(Weapons().rigidBodies[0]->Simulated());
    EXPECT_FALSE(Weapons().rigidBodies[1]->Simulated());
    EXPECT_TRUE(Weapons().rigidBodies[2]->Simulated());
    EXPECT_EQ(Weapons().rigidBodies[2]->Object().Parent(), nullptr);
    EXPECT_TRUE(Weapons().weaponSpriteRenderers[2]->Enabled());
    EXPECT_FALSE(FigureSlotShown("weapon2h"));
    const float spin = Weapons().rigidBodies[2]->AngularVelocity();
    // The spin is checked as a range, from -199.5 to -50, because it is not a fixed value.
    EXPECT_LE(spin, -50.0f);
    EXPECT_GE(spin, -199.5f);
    const engine::Vector3 start = Weapons().rigidBodies[2]->Object().Position();
    h.Advance(0.5f);
    EXPECT_NE(Weapons().rigidBodies[2]->Object().Position().x, start.x);

    Items().RecoverItems();
    EXPECT_FALSE(Items().ItemsDropped());
    EXPECT_FALSE(Weapons().rigidBodies[2]->Simulated());
    EXPECT_EQ(Weapons().rigidBodies[2]->Object().Parent(), Weapons().itemParents[2]);
    // Recovering must restore the rest pose under the old parent, not just the parent. Slot 2
    // rests at x 0.003 with a turn of -2.55 degrees, while slot 0 rests at x 0.
    EXPECT_FLOAT_EQ(Weapons().rigidBodies[2]->Object().LocalPosition().x, 0.003f);
    EXPECT_FLOAT_EQ(Weapons().rigidBodies[2]->Object().LocalEulerAngles().z, -2.55f);
    EXPECT_FALSE(Weapons().weaponSpriteRenderers[2]->Enabled());
    EXPECT_TRUE(FigureSlotShown("weapon2h"));
}

TEST_F(ItemManagerTest, DualWeaponsThrowBothHandsSpinningApart) {
    h.Store().SetInt("isdagger1Owned", 1);
    weapon = "dagger1";
    Boot();
    Items().DropItems({-2.0f, 4.0f});
    EXPECT_TRUE(Weapons().rigidBodies[0]->Simulated());
    EXPECT_TRUE(Weapons().rigidBodies[1]->Simulated());
    EXPECT_FALSE(Weapons().rigidBodies[2]->Simulated());
    EXPECT_LT(Weapons().rigidBodies[0]->AngularVelocity(), 0.0f);
    EXPECT_GT(Weapons().rigidBodies[1]->AngularVelocity(), 0.0f);
    const engine::Vector2 v = Weapons().rigidBodies[1]->Velocity();
    // Each component may differ from the given throw by up to 1, so x lies between -3 and -1; the
    // extra 0.0001 is for rounding.
    EXPECT_NEAR(v.x, -2.0f, 1.0001f);
    EXPECT_NEAR(v.y, 4.0f, 1.0001f);
    Items().RecoverItems();
    EXPECT_EQ(Weapons().rigidBodies[0]->Object().LocalPosition().x, 0.0f);
    EXPECT_EQ(Weapons().rigidBodies[1]->Object().Parent(), Weapons().itemParents[1]);
}

TEST_F(ItemManagerTest, TheWornBeltTakesTheLevelsColour) {
    struct Case {
        int level;
        bool shown;
        int color;
        bool stripe;
    };
    // The worn belt lags one behind the level: level 1 wears colour 0, level 3 colour 2 with a
    // stripe. It stops at colour 15, so 16 and 17 look alike, and level 0 has no visible belt.
    const Case cases[] = {{0, false, 0, false}, {1, true, 0, false}, {3, true, 2, true},
                          {16, true, 15, false}, {17, true, 15, false}};
    for (const Case& c : cases) {
        Boot(c.level);
        Korvan::KungfuBelt* belt = Belt().kungfuBelt;
        ASSERT_NE(belt, nullptr) << c.level;
        EXPECT_EQ(belt->Object().ActiveSelf(), c.shown) << c.level;
        if (!c.shown) continue;
        const engine::Color main = Items().beltColors[static_cast<std::size_t>(c.color)];
        EXPECT_EQ(belt->mainSrs.front()->color, main) << c.level;
        // A striped belt has black in its second set of sprites; a plain one repeats the main
        // colour there.
        EXPECT_EQ(belt->altSrs.front()->color, c.stripe ? engine::Color(0, 0, 0, 1) : main) << c.level;
        EXPECT_TRUE(belt->boneFollower->Valid()) << c.level;
    }
    // Rebuilt on demand with the level of the moment.
    StoryManager::instance->level = 5;
    // The old pointer is kept for comparison only and must not be read after the update, since the
    // belt is replaced.
    Korvan::KungfuBelt* old = Belt().kungfuBelt;
    Items().UpdateBelt();
    h.Step();
    EXPECT_NE(Belt().kungfuBelt, old);
    EXPECT_EQ(Belt().kungfuBelt->altSrs.front()->color, engine::Color(0, 0, 0, 1));
}

TEST_F(ItemManagerTest, TrailsStartAndFade) {
    h.Store().SetInt("isaxe0Owned", 1);
    weapon = "axe0";
    Boot();
    Korvan::WeaponTrail* trail = Weapons().weaponTrails[1];
    Items().ToggleTrails(true);
    EXPECT_TRUE(trail->Object().ActiveSelf());
    EXPECT_FALSE(Weapons().weaponTrails[2]->Object().ActiveSelf()); // its weapon is not held
    // A few frames are needed before the trail holds more than one sample.
    h.Step(4);
    EXPECT_GT(trail->SampleCount(), 1);
    Items().ToggleTrails(false);
    EXPECT_FALSE(trail->Emitting());
    // Emission stops at once, but the object must stay active while the trail fades: still there
    // after 0.25 s, gone after 0.65 s in total.
    h.Advance(0.25f);
    EXPECT_TRUE(trail->Object().ActiveSelf());
    h.Advance(0.4f);
    EXPECT_FALSE(trail->Object().ActiveSelf());
}

TEST_F(ItemManagerTest, GiftsSurviveARestart) {
    Boot();
    Items().GotItem(1, "sword1h0", false);
    Items().Caught();
    Items().CloseGotItem();
    Items().GotItem(2, "viking", false);
    Items().Caught();
    Items().CloseGotItem();
    h.Step();
    // The restart goes through the harness, not the fixture's Boot, which would write fist0 and
    // hat0 into the record again and hide a failed save.
    h.Shutdown();
    // The next start reads the records and flags again.
    h.Boot();
    h.Step();
    EXPECT_EQ(Items().currentWeapon->id, "sword1h0");
    EXPECT_EQ(Items().currentHat->id, "viking");
    EXPECT_EQ(Items().ItemCount(), 4);
    EXPECT_TRUE(FigureSlotShown("hat"));
}

TEST_F(ItemManagerTest, BeltNamesAreLocalized) {
    Boot();
    // Levels outside the range, below or above, share one name. Inside it the name is that of the
    // belt worn at the level, so 3 gives the same Yellow-Black that a gift at level 2 announces.
    EXPECT_EQ(ItemManager::LevelToBeltString(-1), "Eclipse");
    EXPECT_EQ(ItemManager::LevelToBeltString(40), "Eclipse");
    EXPECT_EQ(ItemManager::LevelToBeltString(16), "Black");
    EXPECT_EQ(ItemManager::LevelToBeltString(0), "No");
    EXPECT_EQ(ItemManager::LevelToBeltString(3), "Yellow-Black");
}

class MissingCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }
    // Search roots and cache are shared by the whole process. Resetting them here, even after a
    // failed check, keeps later tests from looking in this test's folder.
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        engine::Resources::ConfigureSearchRoots("");
        engine::Resources::ClearCache();
    }
    rrtest::Harness h;
};

TEST_F(MissingCatalogueTest, StopsTheStartNamingTheProblem) {
    struct Case {
        const char* content; // nullptr: no file at all
        const char* message;
    };
    // In the third case no weapon has an id of its own, so ids come from the category and the
    // position. The first Fist category yields fist0 and fist1, and the second yields fist0 again,
    // which is the duplicate reported.
    const Case cases[] = {
        {nullptr, "\"ItemConfig\" is missing"},
        {"{ not json", "is broken: not valid JSON"},
        {R"({"weaponCategories": [{"id": "Fist", "hitVectors": [{},{},{},{}], "weapons": [{}, {}]},
             {"id": "Fist", "hitVectors": [{},{},{},{}], "weapons": [{}]}], "hats": [{"id": "hat0"}, {"id": "a"}]})",
         "duplicate weapon id \"fist0\""},
    };
    for (const Case& c : cases) {
        const auto folder = std::filesystem::path(::testing::TempDir()) / "rr_no_catalogue";
        // Emptied for each case, so no file from an earlier run or case is left to be found.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // With a null content the folder stays empty. The temporary stream closes at the end of
        // the statement, so the file is complete before the game reads it.
        if (c.content) std::ofstream(folder / "ItemConfig.json") << c.content;
        // Only the test's folder: the real catalogue must not be found behind it.
        engine::Resources::SetSearchRoots({folder});
        engine::LogCapture log;
        h.Boot();
        try {
            h.Step();
            // Reached only if Step does not throw. It records the failure without leaving the
            // test, so the shutdown below still runs.
            ADD_FAILURE() << "the start went on: " << c.message;
        } catch (const Korvan::ItemConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The problem must be both thrown and logged as an error; the capture starts before the
        // boot so that nothing is missed.
        EXPECT_TRUE(log.Contains(engine::Log::Level::Error, c.message)) << c.message;
        h.Shutdown();
        engine::Resources::ConfigureSearchRoots("");
    }
}

} // namespace
