/*
 * Gathers the values on show each frame, compares them with those last written, and rebuilds both
 * texts only when one differs. An endless run shows points, balance and coins won; otherwise the
 * texts show the belt exam's heading and the balance.
 */
#include "game/scoring/ScoreTexts.h"

#include <string>
#include <string_view>

#include "engine/core/TextFormat.h"
#include "engine/ui/UiText.h"
#include "game/core/SceneManager.h"
#include "game/items/ItemManager.h"
#include "game/localization/LanguageManager.h"
#include "game/scoring/EndlessManager.h"
#include "game/services/MonetizationManager.h"
#include "game/story/StoryManager.h"

namespace Korvan {

void ScoreTexts::Update() { Refresh(); }

void ScoreTexts::Refresh() {
    const bool endless = scene && scene->isEndless;
    const bool over = scene && scene->currentState == SceneManager::State::gameOver;
    const StoryManager* story = StoryManager::instance;
    // Values that the current mode does not show are held at 0, so a change in them causes no
    // rewrite.
    const int points = endless && EndlessManager::instance ? EndlessManager::instance->point : 0;
    const int coinsWon = endless && EndlessManager::instance ? EndlessManager::instance->CoinsWon() : 0;
    const int level = !endless && story ? story->level : 0;
    const bool completed = !endless && story && story->levelCompleted;
    const int coins = MonetizationManager::instance ? MonetizationManager::instance->coins : 0;

    // The shown flag forces the first write, when real values may equal the zeros the fields start
    // with. A value added to the texts must join both this test and the copies below, or its
    // changes will not appear.
    if (shown && points == shownPoints && coins == shownCoins && coinsWon == shownCoinsWon && level == shownLevel &&
        endless == shownEndless && over == shownGameOver && completed == shownLevelCompleted)
        return;
    shown = true;
    shownPoints = points;
    shownCoins = coins;
    shownCoinsWon = coinsWon;
    shownLevel = level;
    shownEndless = endless;
    shownGameOver = over;
    shownLevelCompleted = completed;

    const auto text = [](std::string_view key) { return LanguageManager::Text(key); };
    // During a run a letter follows the numbers; at game over the words, in the plural form the
    // number takes (and with the noun's own capitals).
    using engine::TextFormat;
    const auto count = [](std::string_view key, int n) { return LanguageManager::CountText(key, n); };
    const std::string coinsLine = over ? TextFormat::Format(count("coinsCount", coins), coins)
                                       : std::to_string(coins) + " " + text("coinsSuffixLetter");
    if (endless) {
        SetTextIfDifferent(pointsText, over ? TextFormat::Format(count("pointsCount", points), points)
                                            : std::to_string(points) + " " + text("pointsSuffixLetter"));
        // A balance of 150 with 30 won reads "150 (30) " and the letter during the run. At game
        // over the balance, not the coins won, picks the plural form.
        SetTextIfDifferent(coinsText, over ? TextFormat::Format(count("coinsWonCount", coins), coins, coinsWon)
                                           : std::to_string(coins) + " (" + std::to_string(coinsWon) + ") " +
                                                 text("coinsSuffixLetter"));
    } else {
        std::string heading;
        if (over && completed) {
            heading = TextFormat::Format(text("colorBeltExamPassed"), ItemManager::LevelToBeltString(level));
        } else if (over) {
            // An exam is for the belt after the current level, so a running or failed one names
            // level + 1. A passed one names level itself, which relies on the level having gone up
            // by then: an exam begun at level 3 names belt 4 throughout.
            heading = TextFormat::Format(text("colorBeltExamFailed"), ItemManager::LevelToBeltString(level + 1));
        } else {
            heading = TextFormat::Format(text("colorBeltExam"), ItemManager::LevelToBeltString(level + 1));
        }
        SetTextIfDifferent(pointsText, heading);
        SetTextIfDifferent(coinsText, coinsLine);
    }
}

} // namespace Korvan
