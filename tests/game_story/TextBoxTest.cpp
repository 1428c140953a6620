// The speech and tip boxes of the shipped scene: typing pieces, wrapping, highlights, fades,
// timing on scaled or unscaled time, and the speech step that waits for a tap or its duration.
#include "StoryFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace storytest {
namespace {

using Pieces = std::vector<std::string>;

std::string Lime(const char* c) { return std::string("<color=#BCFF00FF>") + c + "</color>"; }

class TextBoxTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        BootReturning();
        h->Advance(1.0f);
    }
    // Lines of a prepared text, highlights and spaces as typed.
    static std::vector<std::string> Lines(const Pieces& pieces) {
        std::vector<std::string> lines{""};
        for (const std::string& p : pieces) {
            if (p == "\n") lines.emplace_back();
            else lines.back() += p;
        }
        return lines;
    }
};

TEST_F(TextBoxTest, AHighlightedWordTypesLetterByLetterInItsColourWithoutItsMarker) {
    Dialog().PrepareString("Tap #RIGHT now");
    EXPECT_EQ(Dialog().targetString, (Pieces{"T", "a", "p", " ", Lime("R"), Lime("I"), Lime("G"), Lime("H"), Lime("T"), " ",
                                             "n", "o", "w", " "}));
    // Non-Latin text is cut into characters, never bytes.
    Dialog().PrepareString("Эй #Страж");
    EXPECT_EQ(Dialog().targetString, (Pieces{"Э", "й", " ", Lime("С"), Lime("т"), Lime("р"), Lime("а"), Lime("ж"), " "}));
}

TEST_F(TextBoxTest, WordsWrapAtTheLineWidthAndOnlyTheSpeechBoxBreaksAtItsMarker) {
    Dialog().PrepareString("Hey! Nobody rides my delivery train for free!");
    EXPECT_EQ(Lines(Dialog().targetString), (std::vector<std::string>{"Hey! Nobody rides my delivery train ", "for free! "}));
    // A word longer than a line gets a line of its own, even as the first word.
    Dialog().PrepareString("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b");
    EXPECT_EQ(Lines(Dialog().targetString), (std::vector<std::string>{"", "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa ", "b "}));
    Dialog().PrepareString("one[lb]two");
    EXPECT_EQ(Lines(Dialog().targetString), (std::vector<std::string>{"one", "two "}));
    // The tip box is 100 characters wide and types "[lb]" as it stands.
    Tip().PrepareString("Hey! Nobody rides my delivery train for free! one[lb]two");
    EXPECT_EQ(Lines(Tip().targetString), (std::vector<std::string>{"Hey! Nobody rides my delivery train for free! one[lb]two "}));
}

TEST_F(TextBoxTest, TheBoxFadesInTypesAndGrowsButNeverBelowItsSmallestSize) {
    Dialog().Open("Hello there, fighter of the night train", false, 0.0f);
    EXPECT_TRUE(Dialog().isOpen);
    EXPECT_FLOAT_EQ(Dialog().canvas->alpha, 0.0f);
    h->Step(3);
    EXPECT_EQ(Dialog().charCount, 0); // typing waits for the 0.2 s fade
    ASSERT_TRUE(h->AdvanceUntil([&] { return Dialog().Complete(); }, 5.0f));
    EXPECT_FLOAT_EQ(Dialog().canvas->alpha, 1.0f);
    h->Step(2);
    const engine::Vector2 grown = Dialog().container->Rect()->sizeDelta;
    EXPECT_GT(grown.x, 250.0f);
    Dialog().Close();
    Dialog().Open("Hi", false, 0.0f); // a closing box takes a new text
    h->Advance(0.5f);
    EXPECT_EQ(Dialog().textBox->text, "Hi ");
    EXPECT_EQ(Dialog().container->Rect()->sizeDelta, (engine::Vector2{250.0f, 250.0f}));
    Dialog().Close();
    ASSERT_TRUE(h->AdvanceUntil([&] { return !Dialog().canvas->Object().ActiveSelf(); }, 1.0f));
    EXPECT_FLOAT_EQ(Dialog().canvas->alpha, 0.0f);
}

TEST_F(TextBoxTest, ATimedTipClosesItselfAndANewTextWaitsUntilTheOpenOneIsClosed) {
    Tip().Open("First tip", true, 1.0f);
    h->Step();
    Tip().Open("Second tip", true, 5.0f);
    EXPECT_EQ(Tip().duration, 1.0f);
    ASSERT_TRUE(h->AdvanceUntil([&] { return !Tip().isOpen; }, 1.2f));
    EXPECT_EQ(Tip().textBox->text, "First tip ");
    Tip().Open("Second tip", false, 0.0f);
    EXPECT_TRUE(Tip().isOpen);
    Tip().Close(true);
    EXPECT_FALSE(Tip().canvas->Object().ActiveSelf());
}

TEST_F(TextBoxTest, APausedGameStopsTheSpeechBoxButNotTheTipBox) {
    Dialog().Open("A speech that types on game time", false, 0.0f);
    Tip().Open("A tip that types on real time", false, 0.0f);
    h->Advance(0.4f);
    const int speech = Dialog().charCount, tip = Tip().charCount;
    EXPECT_GT(speech, 0);
    engine::Time::SetTimeScale(0.0f);
    h->Advance(0.5f);
    EXPECT_EQ(Dialog().charCount, speech);
    EXPECT_GT(Tip().charCount, tip + 10);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TextBoxTest, AnUntimedSpeechWaitsForATapOrItsDurationAfterTheLastLetter) {
    for (const bool tapped : {false, true}) {
        Dialog().isOpen = false;
        Korvan::LevelStep_Speech step("Says who?", Fighter().head, 2.5f, false);
        step.Start();
        // A tap while typing hurries the letters but does not end the step.
        h->Step();
        h->TapRight();
        h->Step();
        EXPECT_FALSE(step.Update());
        while (Dialog().charCount < static_cast<int>(Dialog().targetString.size()) - 1) {
            h->Step();
            ASSERT_FALSE(step.Update());
        }
        EXPECT_LT(Dialog().charCount, 10); // the hurried typing is done within a few frames of the fade
        const double textOut = engine::Time::UnscaledTimeExact();
        if (tapped) {
            h->Advance(0.5f);
            ASSERT_FALSE(step.Update());
            h->TapLeft();
            h->Step();
            EXPECT_TRUE(step.Update());
        } else {
            while (!step.Update()) h->Step();
            EXPECT_NEAR(engine::Time::UnscaledTimeExact() - textOut, 2.5, 0.05);
        }
        EXPECT_FALSE(Dialog().isOpen);
    }
}

} // namespace
} // namespace storytest
