// The wagon chain under the fighter: its build order, the wagon it stands on, and the recycling
// that keeps seven wagons round the camera over a long session with world-origin shifts.
#include <cmath>

#include "testing/FightFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/WorldOrigin.h"
#include "game/scenery/TestMovement.h"
#include "game/scenery/TrainManager.h"

namespace fighttest {
namespace {

using Korvan::TrainManager;
using Korvan::Vagon;

// Each helper looks the train and camera up again when called, so no pointer is held across a
// boot. A wagon's position is its right edge: the middle lies HalfSpacing to the left of it and
// the left edge a full Spacing.
class TrainTest : public FightTest {
protected:
    TrainManager& Train() { return *TrainManager::instance; }
    float CameraX() { return Scene().mainCamTransform->Position().x; }
    // The wagons from the left end, and whether each sits 3.3 after the one before.
    ::testing::AssertionResult ChainIsWhole() {
        int count = 0;
        const Vagon* previous = nullptr;
        for (const Vagon* v = Train().leftMostVagon; v; v = v->next) {
            // Counting comes before anything else, so a chain whose links run in a circle fails at
            // its eighth step instead of looping forever.
            if (++count > 7) return ::testing::AssertionFailure() << "more than seven wagons";
            if (previous) {
                const float gap = v->go->Position().x - previous->go->Position().x;
                if (std::fabs(gap - TrainManager::Spacing) > 1e-3f)
                    return ::testing::AssertionFailure() << "wagons " << gap << " apart";
                // The walk follows next, so each step also checks the way back; a recycling that
                // mended one direction alone is caught here.
                if (v->previous != previous) return ::testing::AssertionFailure() << "links disagree";
            }
            previous = v;
        }
        if (count != 7) return ::testing::AssertionFailure() << count << " wagons";
        // Seven evenly spaced wagons are not enough: recycling works from the end pointers, so the
        // last wagon reached must be the one the manager holds as its right end.
        if (previous != Train().rightMostVagon) return ::testing::AssertionFailure() << "the right end is off the chain";
        return ::testing::AssertionSuccess();
    }
};

// The arrival and the recycling take turns: trainMover is enabled first with TrainManager off, and
// within a second they have swapped.
TEST_F(TrainTest, TheTrainArrivesUnderTheFighterWithThreeWagonsOnEachSide) {
    BootReturning();
    EXPECT_TRUE(Scene().trainMover->Enabled());
    EXPECT_FALSE(Train().Enabled());
    h->Advance(1.0f);
    EXPECT_FALSE(Scene().trainMover->Enabled());
    EXPECT_TRUE(Train().Enabled());
    // Read from the left, the wagon named Vagon stands fourth. The numbers 0 to 2 grow outwards to
    // its left and 3 to 5 outwards to its right.
    EXPECT_EQ(Train().PrintVagons(), "Vagon2-Vagon1-Vagon0-Vagon-Vagon3-Vagon4-Vagon5-(! Vagon");
    EXPECT_TRUE(ChainIsWhole());
    // The centre wagon's middle is under the fighter.
    EXPECT_NEAR(Train().centerVagon->go->Position().x - TrainManager::HalfSpacing, PlayerX(), 0.05f);
    // An empty list would let the loop below pass without looking at a single lamp.
    ASSERT_EQ(Train().vagons.size(), 7u);
    for (const Vagon* v : Train().vagons) {
        int lit = 0;
        for (engine::SpriteRenderer* lamp : v->lights) {
            ASSERT_NE(lamp, nullptr);
            lit += lamp->Object().ActiveSelf() ? 1 : 0;
        }
        EXPECT_GE(lit, 2);
        EXPECT_LE(lit, 4);
    }
}

TEST_F(TrainTest, OverALongSessionTheChainFollowsTheFighterWithNoGapAndNoOverlap) {
    StartQuietRun();
    int recycled = 0;
    const Vagon* lastLeft = Train().leftMostVagon;
    // 8400 units to the right: the world moves back twice on the way.
    for (int frame = 0; frame < 12000; ++frame) {
        // The position is read afresh in each frame, because a world shift during the step changes
        // the fighter's coordinates.
        engine::Vector3 p = Fighter().Object().Position();
        p.x += 0.7f;
        Fighter().Object().SetPosition(p);
        // The run target moves along, or the fighter would still have a target at a place already
        // left behind.
        Fighter().runTargetPos.x = p.x;
        Scene().cam->SnapToTarget();
        h->Step();
        // Recycling to the right takes the wagon at the left end, so a changed left pointer marks
        // a recycled wagon. 8400 units at 3.3 a wagon make about 2545 changes, well over the 2000
        // asked for below.
        if (Train().leftMostVagon != lastLeft) ++recycled;
        lastLeft = Train().leftMostVagon;
        ASSERT_TRUE(ChainIsWhole()) << "frame " << frame;
        const float camX = CameraX();
        const float left = Train().leftMostVagon->go->Position().x - TrainManager::Spacing;
        const float right = Train().rightMostVagon->go->Position().x;
        ASSERT_LT(left, camX - 9.0f) << "frame " << frame;
        ASSERT_GT(right, camX + 9.0f) << "frame " << frame;
        // Half a wagon is 1.65 and a frame's run 0.7, together 2.35, so the limit of 2.4 leaves
        // room for the centre to change one frame late.
        ASSERT_LE(std::fabs(Train().centerVagon->go->Position().x - TrainManager::HalfSpacing - PlayerX()), 2.4f)
            << "frame " << frame;
    }
    EXPECT_GT(Korvan::WorldOriginKeeper::totalShift, 7000.0);
    EXPECT_GT(recycled, 2000);
    // The records built at creation still reach every wagon's lamps.
    for (const Vagon* v : Train().vagons) EXPECT_NE(v->lights[0], nullptr);
}

TEST_F(TrainTest, AfterACameraJumpOneWagonMovesAFrameUntilTheChainCatchesUp) {
    StartQuietRun();
    engine::Vector3 p = Fighter().Object().Position();
    p.x -= 60.0f;
    Fighter().Object().SetPosition(p);
    Fighter().runTargetPos.x = p.x;
    Scene().cam->SnapToTarget();
    // Taken before the step, since the step already recycles the first wagon.
    const float rightBefore = Train().rightMostVagon->go->Position().x;
    h->Step();
    // The old right end went to the left end, and only it.
    EXPECT_NEAR(Train().rightMostVagon->go->Position().x, rightBefore - TrainManager::Spacing, 1e-3f);
    EXPECT_TRUE(ChainIsWhole());
    // 60 units are a little over 18 wagons, so 30 frames at one wagon a frame are enough to catch
    // up.
    h->Step(30);
    EXPECT_TRUE(ChainIsWhole());
    EXPECT_LT(Train().leftMostVagon->go->Position().x - TrainManager::Spacing, CameraX() - 9.0f);
    EXPECT_GT(Train().rightMostVagon->go->Position().x, CameraX() + 9.0f);
}

TEST_F(TrainTest, AFighterWithinHalfAWagonOfTheCentreKeepsIt) {
    StartQuietRun();
    const Vagon* centre = Train().centerVagon;
    const float middle = centre->go->Position().x - TrainManager::HalfSpacing;
    // Half a wagon is 1.65, so 1.6 to either side is still just over the same wagon.
    for (float offset : {-1.6f, 0.0f, 1.6f}) {
        engine::Vector3 p = Fighter().Object().Position();
        p.x = middle + offset;
        Fighter().Object().SetPosition(p);
        Fighter().runTargetPos.x = p.x;
        h->Step();
        EXPECT_EQ(Train().centerVagon, centre) << offset;
    }
    engine::Vector3 p = Fighter().Object().Position();
    // 2.5 is past this wagon's edge at 1.65 and only 0.8 short of the next one's middle, 3.3 away,
    // so the centre has to move on by one.
    p.x = middle + 2.5f;
    Fighter().Object().SetPosition(p);
    Fighter().runTargetPos.x = p.x;
    h->Step();
    EXPECT_EQ(Train().centerVagon, centre->next);
}

} // namespace
} // namespace fighttest
