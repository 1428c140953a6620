// Track behaviour and notification sequences, run at fixed steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "AnimTestSupport.h"
#include "engine/anim/Skeleton.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// Gives each test a fresh state with the recorder already attached, so even the first start is
// logged. The state is declared before the recorder and is therefore destroyed after it.
struct StateFixture : ::testing::Test {
    AnimationState state{animtest::TestLibrary()};
    animtest::Recorder recorder;
    void SetUp() override { recorder.Attach(state); }
    // Hands over the log and leaves it empty, so each expectation covers just what happened since
    // the previous Take.
    Log Take() { return std::exchange(recorder.log, {}); }
};

TEST_F(StateFixture, EventsFireOncePassingTheirTime) {
    ASSERT_NE(state.SetAnimation(0, "Swing", false), nullptr);
    EXPECT_EQ(Take(), (Log{"start:Swing"})) << "delivered before SetAnimation returns";
    struct Step {
        float delta;
        Log expected;
    };
    // The track stands at 0.25, 0.45, 0.5, 1.0 and 2.0 s after these steps. The event at time 0
    // waits for the first Update, and an event exactly on the end of a step belongs to that step:
    // a, at 0.25 s, comes with the first one. The last step runs past the end and must not repeat
    // anything.
    const Step steps[] = {
        {0.25f, {"event:start", "event:a"}},
        {0.2f, {}},
        {0.05f, {"event:b"}},
        {0.5f, {"event:end", "complete:Swing"}},
        {1.0f, {}},
    };
    for (const Step& s : steps) {
        state.Update(s.delta);
        EXPECT_EQ(Take(), s.expected) << "after a step of " << s.delta;
    }
    EXPECT_EQ(state.CurrentName(0), "Swing") << "a finished clip stays on its track, holding its last pose";
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
}

// However a stretch of time is cut into frames, a looping clip fires the same events.
TEST_F(StateFixture, LoopEventsDoNotDependOnFrameLength) {
    // Three full passes of 0.5 s plus 0.45 s of a fourth, which gets past L2 at 0.4 s but not to
    // the end. That makes four pairs of events and three completes.
    const float total = 1.95f;
    for (float step : {0.05f, 0.15f, 0.65f, 1.95f}) {
        state.SetAnimation(0, "Loop", true);
        // Drops the start, and from the second round on also the interrupt and end of the entry
        // just replaced.
        Take();
        float done = 0.0f;
        // The four lengths divide the total evenly, into 39, 13, 3 and 1 steps, so the tolerance
        // and the min only deal with float rounding: without them a sliver of a step could be
        // added or the total overshot.
        while (done < total - 1e-4f) {
            const float d = std::min(step, total - done);
            state.Update(d);
            done += d;
        }
        const Log log = Take();
        Log expected;
        for (int pass = 0; pass < 4; ++pass) {
            expected.push_back("event:L1");
            expected.push_back("event:L2");
            if (pass < 3) expected.push_back("complete:Loop");
        }
        EXPECT_EQ(log, expected) << "frame length " << step;
    }
}

TEST_F(StateFixture, LongFrameRunsThroughQueuedClipsInOrder) {
    state.SetAnimation(0, "Still", false);
    // A delay of 0 starts a clip when the one before it ends, here Swing at 0.2 s and Loop at 1.2
    // s.
    state.AddAnimation(0, "Swing", false, 0);
    state.AddAnimation(0, "Loop", true, 0);
    Take();
    state.Update(1.2f + 0.65f); // Still 0.2 s, Swing 1 s, then 0.65 s into Loop
    // Loop's 0.65 s are one full pass and 0.15 s of the next, hence L1 twice but L2 once. At each
    // handover the old entry's complete, interrupt and end come before the new entry's start.
    EXPECT_EQ(Take(), (Log{"complete:Still", "interrupt:Still", "end:Still", "start:Swing", "event:start", "event:a", "event:b",
                           "event:end", "complete:Swing", "interrupt:Swing", "end:Swing", "start:Loop", "event:L1", "event:L2",
                           "complete:Loop", "event:L1"}));
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.CurrentName(0), "Loop");
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.65f, 1e-4f) << "the rest of the frame carries into the new clip";
}

