/*
 * Checks the belt table: the key, worn colour index and stripe for each level, and then the
 * default colours that those indices pick.
 */
#include <gtest/gtest.h>

#include "game/items/Belts.h"

namespace {

namespace Belts = Korvan::Belts;

TEST(BeltTest, LevelsHaveTheirKeysAndColours) {
    struct Case {
        int level;
        const char* key;
        int color;   // worn colour index
        bool stripe; // worn with the black stripe
    };
    const Case cases[] = {
        {1, "white", 0, false},        {2, "yellow", 1, false},     {3, "yellowBlack", 2, true},
        {4, "green", 3, false},        {5, "greenBlack", 4, true},  {6, "purple", 5, false},
        {7, "purpleBlack", 6, true},   {8, "orange", 7, false},     {9, "orangeBlack", 8, true},
        {10, "blue", 9, false},        {11, "blueBlack", 10, true}, {12, "brown", 11, false},
        {13, "brownBlack", 12, true},  {14, "red", 13, false},      {15, "redBlack", 14, true},
        {16, "black", 15, false},      {17, "eclipse", 15, false},  {40, "eclipse", 15, false},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Belts::Key(c.level), c.key) << c.level;
        // Levels 1 to 16 wear index level - 1, so level 3 gives 2, which is striped. From 17 on
        // the index stays at 15.
        EXPECT_EQ(Belts::WornColorIndex(c.level), c.color) << c.level;
        EXPECT_EQ(Belts::Striped(Belts::WornColorIndex(c.level)), c.stripe) << c.level;
    }
    EXPECT_STREQ(Belts::Key(0), "no");
    // A negative level gets the same key as one above 16; only 0 means no belt.
    EXPECT_STREQ(Belts::Key(-1), "eclipse");
    EXPECT_STREQ(Belts::Key(-40), "eclipse");
}

TEST(BeltTest, ColoursPairUpUnderTheirNames) {
    const auto& colors = Belts::DefaultColors();
    EXPECT_EQ(colors[1], colors[2]);   // yellow, yellow-black
    EXPECT_EQ(colors[13], colors[14]); // red, red-black
    EXPECT_NE(colors[0], colors[1]);
    EXPECT_LT(colors[15].r + colors[15].g + colors[15].b, 0.5f); // black
    EXPECT_GT(colors[0].r + colors[0].g + colors[0].b, 2.7f);    // white
    // Equal pairs start at odd indices, so stepping from even ones compares neighbours across a
    // pair's border, such as 2 (yellow-black) with 3 (green).
    for (int i = 0; i + 2 < Belts::ColorCount; i += 2) EXPECT_NE(colors[static_cast<std::size_t>(i)], colors[static_cast<std::size_t>(i + 1)]) << i;
}

} // namespace
