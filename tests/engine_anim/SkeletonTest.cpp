// Posing: world transforms, mirroring, reach constraints and the geometry a figure draws.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace {

using namespace engine;

// Poses a bare skeleton without an engine and checks where its bones, slots and triangles end up.
// Pose runs the whole path: the clip goes through the animation state into the skeleton's local
// values, and UpdateWorldTransform turns those into the world transforms that the tests read.
// Changing the flip needs another UpdateWorldTransform before positions are read. The later tests
// pass the posed skeleton to BuildSkeletonBatches and inspect the vertices. Skeleton and state are
// members, so a second Pose in the same test works on what the first one left behind.
struct Posed : ::testing::Test {
    Skeleton skeleton{animtest::TestSkeleton()};
    AnimationState state{animtest::TestLibrary()};
    // Starts the clip again on each call, so the time counts from the start of the clip and does
    // not add up over calls.
    void Pose(std::string_view clip, float time) {
        state.SetAnimation(0, clip, false);
        state.Update(time);
        state.Apply(skeleton);
        // Must come last: world transforms are derived from the local values, and without it Hand
        // would return the previous pose.
        skeleton.UpdateWorldTransform();
    }
    Vector2 Hand() const { return skeleton.FindBone("hand")->WorldPosition(); }
};

TEST_F(Posed, BonesChainThroughTheirParents) {
    // The arm starts at (0, 1). At -90 degrees the hand is one unit below it at (0, 0), at 0
    // degrees beside it at (1, 1), and at 90 degrees above it at (0, 2).
    struct Case {
        float time;
        Vector2 hand;
        float armRotation;
    };
    // Swing turns the arm from -90 to 90 degrees over one second; the hand is 1 unit out.
    const Case cases[] = {{0.0f, {0, 0}, -90}, {0.5f, {1, 1}, 0}, {1.0f, {0, 2}, 90}};
    for (const Case& c : cases) {
        Pose("Swing", c.time);
        EXPECT_NEAR(Hand().x, c.hand.x, 1e-4f) << "at " << c.time;
        EXPECT_NEAR(Hand().y, c.hand.y, 1e-4f) << "at " << c.time;
        EXPECT_NEAR(skeleton.FindBone("arm")->WorldRotation(), c.armRotation, 1e-3f);
    }
}

TEST_F(Posed, MirroringFlipsAcrossTheOrigin) {
    Pose("Swing", 0.5f); // arm pointing right, hand at (1, 1)
    skeleton.SetFlipX(true);
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(Hand().x, -1.0f, 1e-4f);
    EXPECT_NEAR(Hand().y, 1.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(skeleton.FindBone("arm")->WorldRotation()), 180.0f, 1e-3f) << "points left";
    // A rotation alone keeps the determinant positive, so the negative sign tells a mirrored frame
    // from one that was merely turned by 180 degrees.
    EXPECT_LT(skeleton.FindBone("hand")->world.Determinant(), 0.0f) << "a mirrored frame";
    skeleton.SetFlipX(false);
    skeleton.UpdateWorldTransform();
    // Flipping back gives the first position again, so mirroring does not build up in the bones.
    EXPECT_NEAR(Hand().x, 1.0f, 1e-4f);
}

TEST_F(Posed, ReachPutsTheChainEndOnItsTarget) {
    Pose("Still", 0.0f);
    // The reference is kept across both poses and the flip, and read again after each, so the
    // transforms must be updated in place.
    const Bone& lower = *skeleton.FindBone("lower");
    // The point (1, 0) in the bone's own space is its far end, which is the point the constraint
    // moves.
    const Vector2 endBefore = lower.world.Apply({1, 0});
    EXPECT_NEAR(endBefore.x, 2.0f, 1e-4f) << "mix 0 in the setup pose: the chain stays straight";
    // This clip keys the constraint's mix to 1, where the setup pose has 0.
    Pose("Reach", 0.0f);
    const Vector2 end = lower.world.Apply({1, 0});
    // Copied before the flip, so the mirrored check can compare against the negated x of the
    // unmirrored target.
    const Vector2 target = skeleton.FindBone("target")->WorldPosition();
    EXPECT_NEAR(end.x, target.x, 1e-3f);
    EXPECT_NEAR(end.y, target.y, 1e-3f);
    // Mirrored, the end still lands on the (mirrored) target.
    skeleton.SetFlipX(true);
    skeleton.UpdateWorldTransform();
    const Vector2 endFlipped = lower.world.Apply({1, 0});
    EXPECT_NEAR(endFlipped.x, -target.x, 1e-3f);
    EXPECT_NEAR(endFlipped.y, target.y, 1e-3f);
}