TEST_F(StateFixture, PositiveDelayCountsFromThePreviousStart) {
    state.SetAnimation(0, "Swing", false);
    state.AddAnimation(0, "Still", false, 0.3f);
    Take();
    state.Update(0.2f);
    EXPECT_EQ(state.CurrentName(0), "Swing");
    // At 0.4 s the start at 0.3 s has been passed by 0.1 s, and that remainder becomes Still's
    // track time. Swing plays only up to 0.3 s, far enough for a at 0.25 s.
    state.Update(0.2f);
    EXPECT_EQ(state.CurrentName(0), "Still");
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.1f, 1e-5f);
    EXPECT_EQ(Take(), (Log{"event:start", "event:a", "interrupt:Swing", "end:Swing", "start:Still"}))
        << "the event at 0.5 s is never reached";
}

TEST_F(StateFixture, QueueingAfterALoopWaitsForTheLoopToEnd) {
    state.SetAnimation(0, "Loop", true);
    state.Update(0.7f); // in the second pass
    // Queued at 0.7 s, the clip waits for the running pass to end at 1.0 s, not for the end of the
    // first pass, which is already behind. At 0.95 s Loop is still playing and has fired L2 at 0.9
    // s.
    state.AddAnimation(0, "Still", false, 0);
    Take();
    state.Update(0.25f);
    EXPECT_EQ(state.CurrentName(0), "Loop");
    state.Update(0.1f); // 1.05: the pass ended at 1.0
    EXPECT_EQ(state.CurrentName(0), "Still");
    EXPECT_EQ(Take(), (Log{"event:L2", "complete:Loop", "interrupt:Loop", "end:Loop", "start:Still"}));
}

TEST_F(StateFixture, SetAnimationReplacesAtOnceAndDropsTheQueue) {
    state.SetAnimation(0, "Swing", false);
    state.AddAnimation(0, "Loop", true, 0);
    state.AddAnimation(0, "Still", false, 0);
    state.Update(0.3f);
    Take();
    TrackEntry* entry = state.SetAnimation(0, "Swing", true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(state.GetCurrent(0), entry);
    // Queued entries never started, so they get an end without an interrupt, and they go before
    // the playing entry does. The new start comes last.
    EXPECT_EQ(Take(), (Log{"end:Loop", "end:Still", "interrupt:Swing", "end:Swing", "start:Swing"}));
    state.Update(0.3f);
    EXPECT_EQ(Take(), (Log{"event:start", "event:a"})) << "the new entry starts from 0; the old one fires nothing more";
}

TEST_F(StateFixture, UnknownClipsAreRefusedAndLeaveTheTrack) {
    state.SetAnimation(0, "Swing", false);
    Take();
    EXPECT_EQ(state.SetAnimation(0, "NoSuchClip", false), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "NoSuchClip", false, 0), nullptr);
    EXPECT_EQ(state.CurrentName(0), "Swing");
    // A refused name must not send notifications either, so listeners never hear of a clip that
    // isn't there.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(state.CurrentName(3), "") << "an unused track is empty";
}

TEST_F(StateFixture, ListenerMayReplaceTheAnimationFromAnEvent) {
    state.SetAnimation(0, "Swing", false);
    const engine::Connection replacer = state.Connect([&](const AnimationNotification& n) {
        if (n.type == AnimationNotification::Type::Event && n.event->name == "a") state.SetAnimation(0, "Loop", true);
    });
    Take();
    state.Update(0.6f); // would pass a (0.25) and b (0.5)
    EXPECT_EQ(Take(), (Log{"event:start", "event:a", "interrupt:Swing", "end:Swing", "start:Loop"}))
        << "b belonged to the replaced entry and is dropped";
    // L1 alone, and only now, shows that Loop began at 0. Had the 0.35 s left of the previous step
    // been carried over, L1 at 0.1 s would already have fired there.
    state.Update(0.15f);
    EXPECT_EQ(Take(), (Log{"event:L1"}));
}

