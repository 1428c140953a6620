/*
 * Drives an Animator frame by frame and checks what its clips write into the scene: scale,
 * position, rotation, tint and group alpha. The fixture builds one panel with a child and three
 * states; the opening state leads into a looping one, and the closing state stands alone. Tests
 * play a state, step some frames and read the animated objects back. The last test evaluates clip
 * tracks directly, with no scene behind them. Expected values rest on frames of 1/60 s, so 30
 * frames are half a second.
 */
#include "engine/ui/Animator.h"

#include <cmath>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

class AnimatorTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load([&](SceneObject& root) {
            panel = UiFactory::CreateImage(root, "Panel", {200, 200}, Color::White());
            group = panel->Object().AddComponent<CanvasGroup>();
            rays = UiFactory::CreateImage(panel->Object(), "Rays", {100, 100}, Color::White());
            animator = panel->Object().AddComponent<Animator>();
            AnimatorClip open("radialOpen");
            // An empty path addresses the animator's own object, "Rays" its child of that name.
            // Alpha has its last key at 0.25 s and then holds 1 while the other tracks run on to
            // 0.5 s.
            open.Scale("", {{0.0f, {0, 0}}, {0.5f, {1, 1}}})
                .Alpha("", {{0.0f, 0.0f}, {0.25f, 1.0f}})
                .Tint("Rays", {{0.0f, Color::Red()}, {0.5f, Color::Blue()}})
                .Position("Rays", {{0.0f, {0, -40}}, {0.5f, {0, 0}}});
            // The third argument names the state that follows once this clip has ended.
            animator->AddState("radialOpen", std::move(open), "radialIdle");
            AnimatorClip idle("radialIdle", true);
            idle.Rotation("Rays", {{0.0f, 0.0f}, {1.0f, 360.0f}});
            animator->AddState("radialIdle", std::move(idle));
            AnimatorClip close("radialClose");
            close.Alpha("", {{0.0f, 1.0f}, {0.2f, 0.0f}}, AnimatorClip::Curve::EaseOut);
            animator->AddState("radialClose", std::move(close));
        });
    }
    float ScaleX() const { return panel->Object().LocalScale().x; }

    Image* panel = nullptr;
    Image* rays = nullptr;
    CanvasGroup* group = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlaysAStateFrameByFrame) {
    animator->Play("radialOpen");
    EXPECT_TRUE(animator->IsPlaying("radialOpen"));
    EXPECT_FLOAT_EQ(ScaleX(), 0.0f) << "the first frame shows at once";
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    struct Expect {
        int frames;
        float scale;
        float alpha;
        float raysY;
    };
    // 1/60 s frames: after n frames t = n/60, scale = 2t, alpha = min(4t, 1), rays from -40 to 0.
    const Expect table[] = {{1, 1 / 30.0f, 4 / 60.0f, -40 + 80 / 60.0f},
                            {15, 0.5f, 1.0f, -20.0f},
                            {29, 29 / 30.0f, 1.0f, -40 + 80 * 29 / 60.0f}};
    int stepped = 0;
    for (const Expect& e : table) {
        // The table counts frames from Play, not from the row before, so only the difference is
        // stepped: 1, then 14, then 14.
        Step(e.frames - stepped);
        stepped = e.frames;
        EXPECT_NEAR(ScaleX(), e.scale, 1e-4f) << "after " << e.frames << " frames";
        EXPECT_NEAR(group->alpha, e.alpha, 1e-4f);
        EXPECT_NEAR(rays->Object().LocalPosition().y, e.raysY, 1e-3f);
        EXPECT_FALSE(animator->IsFinished());
    }
    // Taken after 29 of the 30 frames, so the tint is about 0.97 of the way from red to blue.
    const Color midway = rays->color;
    EXPECT_GT(midway.b, 0.9f);
    EXPECT_LT(midway.r, 0.1f);
}

TEST_F(AnimatorTest, RunsOnUnscaledTimeWhileTheGameIsFrozen) {
    Time::SetTimeScale(0.0f);
    animator->Play("radialOpen");
    Step(15);
    // 15 frames are 0.25 s, half of the scale track, although game time stands still: unscaled
    // time is the default mode.
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4f);
    animator->updateMode = Animator::UpdateMode::ScaledTime;
    Step(15);
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4f) << "scaled time stands still";
    // The time scale is set on Time itself and not on the fixture's objects, so it is put back
    // before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, MovesOnToTheNextStateAndLoopsIt) {
    animator->Play("radialOpen");
    Step(30);
    EXPECT_TRUE(animator->IsPlaying("radialIdle"));
    // radialIdle has no scale track, so the value left by the last frame of radialOpen stays.
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "radialOpen ended on its last frame";
    Step(30);
    // The rays turn 6 degrees per frame, so a tolerance of 1 would still show a single frame lost
    // at the handover.
    EXPECT_NEAR(rays->Object().LocalEulerAngles().z, 180.0f, 1.0f);
    Step(60);
    // Idle has now run 90 frames, or 1.5 loops; only the fraction within the current loop is
    // reported.
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.02f) << "wrapped around";
    EXPECT_FALSE(animator->IsFinished()) << "a looping state never finishes";
}

TEST_F(AnimatorTest, AStateWithoutNextHoldsItsLastFrame) {
    animator->Play("radialClose");
    // 6 frames are 0.1 s, half of the fade. Only the bounds are checked, which leaves the exact
    // shape of the ease-out open.
    Step(6);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    Step(20);
    EXPECT_TRUE(animator->IsPlaying("radialClose"));
    EXPECT_TRUE(animator->IsFinished());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Playing the state that is already current rewinds it and applies its first frame without a
    // step.
    animator->Play("radialClose");
    EXPECT_FALSE(animator->IsFinished()) << "Play starts over";
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedAndChangesNothing) {
    animator->Play("radialClose");
    LogCapture capture;
    animator->Play("menuOpen");
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "menuOpen"));
    EXPECT_TRUE(animator->IsPlaying("radialClose"));
}

TEST(AnimatorClipTest, CurvesShapeTheWayBetweenKeys) {
    AnimatorClip clip;
    // Each call adds a track of its own even for the same path, so tracks[0] to tracks[2] follow
    // the order of these calls.
    clip.Alpha("", {{0.0f, 0.0f}, {1.0f, 1.0f}}, AnimatorClip::Curve::EaseIn);
    clip.Alpha("", {{0.0f, 0.0f}, {1.0f, 1.0f}}, AnimatorClip::Curve::Step);
    clip.Alpha("", {{1.0f, 1.0f}, {0.0f, 0.0f}}); // keys out of order are sorted
    float v[4];
    AnimatorClip::Evaluate(clip.tracks[0], 0.5f, v);
    // Halfway, ease-in gives 0.5 * 0.5 = 0.25, where a linear curve would give 0.5.
    EXPECT_FLOAT_EQ(v[0], 0.25f);
    AnimatorClip::Evaluate(clip.tracks[1], 0.99f, v);
    // A step curve keeps the earlier key's value until the next key is reached.
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    AnimatorClip::Evaluate(clip.tracks[2], 0.25f, v);
    EXPECT_FLOAT_EQ(v[0], 0.25f);
    AnimatorClip::Evaluate(clip.tracks[2], 7.0f, v);
    // Times past the last key hold that key's value.
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(clip.Length(), 1.0f);
}

} // namespace
} // namespace engine::testing
