/*
 * Lists text keys together with the number of arguments each text takes, and composes the numbered
 * or named keys of weapons, hats and weapon types. GameTextKeys builds its list on the first call
 * and hands out the same one afterwards. The composed item keys are not part of that list, so a
 * caller that walks it does not meet them.
 */
#include "game/localization/TextKeys.h"
#include "game/items/Belts.h"

namespace Korvan {
namespace {

// Gives one argument count to the whole group, which is why keys of the same subject are split
// over several calls below when their counts differ.
void Add(std::vector<TextKey>& keys, std::initializer_list<const char*> names, int arguments) {
    for (const char* name : names) keys.push_back({name, arguments});
}

} // namespace

const std::vector<TextKey>& GameTextKeys() {
    // Built once by the lambda and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. Belts::RedBlackLevel is read during that first call.
    static const std::vector<TextKey> keys = [] {
        std::vector<TextKey> k;
        // Score line, coins, combos.
        Add(k, {"points", "pointsSuffixLetter", "coins", "coinsSuffixLetter"}, 0);
        Add(k, {"colorBeltExam", "colorBeltExamPassed", "colorBeltExamFailed", "currentCoinComboCount",
                "remainingCoinsToGo"},
            1);
        // Counts at game over, in the number's plural form: points, coins, coins (won this run).
        Add(k, {"pointsCount", "coinsCount"}, 1);
        // Count keys are listed in their plain form only; the suffixed ones such as
        // "coinsWonCount.one" are not entries of their own.
        Add(k, {"coinsWonCount"}, 2);
        Add(k, {"on", "off"}, 0);
        // Belts, by level.
        Add(k, {"no", "white", "yellow", "yellowBlack", "green", "greenBlack", "purple", "purpleBlack", "orange",
                "orangeBlack", "blue", "blueBlack", "brown", "brownBlack", "red", "redBlack", "black", "eclipse"},
            0);
        Add(k, {"colorBelt", "earnColorBelt", "colorBeltMissions"}, 1);
        // The gift panel.
        Add(k, {"youEarned", "congratulations", "youAreNightSentinel", "new", "duplicate", "hat"}, 0);
        // Statistics.
        Add(k, {"highestScore", "belt", "enemiesKilled", "deaths", "coinsCollected", "highestCoinCombo", "coinsSpent",
                "giftsOpened", "duplicateItemsWon"},
            0);
        // Missions, each with its target.
        Add(k, {"mission0", "mission1", "mission2", "mission3", "mission4", "mission5", "mission9", "mission10",
                "mission11", "mission12", "mission13", "mission14", "mission15_16", "mission17", "mission18",
                "mission19", "mission20"},
            1);
        // Story: speakers and dialogues.
        Add(k, {"paperBoy", "graduate", "beerGuy", "butcher", "tramwick", "dravik", "risen", "trollina", "madJack",
                "theKing", "clash", "princessQuillet", "laurelon", "fjordmar", "theEmperor", "monkLin", "ego"},
            0);
        // Apart from the speakers above because this text takes an argument and theirs take none.
        Add(k, {"leaderTitleColored"}, 1);
        Add(k, {"level1Dialog1", "level1Dialog2", "level1Dialog3", "level1Dialog4"}, 0);
        // Both ends are included, so the keys run from "level2Dialog1" to the one for
        // RedBlackLevel. Level 1 and levels 16 to 18 are written out by hand around the loop, so a
        // change of that constant can leave a gap or list a key twice.
        for (int level = 2; level <= Belts::RedBlackLevel; ++level) k.push_back({"level" + std::to_string(level) + "Dialog1", 0});
        Add(k, {"level16Dialog1", "level16Dialog2", "level16Dialog3", "level17Dialog1", "level18Dialog1"}, 0);
        // Tutorial and game-over tips.
        Add(k, {"tap", "tapAgain"}, 0);
        // Gives "tip0" to "tip8"; a tenth tip needs the bound raised here as well as a text in the
        // tables.
        for (int tip = 0; tip < 9; ++tip) k.push_back({"tip" + std::to_string(tip), 0});
        // Leaderboard.
        Add(k, {"cantFetchData", "pleaseTryAgain", "leaderboardsReset", "pleaseUpdate", "nameLengthError",
                "nameCharacterError"},
            0);
        Add(k, {"snatchedTitle", "becameNightSentinel", "leaderTitle"}, 1);
        Add(k, {"beatAndBecomeNightSentinel"}, 2);
        // Offers, gifts and promotion.
        Add(k, {"xFreeGift", "x3Coins", "tryAgainForCoins"}, 1);
        Add(k, {"freeGiftRemainingTime"}, 2);
        Add(k, {"tryAgain", "tidewalkerIsOut", "tryOrvane", "ourNewGame", "getItFree", "noThanks"}, 0);
        // Fixed labels of the menus and panels.
        Add(k, {"tapToPlay", "play", "beltExamReady", "settings", "statistics", "credits", "creditsText", "items",
                "leaderboards", "language", "chooseLanguage", "sound", "music", "blood", "weather", "close", "back",
                "ok", "paused", "continue", "missions", "skipMission", "skipMissionHint", "reviveTitle",
                "watchAdToRevive", "hitsLeft", "gameOver", "playAgain", "watchAd", "freeGift", "claim",
                "getRandomItem", "tipTitle", "rateUs", "rateUsText", "weapons", "hats", "equip", "locked",
                "itemsOwned", "loading", "rankingBelt", "rankingCoinCombo", "rankingScore", "chooseName", "nameRules",
                "confirm", "titles", "pickTitle"},
            0);
        return k;
    }();
    return keys;
}

// Category "Axe" with index 3 gives "itemWeaponAxe3Name". The parts are joined as they come, with
// no check of the index or the case of the letters, so they must match the table's spelling
// exactly.
std::string WeaponNameKey(const std::string& categoryId, int index) {
    return "itemWeapon" + categoryId + std::to_string(index) + "Name";
}

// Index 0 gives "itemHat0Name"; hats have no category part.
std::string HatNameKey(int index) { return "itemHat" + std::to_string(index) + "Name"; }

// Takes the category's name where WeaponNameKey takes its id, and puts an underscore before it:
// "Sword" gives "weaponType_Sword".
std::string WeaponTypeKey(const std::string& categoryName) { return "weaponType_" + categoryName; }

} // namespace Korvan