TEST_F(Posed, SlotTimelinesDriveTheSlot) {
    Pose("Slow", 1.6f);
    const Slot& arm = *skeleton.FindSlot("arm");
    // The slot stores an index into its attachment list. It is signed because -1 stands for
    // nothing shown, so it may only be used as an index when it is not negative.
    EXPECT_EQ(arm.data->attachments[static_cast<std::size_t>(arm.attachment)].name, "thin");
    EXPECT_NEAR(arm.color.r, 1.0f, 1e-4f);
    Pose("Swing", 0.0f);
    // The slot still held "thin" from the clip before, so this proves the setup values are
    // restored and not just left alone.
    EXPECT_EQ(skeleton.FindSlot("arm")->attachment, 0) << "a clip without slot timelines shows the setup attachment";
    EXPECT_EQ(skeleton.FindSlot("arm")->color, Color::FromBytes(255, 0, 0)) << "and the setup colour";
}

TEST_F(Posed, ShapesAreTintedTrianglesAroundTheBone) {
    Pose("Swing", 0.5f); // arm along +x from (0, 1)
    SkeletonDrawSettings settings;
    settings.tint = Color(0.5f, 1, 1, 1);
    settings.depth = 3.0f;
    settings.sortingOrder = 7;
    std::vector<DrawBatch> batches;
    BuildSkeletonBatches(skeleton, settings, batches);
    ASSERT_EQ(batches.size(), 1u) << "the sprite slot shows nothing without a sprite";
    const DrawBatch& b = batches[0];
    EXPECT_EQ(b.texture, nullptr);
    EXPECT_FLOAT_EQ(b.depth, 3.0f);
    EXPECT_EQ(b.sortingOrder, 7);
    EXPECT_EQ(b.indices.size() % 3, 0u);
    // The starting bounds lie outside the figure on the wrong side, so the first vertex replaces
    // all four.
    float minX = 9, maxX = -9, minY = 9, maxY = -9;
    for (const Vertex& v : b.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        EXPECT_FLOAT_EQ(v.color.r, 0.5f) << "slot red times the tint";
    }
    // The arm runs from (0, 1) to (1, 1). Its radius of 0.1 widens it on each side and past both
    // ends, which gives x from -0.1 to 1.1 and y from 0.9 to 1.1.
    EXPECT_NEAR(minX, -0.1f, 1e-3f) << "rounded end of radius 0.1";
    EXPECT_NEAR(maxX, 1.1f, 1e-3f);
    EXPECT_NEAR(minY, 0.9f, 1e-3f);
    EXPECT_NEAR(maxY, 1.1f, 1e-3f);
}

TEST_F(Posed, SpriteAttachmentSitsOnItsPivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->size = {2.0f, 1.0f};
    // The pivot is a fraction of the size: 0.25 of 2 units puts the left edge at -0.5 and the
    // right edge at 1.5, and 0.5 of 1 unit puts bottom and top at -0.5 and 0.5.
    sprite->pivot = {0.25f, 0.5f};
    ASSERT_TRUE(skeleton.SetAttachmentSprite("item", sprite));
    Pose("Swing", 0.5f); // hand at (1, 1), arm along +x; the attachment turns the sprite by 90
    std::vector<DrawBatch> batches;
    BuildSkeletonBatches(skeleton, {}, batches);
    ASSERT_EQ(batches.size(), 2u);
    // Batch 0 is the arm shape; the sprite slot comes after it.
    const DrawBatch& quad = batches[1];
    ASSERT_EQ(quad.vertices.size(), 4u);
    // Bottom-left corner (-0.5, -0.5) of the sprite turned by 90 degrees: (0.5, -0.5) from the hand.
    EXPECT_NEAR(quad.vertices[0].position.x, 1.5f, 1e-4f);
    EXPECT_NEAR(quad.vertices[0].position.y, 0.5f, 1e-4f);
    EXPECT_EQ(quad.vertices[0].uv, Vector2(0, 1)) << "v runs down from the top of the texture";
    // Top-right corner (1.5, 0.5) turned: (-0.5, 1.5).
    EXPECT_NEAR(quad.vertices[2].position.x, 0.5f, 1e-4f);
    EXPECT_NEAR(quad.vertices[2].position.y, 2.5f, 1e-4f);

    skeleton.SetSlotHidden("item", true);
    // Emptied so that the count below can only come from the second build.
    batches.clear();
    BuildSkeletonBatches(skeleton, {}, batches);
    EXPECT_EQ(batches.size(), 1u) << "a hidden slot draws nothing";
}

TEST_F(Posed, SpritesGoOnlyWhereASlotCanShowThem) {
    LogCapture capture;
    // Keeps the expected warnings out of the test output; the capture still receives them.
    Log::SetConsoleEnabled(false);
    EXPECT_FALSE(skeleton.SetAttachmentSprite("arm", std::make_shared<Sprite>()));
    EXPECT_FALSE(skeleton.SetAttachmentSprite("nothing", std::make_shared<Sprite>()));
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "cannot show a sprite"));
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "no slot \"nothing\""));
    // The console switch is global, so it is put back for the tests that follow.
    Log::SetConsoleEnabled(true);
}

} // namespace