TEST_F(StateFixture, ListenersCanLeaveWhileBeingCalled) {
    int calls = 0;
    // Declared before the lambda so that the lambda can capture it and disconnect itself. The
    // start notification is the one call counted; the events of the following second must not
    // reach it.
    engine::Connection leaving;
    leaving = state.Connect([&](const AnimationNotification&) {
        ++calls;
        leaving.Disconnect();
    });
    state.SetAnimation(0, "Swing", false);
    state.Update(1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(StateFixture, EntryListenerHearsOnlyItsEntry) {
    TrackEntry* swing = state.SetAnimation(0, "Swing", false);
    Log own;
    // Set on the entry after its start has been delivered, so it can hear only what follows. The
    // 1.2 s step takes Swing through its end at 1 s and on to Loop, which covers both complete and
    // end.
    swing->listener = [&](const AnimationNotification& n) {
        if (n.type == AnimationNotification::Type::Complete) own.push_back("complete");
        if (n.type == AnimationNotification::Type::End) own.push_back("end");
    };
    state.AddAnimation(0, "Loop", true, 0);
    state.Update(1.2f);
    EXPECT_EQ(own, (Log{"complete", "end"}));
}

TEST_F(StateFixture, TimeScaleZeroFreezesAndEntryScaleSlows) {
    TrackEntry* entry = state.SetAnimation(0, "Swing", false);
    Take();
    state.SetTimeScale(0.0f);
    state.Update(5.0f);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.0f);
    EXPECT_TRUE(Take().empty()) << "a frozen clip fires nothing";
    state.SetTimeScale(1.0f);
    entry->timeScale = 0.5f;
    // One second at half speed is 0.5 s of track time, just enough to reach b. The event at 0 is
    // still due because no time passed while frozen.
    state.Update(1.0f);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.5f);
    EXPECT_EQ(Take(), (Log{"event:start", "event:a", "event:b"}));
    state.SetTimeScale(-3.0f);
    EXPECT_FLOAT_EQ(state.TimeScale(), 0.0f) << "negative scales count as 0";
}

TEST_F(StateFixture, DelayOnAnEmptyTrackHoldsTheStart) {
    state.AddAnimation(0, "Swing", false, 0.5f);
    // The start is announced when the clip takes the empty track, although its time stands still
    // until the delay is over. After 0.75 s in all, 0.5 s went to the delay and 0.25 s to the
    // clip, which reaches a.
    EXPECT_EQ(Take(), (Log{"start:Swing"}));
    state.Update(0.25f);
    EXPECT_TRUE(Take().empty());
    state.Update(0.5f);
    EXPECT_EQ(Take(), (Log{"event:start", "event:a"}));
    EXPECT_NEAR(state.GetCurrent(0)->TrackTime(), 0.25f, 1e-5f);
}

TEST_F(StateFixture, ClearTrackEndsEverything) {
    state.SetAnimation(0, "Swing", false);
    state.AddAnimation(0, "Loop", true, 0);
    Take();
    state.ClearTrack(0);
    // The queue is ended before the playing entry, and with no successor there is no interrupt.
    EXPECT_EQ(Take(), (Log{"end:Loop", "end:Swing"}));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST(AnimationStateMixTest, CrossFadesFromTheLastPose) {
    std::string error;
    auto lib = AnimationLibrary::Parse(R"({"defaultMix": 0.2, "clips": {
        "A": {"keys": [{"t": 0, "set": {"arm": 40}}]},
        "B": {"keys": [{"t": 0, "set": {"arm": -40}}, {"t": 1, "set": {"arm": -40}}]},
        "Cut": {"mixIn": 0, "keys": [{"t": 0, "set": {"arm": 100}}]}}})",
                                       animtest::TestSkeleton(), error);
    ASSERT_TRUE(lib) << error;
    AnimationState state(lib);
    Skeleton skeleton(animtest::TestSkeleton());
    Bone& arm = *skeleton.FindBone("arm");
    state.SetAnimation(0, "A", false);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(arm.local.rotation, 40.0f) << "nothing to fade from at first";
    state.SetAnimation(0, "B", false);
    state.Apply(skeleton);
    EXPECT_NEAR(arm.local.rotation, 40.0f, 1e-4f);
    // Half of the 0.2 s default mix: midway between 40 and -40 is 0. Right after SetAnimation the
    // new clip has no weight yet, which is why the check above still sees 40.
    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_NEAR(arm.local.rotation, 0.0f, 1e-3f) << "halfway through the fade";
    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_NEAR(arm.local.rotation, -40.0f, 1e-3f);
    state.SetAnimation(0, "Cut", false);
    state.Apply(skeleton);
    EXPECT_NEAR(arm.local.rotation, 100.0f, 1e-4f) << "a clip with mixIn 0 cuts at once";
}

TEST(AnimationStateMixTest, HigherTracksLayerOnlyWhatTheyKey) {
    AnimationState state(animtest::TestLibrary());
    Skeleton skeleton(animtest::TestSkeleton());
    state.SetAnimation(0, "Wide", false);  // arm 90, scale 2, hand x 1
    state.SetAnimation(1, "Still", false); // arm 45 only
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->local.rotation, 45.0f);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->local.scaleX, 2.0f) << "track 0 still shows through";
    // With the upper track gone, the next Apply shows track 0's own rotation again, so layering
    // must not have changed what track 0 holds.
    state.ClearTrack(1);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->local.rotation, 90.0f);
}

} // namespace
