/*
 * Checks how a catalogue text becomes weapons and hats, which of them the player owns, and which
 * texts are refused. The first group builds small texts and loads them over a memory store, with a
 * belt level that a test can change after loading. Stored flags are written before Load, and
 * ownership is then asked of the items themselves. The second group loads the shipped catalogue
 * once, with its real pictures, and the tests only read from it. One separate test compares the
 * picture paths listed in advance with those that Load asks for.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "engine/render/Sprite.h"
#include "engine/render/VectorPicture.h"
#include "engine/resources/Resources.h"
#include "engine/store/MemoryStore.h"
#include "game/items/ItemCatalogue.h"

namespace {

using Korvan::ItemCatalogue;

// A catalogue text with the given categories ("Id:count") and hats.
std::string Catalogue(const std::vector<std::pair<std::string, int>>& categories, const std::vector<std::string>& hats,
                      int hitVectors = 4) {
    // Weapons are written without an id on purpose: the catalogue has to make it from the category
    // and the position. Hats carry their own id.
    std::string text = R"({"weaponCategories": [)";
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (i) text += ",";
        text += R"({"id": ")" + categories[i].first + R"(", "categoryName": "n", "reach": 0.5, "hitVectors": [)";
        // The vectors are (1, 2), (2, 2) and so on. Their number can be chosen because a category
        // with only three is refused.
        for (int v = 0; v < hitVectors; ++v) text += std::string(v ? "," : "") + R"({"x": )" + std::to_string(v + 1) + R"(, "y": 2})";
        text += R"(], "weapons": [)";
        // Only the weapon at position 3 has unlock level 5, all others have 0. A category needs at
        // least four weapons to hold one back, as Fist does with fist3.
        for (int j = 0; j < categories[i].second; ++j)
            text += std::string(j ? "," : "") + R"({"EnglishName": "W", "price": 10, "unlockLevel": )" +
                    std::to_string(j == 3 ? 5 : 0) + "}";
        text += "]}";
    }
    text += R"(], "hats": [)";
    // The third hat gets unlock level 6, the others 0. In the small catalogue that is the samurai.
    for (std::size_t k = 0; k < hats.size(); ++k)
        text += std::string(k ? "," : "") + R"({"EnglishName": "H", "id": ")" + hats[k] + R"(", "unlockLevel": )" +
                (k == 2 ? "6" : "0") + "}";
    return text + "]}";
}

class CatalogueTest : public ::testing::Test {
protected:
    bool Load(const std::string& text) {
        // The services are moved into the catalogue, so each Load builds a new set.
        ItemCatalogue::Services services;
        services.store = &store;
        // The level is read through the fixture each time it is asked for, so a test can raise it
        // without loading again.
        services.beltLevel = [this] { return level; };
        // The prefix makes the key itself visible in a name, so the tests can check which key was
        // looked up.
        services.localize = [](const std::string& key) { return "L:" + key; };
        return catalogue.Load(text, std::move(services), error);
    }
    // 8 + 5 + 3 = 16 weapons: the fists have total index 0 to 7, the daggers 8 to 12 and the
    // swords 13 to 15.
    const std::string Small = Catalogue({{"Fist", 8}, {"Dagger", 5}, {"Sword1h", 3}}, {"hat0", "viking", "samurai"});
    // Declared before the catalogue, which is given a pointer to it, so the store is destroyed
    // after the catalogue.
    engine::MemoryStore store;
    ItemCatalogue catalogue;
    std::string error;
    int level = 0;
};

TEST_F(CatalogueTest, IdsAndTotalIndexFollowTheCatalogueOrder) {
    ASSERT_TRUE(Load(Small)) << error;
    const auto& weapons = catalogue.weaponsById.InOrder();
    ASSERT_EQ(weapons.size(), 16u);
    EXPECT_EQ(weapons.front()->id, "fist0");
    for (int j = 0; j < 3; ++j) {
        const Korvan::Weapon* sword = catalogue.FindWeapon("sword1h" + std::to_string(j));
        ASSERT_NE(sword, nullptr);
        EXPECT_EQ(sword->index, j);
        // `index` counts within the category, `totalIndex` over all of them: 8 fists and 5 daggers
        // come first, so the swords start at 13.
        EXPECT_EQ(sword->totalIndex, 13 + j);
        EXPECT_EQ(sword->category->id, "Sword1h");
    }
    for (std::size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i]->totalIndex, static_cast<int>(i));
    const auto& categories = catalogue.root.weaponCategories;
    EXPECT_EQ(categories[2].index, 2);
    EXPECT_EQ(categories[0].weaponCount, 8);
    EXPECT_EQ(categories[1].weaponCount, 5);
    EXPECT_EQ(catalogue.FindHat("samurai")->index, 2);
    // Three swords have the positions 0 to 2, so 3 finds nothing and gives null.
    EXPECT_EQ(catalogue.FindWeapon("sword1h3"), nullptr);
    // Names come from the language table: by category id as written and position.
    EXPECT_EQ(catalogue.FindWeapon("dagger4")->GetName(), "L:itemWeaponDagger4Name");
    // A hat's key uses its position and not its id: the viking stands at 1. A weapon's key keeps
    // the capital letter of the category, although its id is in lower case.
    EXPECT_EQ(catalogue.FindHat("viking")->GetName(), "L:itemHat1Name");
}

TEST_F(CatalogueTest, AFreshStoreOwnsOnlyTheBareFistAndTheEmptyHat) {
    ASSERT_TRUE(Load(Small)) << error;
    // One weapon and one hat, the two that need no flag in the store.
    EXPECT_EQ(catalogue.itemCount, 2);
    for (const auto* weapon : catalogue.weaponsById.InOrder()) EXPECT_EQ(weapon->IsOwned(), weapon->id == "fist0") << weapon->id;
    for (const auto* hat : catalogue.hatsById.InOrder()) EXPECT_EQ(hat->IsOwned(), hat->id == "hat0") << hat->id;
}

TEST_F(CatalogueTest, OnlyAStoredOneMeansWon) {
    store.SetInt("isdagger2Owned", 1);
    // A stored number other than 1 is no win, and neither is the text "1" below, which is not
    // stored as a number.
    store.SetInt("isdagger1Owned", 2);
    store.SetInt("isvikingOwned", 1);
    store.SetString("isfist1Owned", "1");
    ASSERT_TRUE(Load(Small)) << error;
    EXPECT_TRUE(catalogue.FindWeapon("dagger2")->IsOwned());
    EXPECT_FALSE(catalogue.FindWeapon("dagger1")->IsOwned());
    EXPECT_FALSE(catalogue.FindWeapon("fist1")->IsOwned());
    EXPECT_TRUE(catalogue.FindHat("viking")->IsOwned());
    // The two given items plus dagger2 and the viking. The two flags that do not count must not
    // raise the number either.
    EXPECT_EQ(catalogue.itemCount, 4);
}

TEST_F(CatalogueTest, WinningStoresTheFlagAndCountsTheItem) {
    ASSERT_TRUE(Load(Small)) << error;
    catalogue.FindWeapon("sword1h1")->Own();
    catalogue.FindHat("viking")->Own();
    // The key is the id between "is" and "Owned". It is written by Own itself, without a separate
    // save.
    EXPECT_EQ(store.GetInt("issword1h1Owned"), 1);
    EXPECT_EQ(store.GetInt("isvikingOwned"), 1);
    EXPECT_EQ(catalogue.itemCount, 4);
    // A second catalogue over the same store stands for the next start of the game. It gets
    // neither a belt level nor a language table, and loading and asking for an item of unlock
    // level 0 must work without them.
    ItemCatalogue again;
    ItemCatalogue::Services services;
    services.store = &store;
    ASSERT_TRUE(again.Load(Small, services, error));
    EXPECT_TRUE(again.FindWeapon("sword1h1")->IsOwned());
    EXPECT_EQ(again.itemCount, 4);
}

TEST_F(CatalogueTest, UnlockLevelsHoldBackWhatWasWon) {
    store.SetInt("isfist3Owned", 1); // unlock level 5
    store.SetInt("issamuraiOwned", 1); // unlock level 6
    // Loaded only once: the cases below change just the level, so IsOwned has to compare it at
    // every call and not remember an answer from loading.
    ASSERT_TRUE(Load(Small)) << error;
    const Korvan::Weapon* fist3 = catalogue.FindWeapon("fist3");
    struct Case {
        int level;
        bool weapon;
        bool hat;
    };
    // Reaching the level is enough. From 4 to 5 the fist opens while the hat, which needs 6, stays
    // closed, and at 6 both are owned.
    for (const Case c : {Case{0, false, false}, Case{4, false, false}, Case{5, true, false}, Case{6, true, true},
                         Case{40, true, true}}) {
        level = c.level;
        EXPECT_EQ(fist3->IsOwned(), c.weapon) << c.level;
        EXPECT_EQ(catalogue.FindHat("samurai")->IsOwned(), c.hat) << c.level;
    }
}

TEST_F(CatalogueTest, AllItemsBoughtOwnsEverythingBelowTheBeltLevel) {
    ASSERT_TRUE(Load(Small)) << error;
    // No flag is written to the store here, so ownership comes from this switch and the belt level
    // alone.
    catalogue.allItemsBought = true;
    level = 0;
    for (const auto* weapon : catalogue.weaponsById.InOrder())
        EXPECT_EQ(weapon->IsOwned(), weapon->unlockLevel <= 0) << weapon->id;
    for (const auto* hat : catalogue.hatsById.InOrder()) EXPECT_EQ(hat->IsOwned(), hat->unlockLevel <= 0) << hat->id;
    EXPECT_FALSE(catalogue.FindWeapon("fist3")->IsOwned());
    // The highest unlock level among these weapons is 5, so at 6 none may be left out.
    level = 6;
    for (const auto* weapon : catalogue.weaponsById.InOrder()) EXPECT_TRUE(weapon->IsOwned()) << weapon->id;
}

TEST_F(CatalogueTest, TrailEndsComeFromTheInsetsAndThePivot) {
    // The insets are left 20, bottom 10, right 30 and top 15 pixels, at 100 pixels to a unit. The
    // start is the lower right corner inside them, measured from the pivot: (200 - 30 - 100) / 100
    // = 0.7 and (10 - 30) / 100 = -0.2. The end is the upper left one: (20 - 100) / 100 = -0.8 and
    // (60 - 15 - 30) / 100 = 0.15.
    const Korvan::TrailEnds ends = Korvan::ComputeTrailEnds({200, 60}, {100, 30}, {20, 10, 30, 15}, 100.0f);
    EXPECT_NEAR(ends.start.x, 0.7f, 1e-6f);
    EXPECT_NEAR(ends.start.y, -0.2f, 1e-6f);
    EXPECT_NEAR(ends.end.x, -0.8f, 1e-6f);
    EXPECT_NEAR(ends.end.y, 0.15f, 1e-6f);
    // The same through a picture as the loader sees it.
    const auto sprite = engine::VectorPicture::FromJson(
        R"({"width": 200, "height": 60, "pivot": [0.5, 0.5], "border": [20, 10, 30, 15], "shapes": []})", "blade");
    ASSERT_NE(sprite, nullptr);
    // The picture gives its pivot as a fraction, and 0.5 of 200 by 60 is the same (100, 30) as
    // above, so the results must agree.
    const Korvan::TrailEnds fromPicture = Korvan::ComputeTrailEnds(*sprite);
    EXPECT_NEAR(fromPicture.start.x, 0.7f, 1e-5f);
    EXPECT_NEAR(fromPicture.start.y, -0.2f, 1e-5f);
    EXPECT_NEAR(fromPicture.end.x, -0.8f, 1e-5f);
    EXPECT_NEAR(fromPicture.end.y, 0.15f, 1e-5f);
}

TEST_F(CatalogueTest, BrokenCataloguesNameTheProblem) {
    // `problem` is only a part of the expected message, so the wording around it may change.
    struct Case {
        std::string text;
        const char* problem;
    };
    // Some texts fail for a less obvious reason. A single fist or hat is refused because fist0 and
    // hat0 do not count as items to win, so another one with level 0 is needed. Two Axe categories
    // clash because both would make axe0. Among the numbers, 1e400 is too large even for a double,
    // 1e39 fits a double but no float, and 3e9 is beyond a 32-bit int.
    const Case cases[] = {
        {"{\"weaponCategories\": [", "not valid JSON"},
        {"[1, 2]", "top level must be an object"},
        {R"({"hats": [{"id": "hat0"}]})", "\"weaponCategories\" is missing"},
        {Catalogue({{"Fist", 2}, {"Nunchaku", 2}}, {"hat0", "viking"}), "category \"Nunchaku\" is not one of"},
        {Catalogue({{"Fist", 2}}, {"hat0", "viking"}, 3), "has 3 hit vectors"},
        {Catalogue({{"Dagger", 2}, {"Fist", 2}}, {"hat0", "viking"}), "first category must be \"Fist\""},
        {Catalogue({{"Fist", 2}}, {"viking", "hat0"}), "first hat must be \"hat0\""},
        {Catalogue({{"Fist", 2}}, {"hat0", ""}), "hat 1 has no \"id\""},
        {Catalogue({{"Fist", 2}}, {"hat0", "viking", "viking"}), "duplicate hat id \"viking\""},
        {Catalogue({{"Fist", 2}, {"Axe", 2}, {"Axe", 1}}, {"hat0", "viking"}), "duplicate weapon id \"axe0\""},
        {Catalogue({{"Fist", 1}}, {"hat0", "viking"}), "at least one weapon with unlockLevel 0"},
        {Catalogue({{"Fist", 2}}, {"hat0"}), "at least one hat with unlockLevel 0"},
        {R"({"weaponCategories": [{"id": "Fist", "reach": "far"}], "hats": []})", "\"reach\" must be a number"},
        {R"({"weaponCategories": [{"id": "Fist", "weapons": [{"unlockLevel": 1.5}]}], "hats": []})",
         "\"unlockLevel\" must be a whole number"},
        // Numbers no field can hold: refused as bad data, never thrown or converted blindly.
        {R"({"weaponCategories": [{"id": "Fist", "reach": 1e400}], "hats": []})", "not readable JSON"},
        {R"({"weaponCategories": [{"id": "Fist", "reach": 1e39}], "hats": []})", "category 0: \"reach\" must be a number"},
        {R"({"weaponCategories": [{"id": "Fist", "weapons": [{"unlockLevel": 3e9}]}], "hats": []})",
         "category 0 weapon 0: \"unlockLevel\" must be a whole number"},
        {R"({"weaponCategories": [{"id": "Fist", "hitVectors": [{"x": -1e300}]}], "hats": []})",
         "category 0 hit vector 0: \"x\" must be a whole number"},
        {std::string(100, '[') + std::string(100, ']'), "nested deeper than"},
    };
    // All cases go through the same catalogue. After each refusal it must be empty, so that a text
    // which breaks off late leaves no items behind from its valid beginning.
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(c.text)) << c.problem;
        EXPECT_NE(error.find(c.problem), std::string::npos) << "expected \"" << c.problem << "\", got \"" << error << "\"";
        EXPECT_EQ(catalogue.weaponsById.Count(), 0u);
        EXPECT_EQ(catalogue.hatsById.Count(), 0u);
        EXPECT_EQ(catalogue.itemCount, 0);
    }
}

// --- the shipped catalogue --------------------------------------------------------------------

class ShippedCatalogueTest : public ::testing::Test {
protected:
    // Reading all pictures once is enough, since the tests change nothing. The outcome is kept,
    // and each test asserts `loaded` first, so a failed load is reported with its message in every
    // one of them.
    static void SetUpTestSuite() {
        engine::Resources::ConfigureSearchRoots("");
        shipped = new ItemCatalogue();
        // Only pictures are supplied. There is no store and no belt level, so these tests look at
        // the data and do not ask who owns what.
        ItemCatalogue::Services services;
        services.loadPicture = [](const std::string& path) { return engine::VectorPicture::Load(path); };
        std::string error;
        loaded = shipped->LoadResource(std::move(services), error);
        loadError = error;
    }
    static void TearDownTestSuite() { delete shipped; }
    static inline ItemCatalogue* shipped = nullptr;
    static inline bool loaded = false;
    static inline std::string loadError;
};

TEST_F(ShippedCatalogueTest, HoldsEveryIdTheGameNames) {
    ASSERT_TRUE(loaded) << loadError;
    std::vector<std::string> weapons = {"fist0", "sword1h0", "fist6", "fist7", "spear5", "spear6", "sword1h6", "sword1h7"};
    // The loops add dagger1 to dagger7, axe5 to axe8 and sword2h5 to sword2h7 to the ids listed
    // above.
    for (int i = 1; i <= 7; ++i) weapons.push_back("dagger" + std::to_string(i));
    for (int i = 5; i <= 8; ++i) weapons.push_back("axe" + std::to_string(i));
    for (int i = 5; i <= 7; ++i) weapons.push_back("sword2h" + std::to_string(i));
    for (const std::string& id : weapons) EXPECT_NE(shipped->FindWeapon(id), nullptr) << id;
    const char* hats[] = {"hat0",     "viking",   "samurai",       "goku",  "paperbag", "graduate", "beertime",
                          "masterchef", "tramwick", "dravik", "maskofthedead", "troll", "sparrow",  "theking",
                          "tallhat",  "hennin",   "laurelon",      "fjordmar", "emperor", "monklin"};
    for (const char* id : hats) EXPECT_NE(shipped->FindHat(id), nullptr) << id;
    EXPECT_EQ(shipped->hatsById.InOrder().front()->id, "hat0");
}

TEST_F(ShippedCatalogueTest, CategoriesHoldTheirShape) {
    ASSERT_TRUE(loaded) << loadError;
    // An id is the category's id in lower case followed by the weapon's position.
    const std::regex weaponId("^(fist|dagger|axe|spear|sword1h|sword2h)[0-9]+$");
    std::set<std::string> ids;
    for (const auto& category : shipped->root.weaponCategories) {
        ids.insert(category.id);
        EXPECT_GE(category.hitVectors.size(), 4u) << category.id;
        EXPECT_GT(category.reach, 0.0f) << category.id;
        EXPECT_GE(category.weapons.size(), 9u) << category.id;
        for (const auto& weapon : category.weapons) EXPECT_TRUE(std::regex_match(weapon.id, weaponId)) << weapon.id;
    }
    // The sets must be equal, so a missing category fails as well as an additional one.
    EXPECT_EQ(ids, (std::set<std::string>{"Fist", "Dagger", "Axe", "Spear", "Sword1h", "Sword2h"}));
    const auto& byId = shipped->root.weaponCategories;
    // Names the grip in one word so that a failure is easy to read. Two-handed is looked at first,
    // so it decides if a category had both flags.
    const auto hold = [&](const char* id) {
        for (const auto& c : byId)
            if (c.id == id) return std::string(c.twoHanded ? "two" : c.dualWield ? "dual" : "one");
        return std::string();
    };
    EXPECT_EQ(hold("Fist"), "dual");
    EXPECT_EQ(hold("Dagger"), "dual");
    EXPECT_EQ(hold("Axe"), "one");
    EXPECT_EQ(hold("Sword1h"), "one");
    EXPECT_EQ(hold("Spear"), "two");
    EXPECT_EQ(hold("Sword2h"), "two");
}

// What the scene build reads ahead is what Load asks for.
TEST(CataloguePicturePathsTest, AreThePathsLoadAsksFor) {
    engine::Resources::ConfigureSearchRoots("");
    const std::optional<std::string> text = engine::Resources::LoadText(ItemCatalogue::ResourcePath);
    ASSERT_TRUE(text);
    std::vector<std::string> asked;
    ItemCatalogue catalogue;
    ItemCatalogue::Services services;
    // Notes every path and hands back no picture. Load must still succeed, because a missing
    // picture does not make a catalogue invalid.
    services.loadPicture = [&asked](const std::string& path) {
        asked.push_back(path);
        return std::shared_ptr<const engine::Sprite>();
    };
    std::string error;
    ASSERT_TRUE(catalogue.Load(*text, std::move(services), error)) << error;
    // Both lists are compared in order, so a path that is missing, repeated or out of turn fails
    // the test.
    EXPECT_EQ(ItemCatalogue::PicturePaths(*text), asked);
    EXPECT_EQ(asked.front(), "Items/Weapons/fist0");
    // A text that cannot be read gives no paths and no error. Reporting the problem is left to
    // Load.
    EXPECT_TRUE(ItemCatalogue::PicturePaths("{ not json").empty());
}

TEST_F(ShippedCatalogueTest, UnlockLevelsAreSpreadOverTheBelts) {
    ASSERT_TRUE(loaded) << loadError;
    std::set<int> levels;
    int open = 0;
    for (const auto* weapon : shipped->weaponsById.InOrder()) {
        levels.insert(weapon->unlockLevel);
        // fist0 is left out because every player has it from the start. What is counted here are
        // the weapons a new player can win and use at once.
        if (weapon->unlockLevel <= 0 && weapon->id != "fist0") ++open;
    }
    for (const auto* hat : shipped->hatsById.InOrder()) levels.insert(hat->unlockLevel);
    EXPECT_GE(levels.size(), 15u);
    // A set is sorted, so its last element is the highest unlock level of all weapons and hats.
    EXPECT_EQ(*levels.rbegin(), 16);
    EXPECT_GE(open, 6);
    // The fixed gifts of the coin offer can be worn by a new player.
    for (const char* id : {"sword1h0", "dagger2"}) EXPECT_LE(shipped->FindWeapon(id)->unlockLevel, 0) << id;
    EXPECT_LE(shipped->FindHat("viking")->unlockLevel, 0);
}

TEST_F(ShippedCatalogueTest, EveryItemHasAPictureWithTrailEndsInside) {
    ASSERT_TRUE(loaded) << loadError;
    for (const auto* weapon : shipped->weaponsById.InOrder()) {
        ASSERT_NE(weapon->sprite, nullptr) << weapon->id;
        const engine::Vector2 size = weapon->sprite->size;
        // The pivot is stored as a fraction of the picture, while the trail ends are distances
        // from it. Scaled by the size, it can be added to them to get a place counted from the
        // lower left corner.
        const engine::Vector2 pivot = engine::Vector2::Scale(weapon->sprite->pivot, size);
        // Both ends must lie between 0 and the size. For the blade of 200 by 60 pixels above, the
        // start is at 0.7 + 1.0 = 1.7 of a width of 2.0. The small margin allows for rounding.
        for (const engine::Vector2 p : {weapon->startPos, weapon->endPos}) {
            EXPECT_GE(p.x + pivot.x, -1e-4f) << weapon->id;
            EXPECT_LE(p.x + pivot.x, size.x + 1e-4f) << weapon->id;
            EXPECT_GE(p.y + pivot.y, -1e-4f) << weapon->id;
            EXPECT_LE(p.y + pivot.y, size.y + 1e-4f) << weapon->id;
        }
        // A trail needs two ends apart; blades run towards +x from the grip.
        EXPECT_GT(engine::Vector2::Distance(weapon->startPos, weapon->endPos), 0.05f) << weapon->id;
        // Fists are exempt from the rule that the trail starts well in front of the grip. They
        // still need two ends that lie apart.
        if (weapon->category->id != "Fist") {
            EXPECT_GT(weapon->startPos.x, 0.1f) << weapon->id;
        }
    }
    for (const auto* hat : shipped->hatsById.InOrder()) EXPECT_NE(hat->sprite, nullptr) << hat->id;
    // The belt pictures belong to no weapon or hat, so loading the catalogue would not show that
    // one is missing.
    for (const char* path : {"Items/Belt", "Items/BeltStripe", "Items/BeltWorn", "Items/BeltWornStripe"})
        EXPECT_NE(engine::VectorPicture::Load(path), nullptr) << path;
}

} // namespace
