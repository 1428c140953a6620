// Recording and replaying input: a recording reads back to the same events, frames and store
// snapshot, and every broken file is refused with its line named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/store/MemoryStore.h"

namespace engine {
namespace {

// The process id keeps test processes running at the same time from writing to each other's file.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("rr-") + name + "-" + std::to_string(::getpid()));
}

// Makes a full round trip: a recorder writes store contents and events to a file, a replay loads
// it, and header values, snapshot and events are compared one by one.
TEST(InputRecordingTest, WhatIsRecordedReadsBackFrameForFrame) {
    MemoryStore store;
    // The values are awkward for a format made of lines and words: quotes, a newline and a
    // non-ASCII letter in one string, a float with no exact binary form, and an entry whose key
    // and value are both empty.
    store.SetInt("soundOn", 0);
    store.SetFloat("volume", 0.1f);
    store.SetString("new_playerData", "{\"coins\": 5}\n\u00e9");
    store.SetString("", "");
    const auto file = TempFile("rec");
    std::string error;
    {
        // The enclosing block ends the recorder's life before Load opens the same file, so the
        // replay reads a finished recording.
        auto recorder = InputRecorder::Open(file, 4242, 1798000000, true, store, error);
        ASSERT_TRUE(recorder) << error;
        std::vector<Input::Event> frame3(3);
        frame3[0].kind = Input::Event::Kind::Press;
        frame3[0].position = {0.1f, 719.99f};
        frame3[0].fingerId = 1;
        frame3[1].kind = Input::Event::Kind::Key;
        frame3[1].key = Input::Key::P;
        frame3[2].kind = Input::Event::Kind::Text;
        // Holds spaces and a two-byte UTF-8 letter, either of which would break if the text were
        // written raw and split into words.
        frame3[2].text = "a b\xc3\xa9";
        std::vector<Input::Event> frame7(2);
        frame7[0].kind = Input::Event::Kind::Pad;
        frame7[0].pad = Input::PadButton::RightShoulder;
        frame7[1].kind = Input::Event::Kind::Focus;
        frame7[1].focused = false;
        std::vector<Input::Event> none;
        recorder->OnFrame(1, none);
        recorder->OnFrame(3, frame3);
        recorder->OnFrame(7, frame7);
        // A frame without events still moves the end: EndFrame must be 9, not 7, the last frame
        // with input.
        recorder->OnFrame(9, none);
    }
    auto replay = InputReplay::Load(file, error);
    // Removed before the assertion, so a failed load leaves nothing behind. This also means the
    // replay has to have read everything during Load.
    std::filesystem::remove(file);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->Seed(), 4242u);
    EXPECT_EQ(replay->ClockStart(), 1798000000);
    EXPECT_TRUE(replay->AutoPlay());
    EXPECT_EQ(replay->EndFrame(), 9);
    MemoryStore restored;
    replay->ApplySnapshot(restored);
    EXPECT_EQ(restored.Keys(), store.Keys());
    // The fallback 9 differs from the stored 0, so a lost key cannot pass for a restored one.
    EXPECT_EQ(restored.GetInt("soundOn", 9), 0);
    // Compared exactly, not within a tolerance: a replay has to start from the same bits, so the
    // text form must keep enough digits.
    EXPECT_EQ(restored.GetFloat("volume"), 0.1f);
    EXPECT_EQ(restored.GetString("new_playerData"), store.GetString("new_playerData"));
    // The value under this key is empty as well, so the presence of the key is what gets checked.
    EXPECT_TRUE(restored.HasKey(""));

    std::vector<Input::Event> got;
    replay->OnFrame(2, got);
    EXPECT_TRUE(got.empty());
    got.resize(1); // what the platform queued is dropped
    replay->OnFrame(3, got);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Input::Event::Kind::Press);
    EXPECT_EQ(got[0].position.x, 0.1f);
    EXPECT_EQ(got[0].position.y, 719.99f);
    EXPECT_EQ(got[0].fingerId, 1);
    EXPECT_EQ(got[1].key, Input::Key::P);
    EXPECT_EQ(got[2].text, "a b\xc3\xa9");
    // got still holds the three events of frame 3; a size of 2 shows that they are replaced and
    // not added to. Going straight from 3 to 7 is fine, as nothing was recorded between them.
    replay->OnFrame(7, got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].pad, Input::PadButton::RightShoulder);
    EXPECT_EQ(got[1].kind, Input::Event::Kind::Focus);
    EXPECT_FALSE(got[1].focused);
}

