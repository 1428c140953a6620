// The score and coin texts in both run modes, and the statistics a run changes.
#include <nlohmann/json.hpp>

#include "testing/RunFixture.h"
#include "game/scoring/ScoreTexts.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/story/StoryManager.h"

namespace scoringtest {
namespace {

using ScoreTextTest = RunTest;

// A text missing from the scene gives a readable marker, so the comparison fails with a message
// instead of a crash.
std::string Shown(const engine::Text* text) { return text ? text->text : std::string("(no text)"); }

// The exact texts expected in one language, first while the run goes on and then on the game-over
// screen, where the short suffixes become whole words.
struct ScoreCase {
    const char* language;
    const char* duringPoints;
    const char* duringCoins;
    const char* overPoints;
    const char* overCoins;
};

class EndlessTextTest : public RunTest, public ::testing::WithParamInterface<ScoreCase> {};

// One normal kill (100) and one special kill (150) give 250 points. One coin on a balance of 50
// gives 51, with the coins won in this run in brackets.
TEST_P(EndlessTextTest, AnEndlessRunShowsPointsAndCoinsWonWithTheLocalizedSuffixes) {
    // The harness is built by hand because the language has to be in the stored settings before
    // Boot reads them.
    h = std::make_unique<rrtest::Harness>(1);
    h->SetPlayerRecord(R"({"firstStart":false,"tutorialIndex":5,"ambientTime":0.7,"coins":50})");
    h->Store().SetString(Korvan::SaveLoadManager::SettingsDataKey, std::string(R"({"language":")") + GetParam().language + "\"}");
    h->Boot();
    h->Advance(1.0f);
    StartQuietRun();
    KillNew();
    KillNew(2);
    // The kills must have brought the coin out before the fighter can reach it, so a frame passes
    // in between.
    h->Step();
    ReachCoin();
    h->Step();
    EXPECT_EQ(Shown(Scene().scoreTexts->pointsText), GetParam().duringPoints);
    EXPECT_EQ(Shown(Scene().scoreTexts->coinsText), GetParam().duringCoins);
    EndRun();
    h->Step();
    EXPECT_EQ(Shown(Scene().scoreTexts->pointsText), GetParam().overPoints);
    EXPECT_EQ(Shown(Scene().scoreTexts->coinsText), GetParam().overCoins);
}

// Whole texts are compared because more than the suffix changes: the Japanese game-over texts have
// no space, and their brackets are full-width.
INSTANTIATE_TEST_SUITE_P(Languages, EndlessTextTest,
                         ::testing::Values(ScoreCase{"english", "250 P", "51 (1) C", "250 points", "51 (1) coins"},
                                           ScoreCase{"german", "250 P", "51 (1) M", "250 Punkte", "51 (1) Münzen"},
                                           ScoreCase{"russian", "250 О", "51 (1) М", "250 очков", "51 (1) монета"},
                                           ScoreCase{"japanese", "250 pt", "51 (1) 枚", "250ポイント", "51（1）コイン"}));

// The plural form each language takes for a number, through its own table.
TEST(PluralTextTest, CountTextsTakeTheFormOfTheirNumberInEachLanguage) {
    // One number in one language, with the full sentence expected for it.
    struct Case {
        const char* language;
        int n;
        const char* text;
    };
    // The numbers sit where the plural rules part. Zero is plural in English but singular in
    // French. In Russian 1 and 21 share a form, as do 3 and 104, while 5, 11 and 14 take the
    // third, so the last digit alone does not decide. Rows of one language stay together, so that
    // one boot serves them all.
    const Case cases[] = {
        {"english", 1, "1 more coin for an item"},      {"english", 0, "0 more coins for an item"},
        {"english", 21, "21 more coins for an item"},   {"german", 1, "Noch 1 Münze bis zum Gegenstand"},
        {"german", 2, "Noch 2 Münzen bis zum Gegenstand"}, {"french", 0, "Encore 0 pièce pour un objet"},
        {"french", 2, "Encore 2 pièces pour un objet"}, {"dutch", 1, "Nog 1 munt voor een voorwerp"},
        {"spanish", 1, "Falta 1 moneda para un objeto"}, {"italian", 3, "Mancano 3 monete per un oggetto"},
        {"russian", 1, "До предмета осталась 1 монета"}, {"russian", 21, "До предмета осталась 21 монета"},
        {"russian", 11, "До предмета осталось 11 монет"}, {"russian", 3, "До предмета осталось 3 монеты"},
        {"russian", 14, "До предмета осталось 14 монет"}, {"russian", 104, "До предмета осталось 104 монеты"},
        {"russian", 5, "До предмета осталось 5 монет"},  {"japanese", 1, "アイテムまであと1枚"},
        {"korean", 2, "아이템까지 코인 2개 남음"},
    };
    std::string booted;
    std::unique_ptr<rrtest::Harness> h;
    for (const Case& c : cases) {
        // booted is a std::string, so this compares the letters and not two pointers. A new
        // language needs a new harness, since the setting is in place before the boot.
        if (booted != c.language) {
            h = std::make_unique<rrtest::Harness>(1);
            h->SetReturningPlayer();
            h->SetLanguage(c.language);
            h->Boot();
            h->Step();
            booted = c.language;
        }
        // The number is used twice: CountText picks the form by it, then Format writes it into
        // that form.
        EXPECT_EQ(engine::TextFormat::Format(Korvan::LanguageManager::CountText("remainingCoinsToGo", c.n), c.n), c.text)
            << c.language << " " << c.n;
    }
    // A mission whose target can be 1 says so in the singular.
    h = std::make_unique<rrtest::Harness>(1);
    h->SetReturningPlayer();
    h->Boot();
    h->Step();
    // Mission 17 asks for 1 enemy at its first step and 3 at its second, so the two lines need
    // different forms of the same sentence.
    EXPECT_EQ(Korvan::MissionManager::CreateMission(17, 0).text, "Defeat 1 red enemy in one run");
    EXPECT_EQ(Korvan::MissionManager::CreateMission(17, 1).text, "Defeat 3 red enemies in one run");
}

// beltExamReady in the missions record turns the next StartGame into an exam. No coins are won
// there, so the coin text has the balance without brackets.
TEST_F(ScoreTextTest, ABeltExamShowsTheExamAndTheBalance) {
    Boot(R"("coins":40)", R"({"missionsData":[],"beltExamReady":true})");
    Scene().StartGame();
    h->Step();
    EXPECT_FALSE(Scene().isEndless);
    EXPECT_EQ(Shown(Scene().scoreTexts->pointsText), "White Belt Exam");
    EXPECT_EQ(Shown(Scene().scoreTexts->coinsText), "40 C");
    // Untouched, the exam's speeches pass by themselves and the opponent strikes the fighter down.
    ASSERT_TRUE(h->AdvanceUntil([&] { return Scene().currentState == SceneManager::State::gameOver; }, 40.0f));
    // The state changes first and the texts follow in an update, hence one more frame before
    // reading them.
    h->Step();
    EXPECT_EQ(Shown(Scene().scoreTexts->pointsText), "White Belt Exam Failed");
    EXPECT_EQ(Shown(Scene().scoreTexts->coinsText), "40 coins");
}

// Highest values are replaced and totals are added to. Two normal kills and one special one make
// 350 points against the stored 300, the kills go from 5 to 8, the coins from 10 to 12, and a
// combo of 2 beats the stored 1.
TEST_F(ScoreTextTest, ARunChangesTheStatisticsAndTheResetStoresThem) {
    Boot(R"("stats":[300, 0, 5, 0, 0, 0, 0, 2, 10, 1, 0, 0, 0])");
    StartQuietRun();
    for (int type : {0, 0, 3}) KillNew(type);
    h->Step();
    ReachCoin();
    ReachCoin();
    Fighter().GotHit({1.0f, 1.0f}, false);
    EndRun();
    // Read back from the key-value store and not from the manager, which proves that the run's end
    // wrote the numbers out.
    const auto stored = nlohmann::json::parse(h->Store().GetString(Korvan::SaveLoadManager::PlayerDataKey));
    EXPECT_EQ(stored["stats"], nlohmann::json({350, 0, 8, 0, 0, 0, 0, 3, 12, 2, 0, 0, 0}));

    // A worse run keeps the highest values.
    StartQuietRun();
    // One kill gives 100 points, below the stored 350, while the total of kills still grows from 8
    // to 9.
    KillNew();
    EndRun();
    EXPECT_EQ(Stats().Value(StatManager::HighestScore), 350);
    EXPECT_EQ(Stats().Value(StatManager::EnemiesKilled), 9);
    EXPECT_EQ(Stats().Value(StatManager::HighestCoinCombo), 2);
}

// The record has a single statistic, yet all nine rows must be there: a short list from the record
// does not shorten the screen.
TEST_F(ScoreTextTest, TheSceneListsNineStatisticRows) {
    Boot(R"("stats":[1200])");
    ASSERT_NE(Stats().statContainerParent, nullptr);
    int rows = 0;
    // Hidden children do not count as rows, so the container may hold more than the nine.
    for (std::size_t i = 0; i < Stats().statContainerParent->ChildCount(); ++i)
        if (Stats().statContainerParent->Child(i)->ActiveSelf()) ++rows;
    EXPECT_EQ(rows, 9);
    ASSERT_NE(Stats().stats[0].statContainer, nullptr);
    EXPECT_EQ(Stats().stats[0].ValueText(), "1200P");
}

} // namespace
} // namespace scoringtest
