/*
 * Checks delayed calls and coroutine routines that belong to a component: when they fire, which
 * clock they follow and how they are cancelled. The Timer component logs each stage it reaches,
 * and the tests move time by whole steps or by seconds and compare the log. A shared pointer
 * passed into a routine shows through its use count whether the routine's frame is still alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "testing/EngineHarness.h"

namespace {

class Timer : public engine::Component {
public:
    std::vector<std::string> log;
    void Ping() { log.push_back("ping@" + std::to_string(engine::Time::FrameCount())); }
    void Pong() { log.push_back("pong"); }

    // Takes the pointer by value, so the coroutine frame owns a copy until it finishes or is
    // destroyed. A reference would leave the use count unchanged and tell the tests nothing.
    engine::Routine Sequence(std::shared_ptr<int> held) {
        log.push_back("begin");
        co_await engine::WaitForSeconds(0.5f);
        log.push_back("scaled");
        co_await engine::WaitForRealSeconds(0.5f);
        log.push_back("real");
        co_await engine::NextFrame();
        log.push_back("next");
        co_await engine::WaitUntil([this] { return go; });
        log.push_back("until");
        co_await Inner();
        log.push_back("after inner " + std::to_string(*held));
    }
    engine::Routine Inner() {
        co_await engine::NextFrame();
        log.push_back("inner");
    }
    bool go = false;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Boot([](engine::Scene& s) { s.CreateObject("T").AddComponent<Timer>(); });
        timer = h.Find<Timer>();
    }
    rrtest::EngineHarness h;
    Timer* timer = nullptr;
};

TEST_F(SchedulerTest, InvokeFiresOnceAfterItsScaledDelayAndCanBeCancelled) {
    timer->Invoke(&Timer::Ping, 0.1f);
    timer->Invoke(&Timer::Pong, 0.1f);
    EXPECT_TRUE(timer->IsInvoking(&Timer::Ping));
    timer->CancelInvoke(&Timer::Pong);
    EXPECT_FALSE(timer->IsInvoking(&Timer::Pong));
    h.Step(5); // 5/60 s < 0.1 s
    EXPECT_TRUE(timer->log.empty());
    // The sixth step brings the time to 6/60 = 0.1 s, so the call fires in frame 6.
    h.Step(1);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"ping@6"}));
    h.Step(30);
    EXPECT_EQ(timer->log.size(), 1u);
    EXPECT_FALSE(timer->IsInvoking());
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsInvocationsAndScaledWaitsButNotRealOnes) {
    timer->Invoke(&Timer::Ping, 0.05f);
    engine::Time::SetTimeScale(0.0f);
    h.Advance(2.0f);
    EXPECT_TRUE(timer->log.empty());
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);

    auto held = std::make_shared<int>(3);
    // The routine runs at once up to its first wait, so "begin" is logged before any step.
    timer->StartRoutine(timer->Sequence(held));
    EXPECT_EQ(timer->log, (std::vector<std::string>{"begin"}));
    h.Advance(2.0f);
    EXPECT_EQ(timer->log.size(), 1u); // still waiting on scaled time

    engine::Time::SetTimeScale(1.0f);
    // Covers both the 0.05 s call and the 0.5 s wait, now that scaled time moves again.
    h.Advance(0.6f);
    // rfind with position 0 is a prefix test; the frame number after "ping@" is left open.
    EXPECT_EQ(timer->log.at(1).rfind("ping@", 0), 0u);
    EXPECT_EQ(timer->log.at(2), "scaled");
}

TEST_F(SchedulerTest, RoutineWalksEveryKindOfWaitInOrder) {
    auto held = std::make_shared<int>(9);
    timer->StartRoutine(timer->Sequence(held));
    // Each advance of 0.55 s gets past one wait of 0.5 s, first the scaled and then the real one.
    h.Advance(0.55f);
    h.Advance(0.55f);
    h.Step(2);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"begin", "scaled", "real", "next"}));
    // go is still false, so the routine must stay at WaitUntil however many frames pass.
    h.Step(3);
    EXPECT_EQ(timer->log.size(), 4u);
    timer->go = true;
    h.Step(1);
    EXPECT_EQ(timer->log.back(), "until");
    // One step finishes Inner and resumes the outer routine in the same frame, so both lines
    // appear together.
    h.Step(1);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"begin", "scaled", "real", "next", "until", "inner",
                                                    "after inner 9"}));
    EXPECT_EQ(h.GetScene().GetScheduler().RunningRoutineCount(), 0);
    EXPECT_EQ(held.use_count(), 1); // the finished frame let go of its copy
}

TEST_F(SchedulerTest, StoppingRoutinesReleasesWhatTheyHold) {
    auto held = std::make_shared<int>(1);
    const auto id = timer->StartRoutine(timer->Sequence(held));
    // One owner is the test, the other the waiting routine's frame.
    EXPECT_EQ(held.use_count(), 2);
    EXPECT_TRUE(timer->IsRoutineRunning(id));
    timer->StopAllRoutines();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_FALSE(timer->IsRoutineRunning(id));
    h.Advance(3.0f);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"begin"}));
}

TEST_F(SchedulerTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutinesAndInvokes) {
    auto held = std::make_shared<int>(1);
    timer->StartRoutine(timer->Sequence(held));
    // Deactivating the object destroys the routine's frame at once, before any step.
    timer->Object().SetActive(false);
    EXPECT_EQ(held.use_count(), 1);

    timer->Object().SetActive(true);
    timer->Invoke(&Timer::Ping, 0.2f);
    h.GetScene().Destroy(timer->Object());
    // Destroy takes effect at the end of a frame, so a step is needed before the object is gone.
    h.Step();
    EXPECT_EQ(h.GetScene().GetScheduler().RunningRoutineCount(), 0);
    EXPECT_EQ(h.GetScene().Find("T"), nullptr);
    h.Advance(1.0f); // the cancelled invocation must not call into freed memory
}

} // namespace
