// A run recorded with its inputs replays to the same end: the same records, score, kills and
// coins (StateHash), from the recording alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "game/core/AutoPlay.h"
#include "game/core/MenuManager.h"
#include "game/core/RunSummary.h"
#include "game/core/SceneManager.h"
#include "game/scoring/RunTally.h"
#include "testing/Harness.h"

namespace {

// Every run is pinned to the same wall clock time, so the date cannot make two hashes differ. The
// recording carries it too, and Replay takes it from there.
constexpr std::time_t ClockStart = 1798000000;

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The process id keeps test processes that run at the same time from writing to one file.
        file = std::filesystem::temp_directory_path() / ("rr-replay-" + std::to_string(::getpid()) + ".rec");
    }
    // The tap, the clock, the autoplay switch and the console log belong to the whole process, so
    // they are put back here even when a test stopped halfway.
    void TearDown() override {
        engine::Input::SetTap(nullptr);
        engine::WallClock::Unpin();
        Korvan::SetAutoPlay(false);
        std::filesystem::remove(file);
        engine::Log::SetConsoleEnabled(true);
    }

    // Plays `play` for a returning player and returns the end state's hash; with record, the
    // inputs go to the file.
    std::string Play(bool bot, bool record, const std::function<void(rrtest::Harness&)>& play) {
        // The tally outlives a harness. Play and Replay both clear it first, or the second run
        // would start with the first one's numbers.
        Korvan::RunTally::Clear();
        Korvan::SetAutoPlay(bot);
        engine::WallClock::Pin(ClockStart);
        rrtest::Harness h(7);
        h.SetReturningPlayer(R"("coins":40)");
        std::unique_ptr<engine::InputRecorder> recorder;
        if (record) {
            std::string error;
            // Opened after the returning player's data is in the store and before Boot, so the
            // snapshot holds the 40 coins as the game finds them and no input is missed.
            recorder = engine::InputRecorder::Open(file, 7, ClockStart, bot, h.Store(), error);
            EXPECT_TRUE(recorder) << error;
            engine::Input::SetTap(recorder.get());
        }
        h.Boot();
        play(h);
        const std::string hash = Korvan::StateHash(h.Store());
        // The tap is a plain pointer, so it is taken away before the recorder is finished and
        // destroyed.
        engine::Input::SetTap(nullptr);
        if (recorder) recorder->Finish();
        return hash;
    }

    // Replays the file from its own header and snapshot.
    std::string Replay() {
        std::string error;
        auto replay = engine::InputReplay::Load(file, error);
        EXPECT_TRUE(replay) << error;
        // Without a recording the empty result makes the caller's comparison fail, instead of the
        // next line using a null pointer.
        if (!replay) return "";
        Korvan::RunTally::Clear();
        Korvan::SetAutoPlay(replay->AutoPlay());
        engine::WallClock::Pin(static_cast<std::time_t>(replay->ClockStart()));
        // The seed comes from the file, not from the 7 used in Play. The player's data likewise
        // comes from the snapshot, which must be in the store before Boot.
        rrtest::Harness h(replay->Seed());
        replay->ApplySnapshot(h.Store());
        engine::Input::SetTap(replay.get());
        h.Boot();
        h.Step(replay->EndFrame());
        const std::string hash = Korvan::StateHash(h.Store());
        engine::Input::SetTap(nullptr);
        return hash;
    }

    std::filesystem::path file;
};

TEST_F(ReplayTest, ABotRunReplaysToTheSameStateHash) {
    // The bot gives no taps of its own from the test. Seed, clock, snapshot and the autoplay flag
    // in the file have to be enough for 90 seconds of play.
    const std::string recorded = Play(true, true, [](rrtest::Harness& h) { h.Advance(90.0f); });
    EXPECT_EQ(Replay(), recorded);
}

TEST_F(ReplayTest, APlayersTapsAloneReproduceTheirRun) {
    auto play = [](bool tap) {
        // Captured by value, since the returned function is called after `play` has returned and
        // its parameter is gone.
        return [tap](rrtest::Harness& h) {
            h.Advance(1.5f);
            // The play button, tapped: every step of this run comes from input.
            const engine::SceneObject* playButton = h.GetScene().Find("UI/Menus/Menu/Play");
            ASSERT_NE(playButton, nullptr);
            h.Tap(playButton->GetComponent<engine::RectTransform>()->ScreenPosition());
            h.Advance(1.0f);
            ASSERT_TRUE(Korvan::SceneManager::instance->gameStarted);
            // 120 rounds of a quarter second make 30 seconds of play, the same length with or
            // without taps.
            for (int i = 0; i < 120; ++i) {
                // The window loses focus (the game pauses) and Escape resumes it.
                if (tap && i == 8) engine::Input::QueueFocus(false);
                // Queued input is handled in the Advance at the end of the round, so the focus
                // lost in round 8 shows as a pause in round 9. Back is queued in round 10.
                if (tap && i == 9) {
                    EXPECT_TRUE(Korvan::MenuManager::instance->isPaused);
                }
                if (tap && i == 10) engine::Input::QueueKey(engine::Input::Key::Back);
                // Every third tap goes left, beginning with round 0, and the others go right.
                // Tapping goes on during the pause, so those inputs are part of the recording as
                // well.
                if (tap) (i % 3 == 0) ? h.TapLeft() : h.TapRight();
                h.Advance(0.25f);
            }
        };
    };
    const std::string recorded = Play(false, true, play(true));
    // Played without recording, so the file still holds the tapped run when Replay reads it.
    const std::string idle = Play(false, false, play(false));
    EXPECT_NE(recorded, idle) << "the taps must matter, or the test proves nothing";
    EXPECT_EQ(Replay(), recorded);
}

} // namespace