// Plays a recording through the real Input: each turn advances Time, queues a live key, begins the
// frame and notes what a game would see.
TEST(InputRecordingTest, ATapIsSeenThroughTheInputOfTheFrameItWasRecordedIn) {
    std::string error;
    // Press and release share frame 2, so even a tap that begins and ends within one frame must
    // show up as one touch there. Frame 4 has no input and checks that nothing lingers.
    auto replay = InputReplay::Parse("ronin-rush-input 1\nseed 1\n2 press 10 20 0\n2 release 10 20 0\n3 key Left\nend 4\n",
                                     "tap.rec", error);
    ASSERT_TRUE(replay) << error;
    Input::Reset();
    // Input gets a plain pointer while replay keeps ownership, so the tap has to be taken out
    // again before replay goes out of scope.
    Input::SetTap(replay.get());
    // The loop counts from 1 right after this reset and advances Time once per turn ahead of
    // BeginFrame, which keeps f in step with the frame numbers in the recording.
    Time::Reset();
    std::vector<int> touches, lefts;
    for (int f = 1; f <= 4; ++f) {
        Time::Advance(1.0f / 60.0f, f / 60.0);
        Input::QueueKey(Input::Key::Right); // the live keyboard does not reach a replay
        Input::BeginFrame();
        touches.push_back(Input::TouchCount());
        lefts.push_back(Input::KeyPressed(Input::Key::Left) ? 1 : 0);
        EXPECT_FALSE(Input::KeyPressed(Input::Key::Right));
    }
    Input::SetTap(nullptr);
    Input::Reset();
    // Index 0 is frame 1, so the touch of frame 2 stands second and the key of frame 3 stands
    // third.
    EXPECT_EQ(touches, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(lefts, (std::vector<int>{0, 0, 1, 0}));
}

TEST(InputRecordingTest, BrokenRecordingsNameTheirLine) {
    struct Case {
        const char* text;
        const char* where; // "file:line"
        const char* says;
    };
    const Case cases[] = {
        {"", "bad.rec:1", "empty"},
        {"some other file\n", "bad.rec:1", "not an input recording"},
        {"ronin-rush-input 1\n3 press 1 2 0\nend 3\n", "bad.rec:4", "seed line is missing"},
        {"ronin-rush-input 1\nseed 1\n3 press 1 2 0\n", "bad.rec:4", "truncated"},
        {"ronin-rush-input 1\nseed 1\n3 press 1 2\nend 3\n", "bad.rec:3", "press needs"},
        {"ronin-rush-input 1\nseed 1\n3 press 1 nan 0\nend 3\n", "bad.rec:3", "press needs"},
        {"ronin-rush-input 1\nseed 1\n5 key Left\n3 key Left\nend 5\n", "bad.rec:4", "comes after frame 5"},
        {"ronin-rush-input 1\nseed 1\n3 key Tab\nend 3\n", "bad.rec:3", "unknown key"},
        {"ronin-rush-input 1\nseed 1\n3 pad X\nend 3\n", "bad.rec:3", "unknown controller button"},
        {"ronin-rush-input 1\nseed 1\n3 jump\nend 3\n", "bad.rec:3", "unknown input"},
        {"ronin-rush-input 1\nseed -4\nend 3\n", "bad.rec:2", "seed"},
        {"ronin-rush-input 1\nseed 1\nstore int 6b 1.5\nend 1\n", "bad.rec:3", "whole number"},
        {"ronin-rush-input 1\nseed 1\nstore string zz 00\nend 1\n", "bad.rec:3", "hex"},
        {"ronin-rush-input 1\nseed 1\n2 key Left\nstore int 6b 1\nend 2\n", "bad.rec:4", "before the first input"},
        {"ronin-rush-input 1\nseed 1\n9 key Left\nend 3\n", "bad.rec:4", "end line"},
        {"ronin-rush-input 1\nseed 1\nend 3\n3 key Left\n", "bad.rec:4", "after the end"},
        {"ronin-rush-input 1\nseed 1\n3 text abc\nend 3\n", "bad.rec:3", "hex"},
        {"ronin-rush-input 1\nseed 1\n3 focus yes\nend 3\n", "bad.rec:3", "focus needs"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(InputReplay::Parse(c.text, "bad.rec", error), nullptr) << c.text;
        EXPECT_EQ(error.rfind(std::string(c.where) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be opened has no line to name, so the path alone is required in the
    // message.
    EXPECT_EQ(InputReplay::Load("/nonexistent/none.rec", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/none.rec"), std::string::npos);
}

} // namespace
} // namespace engine
