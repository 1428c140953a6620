// Figures and bone followers inside a running engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "testing/EngineHarness.h"

namespace {

using namespace engine;
using Log = std::vector<std::string>;

// Notes its Update and LateUpdate so tests can see where animation events fall in the frame.
class FrameMarker : public Component {
public:
    explicit FrameMarker(Log& sink) : log(sink) {}
    // A reference to the fixture's log, which must outlive this component. The fixture's members
    // are destroyed in reverse order, log before h, so TearDown has to shut the engine down while
    // log still exists.
    Log& log;

protected:
    void Update() override { log.push_back("update"); }
    void LateUpdate() override { log.push_back("late"); }
};

// A running engine with a figure at (10, 0, 2) and a second object that follows the figure's
// "hand" bone. The component pointers own nothing, so figure must not be used once a test has
// destroyed its object.
struct FigureFixture : ::testing::Test {
    rrtest::EngineHarness h;
    SkeletonAnimation* figure = nullptr;
    BoneFollower* follower = nullptr;
    Log log;

    void SetUp() override {
        h.Boot([this](Scene& scene) {
            SceneObject& body = scene.CreateObject("Figure");
            body.SetLocalPosition({10, 0, 2});
            body.AddComponent<FrameMarker>(log);
            figure = body.AddComponent<SkeletonAnimation>();
            figure->Initialize(animtest::TestLibrary());
            SceneObject& hat = scene.CreateObject("Hat");
            follower = hat.AddComponent<BoneFollower>();
            follower->SetBone(figure, "hand");
        });
    }
    void TearDown() override {
        h.Shutdown();
        // The time scale is shared by all engines, so leaving it at zero would freeze the next
        // test.
        Time::SetTimeScale(1.0f);
    }
    void Step(float seconds = 1.0f / 60.0f) { h.GetEngine().Step(seconds); }
};

// The 0.3 s step is a single frame, so the exact log places both events between that frame's
// Update and LateUpdate. It also requires that booting logged no frame of its own.
TEST_F(FigureFixture, EventsArriveInTheAnimationStepOfTheFrame) {
    figure->SetAnimation(0, "Swing", false);
    const Connection events = figure->SubscribeEvents([&](TrackEntry&, const EventKey& e) { log.push_back("event:" + e.name); });
    Step(0.3f);
    EXPECT_EQ(log, (Log{"update", "event:start", "event:a", "late"}));
    EXPECT_EQ(h.GetEngine().Animation().FigureCount(), 1);
}

TEST_F(FigureFixture, SubscribingWorksWhileDisabledAndUnsubscribingStops) {
    figure->SetAnimation(0, "Swing", false);
    figure->SetEnabled(false);
    Log heard;
    Connection events = figure->SubscribeEvents([&](TrackEntry&, const EventKey& e) { heard.push_back(e.name); });
    Step(0.3f);
    EXPECT_TRUE(heard.empty()) << "a disabled figure does not advance";
    figure->SetEnabled(true);
    Step(0.3f);
    EXPECT_EQ(heard, (Log{"start", "a"}));
    events.Disconnect();
    // Takes the track from 0.3 s to 1.3 s, past the "end" event, which a live subscription would
    // have added as a third entry.
    Step(1.0f);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(FigureFixture, GameTimeScaleZeroFreezesTheFigure) {
    figure->SetAnimation(0, "Swing", false);
    // Passes "start" and "a" before anyone listens, which leaves "end" as the one event still to
    // hear.
    Step(0.5f);
    const float handY = figure->BoneWorldPosition("hand").y;
    Time::SetTimeScale(0.0f);
    Log heard;
    const Connection events = figure->SubscribeEvents([&](TrackEntry&, const EventKey& e) { heard.push_back(e.name); });
    // Two seconds of frame time, which at normal scale would carry the clip past "end".
    for (int i = 0; i < 10; ++i) Step(0.2f);
    EXPECT_FLOAT_EQ(figure->BoneWorldPosition("hand").y, handY);
    EXPECT_TRUE(heard.empty());
    Time::SetTimeScale(1.0f);
    // The track goes on from where it froze: 0.5 s + 0.6 s = 1.1 s, which crosses "end" once.
    Step(0.6f);
    EXPECT_EQ(heard, (Log{"end"}));
}

TEST_F(FigureFixture, FigureTimeScaleZeroFreezesItAlone) {
    figure->SetAnimation(0, "Swing", false);
    figure->SetTimeScale(0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(figure->State().GetCurrent(0)->TrackTime(), 0.0f);
    figure->SetTimeScale(2.0f);
    // 0.25 s at scale 2 makes 0.5 s of track time; the step taken at scale 0 leaves nothing to
    // catch up.
    Step(0.25f);
    EXPECT_FLOAT_EQ(figure->State().GetCurrent(0)->TrackTime(), 0.5f);
}

TEST_F(FigureFixture, FollowerSitsOnTheBoneInTheWorld) {
    figure->SetAnimation(0, "Swing", false);
    // With the figure at (10, 0, 2), the hand at (1, 1) lands on (11, 1, 2); mirrored it is at
    // (-1, 1) and lands on (9, 1, 2). The half turn takes (x, y) to (-x, -y) and the negative y
    // scale puts y back, which together make a left-right mirror.
    struct Case {
        bool flip;
        Vector3 position;
        float rotation;
        float scaleYSign;
    };
    // At 0.5 s the arm points along +x from (0, 1): the hand is at (1, 1) in the figure's space.
    const Case cases[] = {{false, {11, 1, 2}, 0.0f, 1.0f}, {true, {9, 1, 2}, 180.0f, -1.0f}};
    for (const Case& c : cases) {
        // Restarts the clip so that the second case is also posed at 0.5 s, not at 1.0 s.
        figure->SetAnimation(0, "Swing", false);
        figure->SetFlipX(c.flip);
        Step(0.5f);
        const SceneObject& hat = follower->Object();
        EXPECT_NEAR(hat.Position().x, c.position.x, 1e-3f) << "flip " << c.flip;
        EXPECT_NEAR(hat.Position().y, c.position.y, 1e-3f);
        EXPECT_NEAR(hat.Position().z, c.position.z, 1e-3f) << "z follows the figure";
        // The sign is dropped because 180 and -180 degrees are the same direction.
        EXPECT_NEAR(std::fabs(hat.EulerAngles().z), c.rotation, 1e-2f);
        EXPECT_EQ(hat.LocalScale().y > 0 ? 1.0f : -1.0f, c.scaleYSign) << "a mirrored figure mirrors its follower";
    }
}

TEST_F(FigureFixture, FollowerMovesWithTheFigureObject) {
    figure->SetAnimation(0, "Swing", false);
    Step(0.5f);
    figure->Object().SetLocalPosition({-4, 3, 2});
    figure->Object().SetLocalScale({2, 2, 1});
    // No time passes, so the hand stays at (1, 1) in the figure's space. Doubled and moved by (-4,
    // 3) it is at (-2, 5).
    Step(0.0f);
    EXPECT_NEAR(follower->Object().Position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(follower->Object().Position().y, 5.0f, 1e-3f);
}

// The follower keeps the bone it found, but a new bone name or a figure of another skeleton is
// looked up again rather than followed by the old bone's place in the list.
TEST_F(FigureFixture, FollowerFindsItsBoneAgainAfterANewNameOrFigure) {
    figure->SetAnimation(0, "Swing", false);
    Step(0.5f); // the hand at (1, 1) and the arm's start at (0, 1) in the figure's space
    EXPECT_NEAR(follower->Object().Position().x, 11.0f, 1e-3f);
    // The field is written directly, without SetBone, so the follower has to notice the change by
    // itself.
    follower->boneName = "arm";
    Step(0.0f);
    EXPECT_NEAR(follower->Object().Position().x, 10.0f, 1e-3f) << "the named bone, not the one found before";
    EXPECT_NEAR(follower->Object().Position().y, 1.0f, 1e-3f);

    // Another skeleton where "arm" sits elsewhere in the bone list.
    std::string error;
    const std::string json = R"({ "name": "Other", "bones": [ { "name": "root" }, { "name": "spare", "parent": "root" },
        { "name": "arm", "parent": "root", "x": 3, "y": 4 } ], "slots": [] })";
    auto other = SkeletonData::Parse(json, "Other", error);
    ASSERT_NE(other, nullptr) << error;
    // The library gets a skeleton and no clips, so the figure keeps its setup pose. Its object is
    // not moved from the origin, which makes the arm's (3, 4) its world position too.
    auto library = std::make_shared<AnimationLibrary>();
    library->skeleton = other;
    SceneObject& body = h.GetEngine().GetScene().CreateObject("Other");
    auto* second = body.AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(second->Initialize(library));
    follower->skeletonAnimation = second;
    Step(0.0f);
    EXPECT_NEAR(follower->Object().Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(follower->Object().Position().y, 4.0f, 1e-3f);
}

TEST_F(FigureFixture, DestroyedFigureReleasesItsFollowers) {
    h.GetEngine().GetScene().Destroy(figure->Object());
    // From here figure points at a destroyed component, so the checks go through the follower and
    // the engine.
    Step();
    EXPECT_EQ(follower->skeletonAnimation, nullptr);
    EXPECT_EQ(h.GetEngine().Animation().FigureCount(), 0);
    Step(); // the follower carries on without a figure
    EXPECT_FALSE(follower->Valid());
}

TEST_F(FigureFixture, TintReplacesTheColourUntilCleared) {
    figure->color = Color::Black();
    EXPECT_EQ(figure->EffectiveColor(), Color::Black());
    figure->SetTint(Color::Red());
    EXPECT_TRUE(figure->Tinted());
    EXPECT_EQ(figure->EffectiveColor(), Color::Red());
    figure->ClearTint();
    EXPECT_EQ(figure->EffectiveColor(), Color::Black());
}

} // namespace
