// The ragdoll and the physics layer under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "testing/EngineHarness.h"

namespace {

using namespace engine;

// Boots a figure at (5, 0, -1) with a ragdoll on the same object. There is no floor in this scene,
// so limp bodies fall freely.
struct RagdollFixture : ::testing::Test {
    rrtest::EngineHarness h;
    SkeletonAnimation* figure = nullptr;
    SkeletonRagdoll* ragdoll = nullptr;

    void SetUp() override {
        h.Boot([this](Scene& scene) {
            SceneObject& body = scene.CreateObject("Figure");
            body.SetLocalPosition({5, 0, -1});
            figure = body.AddComponent<SkeletonAnimation>();
            figure->Initialize(animtest::TestLibrary());
            ragdoll = body.AddComponent<SkeletonRagdoll>();
        });
        figure->SetAnimation(0, "Still", true); // a held pose: the arm at 45 degrees
        // Lets the held pose reach the bones before a test measures them or builds bodies from
        // them.
        Step(0.5f);
    }
    void TearDown() override {
        h.Shutdown();
        Time::SetTimeScale(1.0f);
    }
    void Step(float seconds = 1.0f / 60.0f) { h.GetEngine().Step(seconds); }
    // Gives a bone's world position without its depth, since the bodies move in the x-y plane.
    Vector2 World(std::string_view bone) { return figure->BoneWorldPosition(bone).XY(); }
};

TEST_F(RagdollFixture, RemovingWithoutApplyingIsReportedAndChangesNothing) {
    // Body counts are compared with this starting value, so the tests do not depend on what else
    // the world holds.
    const int bodies = h.GetEngine().Physics().BodyCount();
    EXPECT_FALSE(ragdoll->Remove());
    EXPECT_FALSE(ragdoll->IsActive());
    EXPECT_EQ(ragdoll->RootBody(), nullptr);
    EXPECT_EQ(h.GetEngine().Physics().BodyCount(), bodies);
}

TEST_F(RagdollFixture, ApplyStartsFromThePoseWithoutAJump) {
    for (bool flip : {false, true}) {
        figure->SetFlipX(flip);
        // Poses the figure with its new mirroring before the positions are measured; no time
        // passes.
        Step(0.0f);
        const Vector2 hand = World("hand"), lowerEnd = World("lower");
        // The bones are read straight after this call, with no step between, so gravity and
        // velocity cannot account for a difference.
        ASSERT_TRUE(ragdoll->Apply()) << "flip " << flip;
        EXPECT_NEAR(World("hand").x, hand.x, 1e-3f) << "flip " << flip;
        EXPECT_NEAR(World("hand").y, hand.y, 1e-3f);
        EXPECT_NEAR(World("lower").x, lowerEnd.x, 1e-3f);
        ASSERT_TRUE(ragdoll->Remove());
        // Brings the animated pose back, so that the mirrored round does not start from the first
        // round's limp pose.
        Step(0.0f);
    }
}

TEST_F(RagdollFixture, BodiesCarryTheFigureAndRemoveBringsTheAnimationBack) {
    const int bodies = h.GetEngine().Physics().BodyCount();
    const Vector2 handBefore = World("hand");
    ASSERT_TRUE(ragdoll->Apply());
    EXPECT_FALSE(ragdoll->Apply()) << "already a ragdoll";
    // The test skeleton lists three ragdoll bones, and each gets one body. A second Apply must
    // fail without adding more.
    EXPECT_EQ(h.GetEngine().Physics().BodyCount(), bodies + 3);
    ASSERT_NE(ragdoll->RootBody(), nullptr);
    ragdoll->SetRootVelocity({6.0f, 4.0f});
    // A quarter of a second at 6 units/s carries the root about 1.5 units; the check asks for 0.5
    // because the hand also swings about the root.
    for (int i = 0; i < 15; ++i) Step();
    EXPECT_GT(World("hand").x, handBefore.x + 0.5f) << "thrown along its velocity";
    SceneObject* part = ragdoll->BoneObject("upper");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Name(), "upper");
    EXPECT_NEAR(part->Position().x, figure->BoneWorldPosition("upper").x, 1e-3f) << "the part object rides its body";
    // The hand still moves with the ragdoll, as the check above shows, but it is carried by the
    // bones it hangs from.
    EXPECT_EQ(ragdoll->BoneObject("hand"), nullptr) << "only listed bones have bodies";

    ragdoll->SetMix(0.0f);
    ASSERT_TRUE(ragdoll->Remove());
    EXPECT_FALSE(ragdoll->IsActive());
    EXPECT_EQ(h.GetEngine().Physics().BodyCount(), bodies);
    // Poses the figure again without advancing the clip or the bodies, so the hand can be compared
    // with where it was before the throw.
    Step(0.0f);
    EXPECT_NEAR(World("hand").x, handBefore.x, 1e-3f) << "back in the animated pose";
    EXPECT_NEAR(World("hand").y, handBefore.y, 1e-3f);
    EXPECT_FALSE(ragdoll->Remove()) << "a second removal has nothing to remove";
}

TEST_F(RagdollFixture, EventsKeepComingWhileLimp) {
    figure->SetAnimation(0, "Swing", false);
    // Passes the clip's earlier events before the listener is added. The step after Apply goes
    // from 0.5 s to 1.1 s and crosses "end".
    Step(0.5f);
    std::vector<std::string> heard;
    const Connection events = figure->SubscribeEvents([&](TrackEntry&, const EventKey& e) { heard.push_back(e.name); });
    ASSERT_TRUE(ragdoll->Apply());
    Step(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"end"}));
}

TEST_F(RagdollFixture, MixBlendsBetweenAnimationAndBodies) {
    const Vector2 animated = World("hand");
    ASSERT_TRUE(ragdoll->Apply());
    // Throws the bodies downwards, so that the limp hand ends well below the animated one and the
    // blend has a clear range to fall in.
    ragdoll->SetRootVelocity({0.0f, -20.0f});
    for (int i = 0; i < 10; ++i) Step();
    const Vector2 limp = World("hand");
    ragdoll->SetMix(0.5f);
    // A zero step blends again while the bodies stay put, so all three heights belong to the same
    // physics state.
    Step(0.0f);
    const Vector2 half = World("hand");
    EXPECT_LT(half.y, animated.y);
    EXPECT_GT(half.y, limp.y);
    ragdoll->SetMix(0.0f);
    // At mix 0 the animation shows alone although the ragdoll is still applied.
    Step(0.0f);
    EXPECT_NEAR(World("hand").y, animated.y, 1e-3f);
}

TEST_F(RagdollFixture, TimeScaleZeroHoldsTheBodies) {
    ASSERT_TRUE(ragdoll->Apply());
    ragdoll->SetRootVelocity({3.0f, 0.0f});
    // One step at normal scale sets the bodies moving, so the stillness that follows comes from
    // the time scale and not from a throw that never took effect.
    Step();
    const Vector2 at = ragdoll->RootBody()->Position();
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) Step();
    // The comparison is exact: at 3 units/s ten running frames would have moved the root about
    // half a unit.
    EXPECT_EQ(ragdoll->RootBody()->Position(), at);
}

// A figure thrown straight up from a floor: clear of it, its bodies keep their masses but drop
// their shapes; they have them back before it lands, so it lands and rests on the floor.
TEST(RagdollFlightTest, ShapesLeaveWhileClearAndReturnBeforeLanding) {
    rrtest::EngineHarness h;
    SkeletonRagdoll* ragdoll = nullptr;
    h.Boot([&](Scene& scene) {
        SceneObject& floor = scene.CreateObject("Floor");
        // The floor is 1 unit thick and centred at -0.5, so its top is at y = 0 and heights below
        // read as heights above the floor.
        floor.SetLocalPosition({0, -0.5f, 0});
        floor.AddComponent<Collider2D>()->size = {40, 1};
        SceneObject& body = scene.CreateObject("Figure");
        body.SetLocalPosition({5, 0.2f, 0});
        auto* figure = body.AddComponent<SkeletonAnimation>();
        figure->Initialize(animtest::TestLibrary());
        figure->SetAnimation(0, "Still", true);
        ragdoll = body.AddComponent<SkeletonRagdoll>();
    });
    h.GetEngine().Step(0.5f);
    ASSERT_TRUE(ragdoll->Apply());
    // Refers to a body that the ragdoll owns, so it is good only while the ragdoll stays applied.
    PhysicsBody& root = *ragdoll->RootBody();
    // Taken while the shapes are in place, as the measure for the flight without them.
    const PhysicsBody::MassData mass = root.GetMassData();
    ASSERT_GT(mass.mass, 0.0f);
    ragdoll->SetRootVelocity({0.0f, 15.0f});
    const auto step = [&] { h.GetEngine().Step(1.0f / 60.0f); };
    step();
    EXPECT_EQ(root.ShapeCount(), 1) << "the floor is still in reach";

    bool flewBare = false;
    float lowest = 1e9f, peak = -1e9f;
    // Six seconds of frames cover the rise, the fall and the time to settle.
    for (int i = 0; i < 60 * 6; ++i) {
        step();
        const float y = root.Position().y;
        peak = std::max(peak, y);
        if (root.ShapeCount() == 0) {
            flewBare = true;
            EXPECT_GT(y, 1.0f) << "only well clear of the floor";
            // Exact equality: the body must carry the very same mass and inertia, not values
            // worked out again that come close.
            EXPECT_EQ(root.GetMassData().mass, mass.mass) << "the same mass without shapes";
            EXPECT_EQ(root.GetMassData().inertia, mass.inertia);
        }
        // The first second is left out, so that the start near the floor does not count as the
        // lowest point of the fall.
        if (i > 60 && root.Velocity().y < 0.0f) lowest = std::min(lowest, y);
    }
    EXPECT_TRUE(flewBare);
    EXPECT_GT(peak, 8.0f) << "thrown high";
    EXPECT_EQ(root.ShapeCount(), 1) << "resting on the floor with its shapes";
    EXPECT_GT(lowest, -0.05f) << "did not fall through the floor";
    EXPECT_LT(std::fabs(root.Velocity().y), 0.5f) << "at rest";
    EXPECT_LT(root.Position().y, 0.5f);
}

// The thin physics layer itself.
struct BodyFixture : ::testing::Test {
    rrtest::EngineHarness h;
    Rigidbody2D* weapon = nullptr;
    Collider2D* ground = nullptr;

    void SetUp() override {
        h.Boot([this](Scene& scene) {
            SceneObject& floor = scene.CreateObject("Ground");
            floor.SetLocalPosition({0, -0.5f, 0});
            ground = floor.AddComponent<Collider2D>();
            ground->size = {40, 1};
            SceneObject& item = scene.CreateObject("Weapon");
            item.SetLocalPosition({0, 2, 0});
            weapon = item.AddComponent<Rigidbody2D>();
            auto* shape = item.AddComponent<Collider2D>();
            shape->shape = Collider2D::Shape::Circle;
            shape->radius = 0.1f;
            weapon->SetSimulated(false);
        });
    }
    void Run(float seconds) {
        // Summing sixtieths in a float can round to one frame more or less, so a test that needs
        // an exact number of frames loops over Step itself.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) h.GetEngine().Step(1.0f / 60.0f);
    }
};

TEST_F(BodyFixture, HeldBodiesFollowTheirObjectAndDroppedOnesFall) {
    SceneObject& item = weapon->Object();
    // Moves the object while its body is held; after release the fall must start from here, at x =
    // 3, and not from where the body was created.
    item.SetLocalPosition({3, 2, 0});
    Run(0.5f);
    EXPECT_EQ(item.Position(), Vector3(3, 2, 0)) << "not simulated: the object stays where it is put";
    weapon->SetSimulated(true);
    weapon->SetVelocity({2.0f, 0.0f});
    weapon->SetAngularVelocity(90.0f);
    EXPECT_NEAR(weapon->AngularVelocity(), 90.0f, 1e-3f);
    Run(0.3f);
    EXPECT_LT(item.Position().y, 2.0f);
    EXPECT_GT(item.Position().x, 3.2f);
    Run(3.0f);
    // The circle's radius is 0.1 and the ground's top is at 0, so its centre rests at 0.1.
    EXPECT_NEAR(item.Position().y, 0.1f, 0.03f) << "comes to rest on the ground";
}

TEST_F(BodyFixture, ASleepingWorldKeepsCountingAndWakesWhenPushed) {
    weapon->SetSimulated(true);
    Run(4.0f); // lands and falls asleep
    const Vector3 resting = weapon->Object().Position();
    const int steps = h.GetEngine().Physics().StepCount();
    // Written out instead of calling Run because the step count is compared exactly.
    for (int i = 0; i < 60; ++i) h.GetEngine().Step(1.0f / 60.0f);
    EXPECT_EQ(weapon->Object().Position(), resting) << "nothing moves";
    EXPECT_EQ(h.GetEngine().Physics().StepCount(), steps + 60) << "steps still count";
    weapon->SetVelocity({0.0f, 4.0f});
    Run(0.2f);
    EXPECT_GT(weapon->Object().Position().y, resting.y + 0.3f) << "a push wakes it";
}

TEST_F(BodyFixture, DisabledColliderLetsBodiesThrough) {
    ground->SetEnabled(false);
    weapon->SetSimulated(true);
    Run(1.5f);
    // The ground reaches from y = 0 down to -1, so a weapon below -1 has gone right through it.
    EXPECT_LT(weapon->Object().Position().y, -1.0f);
}

TEST(PhysicsWorldTest, StepsAtAFixedRate) {
    PhysicsWorld world;
    int pre = 0, post = 0;
    const Connection preListener = world.AddPreStepListener([&] { ++pre; });
    Connection postListener = world.AddPostStepListener([&] { ++post; });
    // Traces the carried time in steps: 0.5 runs nothing; 0.5 + 0.6 = 1.1 runs one and keeps 0.1;
    // 0.1 + 3.0 runs three, four in all. The spare tenth keeps rounding from deciding a count.
    world.Step(PhysicsWorld::FixedStep * 0.5f);
    EXPECT_EQ(world.StepCount(), 0) << "less than one step waits";
    world.Step(PhysicsWorld::FixedStep * 0.6f);
    EXPECT_EQ(world.StepCount(), 1);
    world.Step(PhysicsWorld::FixedStep * 3.0f);
    EXPECT_EQ(world.StepCount(), 4);
    world.Step(10.0f);
    EXPECT_EQ(world.StepCount(), 4 + PhysicsWorld::MaxSubSteps) << "a huge frame is capped";
    // Listeners run once for a Step call that advances the world, not once per fixed step: three
    // of the four calls so far advanced it, and the last two made several steps each.
    EXPECT_EQ(pre, 3);
    postListener.Disconnect();
    // Adds exactly one step, as the final count shows, so the time beyond the cap in the 10 s
    // frame was dropped and not carried over.
    world.Step(PhysicsWorld::FixedStep);
    EXPECT_EQ(post, 3);
    // Zero and negative times add no steps.
    world.Step(0.0f);
    world.Step(-1.0f);
    EXPECT_EQ(world.StepCount(), 5 + PhysicsWorld::MaxSubSteps);
}

TEST(PhysicsWorldTest, ListenersMayAddAndRemoveListenersWhileTheyRun) {
    PhysicsWorld world;
    std::vector<std::string> calls;
    // Declared before the listeners because the first one captures them by reference and uses
    // connections that are assigned later.
    Connection first, second, third, added;
    first = world.AddPostStepListener([&] {
        calls.push_back("first");
        first.Disconnect(); // itself, while running
        second.Disconnect(); // one not yet run in this pass
        if (!added.Connected()) added = world.AddPostStepListener([&] { calls.push_back("added"); });
    });
    second = world.AddPostStepListener([&] { calls.push_back("second"); });
    third = world.AddPostStepListener([&] { calls.push_back("third"); });
    // In this pass the first listener removes itself and the second, then appends another. The
    // third must still run although the list changed around it, and the second must not.
    world.Step(PhysicsWorld::FixedStep);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"})) << "an added listener runs in the same pass";
    calls.clear();
    world.Step(PhysicsWorld::FixedStep);
    // The remaining listeners keep the order in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
    third.Disconnect();
    calls.clear();
    world.Step(PhysicsWorld::FixedStep);
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST(PhysicsWorldTest, AnyShapeMeetsPairsAsTheWorldDoes) {
    PhysicsWorld world;
    PhysicsBody::Def def;
    def.type = PhysicsBody::Type::Static;
    const std::unique_ptr<PhysicsBody> ground = world.CreateBody(def);
    // The box is given by half sizes around (0, -0.5), so it covers x from -10 to 10 and y from -1
    // to 0.
    ground->AddBox({10, 0.5f}, {0, -0.5f}, 0, ShapeDef{.category = 0x0001, .mask = 0xFFFF, .group = -3});
    struct Case {
        const char* what;
        Vector2 lower, upper;
        ShapeDef filter;
        bool meets;
    };
    // Two shapes meet when their bounds overlap and each one's mask includes the other's category;
    // a shared negative group rules the pair out even then. The third case has category 0, which
    // no mask can include, not even 0xFFFF.
    const Case cases[] = {
        {"overlapping, mask matches", {-1, -0.2f}, {1, 1}, {.category = 0x0002, .mask = 0x0001}, true},
        {"overlapping, not in the mask", {-1, -0.2f}, {1, 1}, {.category = 0x0002, .mask = 0x0004}, false},
        {"overlapping, the other's mask excludes it", {-1, -0.2f}, {1, 1}, {.category = 0x0000, .mask = 0x0001}, false},
        {"same negative group", {-1, -0.2f}, {1, 1}, {.category = 0x0002, .mask = 0x0001, .group = -3}, false},
        {"above, clear of its bounds", {-1, 0.5f}, {1, 2}, {.category = 0x0002, .mask = 0x0001}, false},
        {"beside it", {12, -0.5f}, {13, 0}, {.category = 0x0002, .mask = 0x0001}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(world.AnyShapeMeets(c.lower, c.upper, c.filter), c.meets) << c.what;
}

TEST(PhysicsWorldTest, ShapesSetAsideKeepTheMassAndComeBackAsTheyWere) {
    PhysicsWorld world;
    const std::unique_ptr<PhysicsBody> body = world.CreateBody({});
    const ShapeDef item{.density = 2.0f, .category = 0x0004, .mask = 0x0001};
    body->AddCapsule({0, 0}, {1, 0}, 0.1f, item);
    body->AddCircle(0.2f, {1, 0}, item);
    const PhysicsBody::MassData mass = body->GetMassData();
    // The item's filter turned round, so that the two accept each other and a miss can only mean
    // that the shapes are gone.
    const ShapeDef probe{.category = 0x0001, .mask = 0x0004};
    ASSERT_TRUE(world.AnyShapeMeets({-1, -1}, {2, 1}, probe));

    body->SetShapesInWorld(false);
    EXPECT_FALSE(body->ShapesInWorld());
    EXPECT_EQ(body->ShapeCount(), 0);
    EXPECT_FALSE(world.AnyShapeMeets({-1, -1}, {2, 1}, probe)) << "nothing left to meet";
    // Mass, inertia and centre must be exactly those from before, so that the body goes on moving
    // in the same way without shapes.
    EXPECT_EQ(body->GetMassData().mass, mass.mass);
    EXPECT_EQ(body->GetMassData().inertia, mass.inertia);
    EXPECT_EQ(body->GetMassData().centre, mass.centre);

    body->SetShapesInWorld(true);
    EXPECT_EQ(body->ShapeCount(), 2);
    EXPECT_TRUE(world.AnyShapeMeets({-1, -1}, {2, 1}, probe)) << "back with their filter";
    // Once the shapes are back a tiny difference is allowed, which leaves room for the mass being
    // summed from them again.
    EXPECT_NEAR(body->GetMassData().mass, mass.mass, 1e-6f);
    EXPECT_NEAR(body->GetMassData().inertia, mass.inertia, 1e-6f);

    body->SetShapesInWorld(false);
    body->AddCircle(0.1f, {-1, 0}, item);
    EXPECT_TRUE(body->ShapesInWorld()) << "adding a shape brings the others back";
    // Two shapes that had been set aside and the new one.
    EXPECT_EQ(body->ShapeCount(), 3);
    body->SetShapesInWorld(false);
    // Clears while the shapes are set aside, so the kept copies must go as well or the next call
    // would bring them back.
    body->ClearShapes();
    body->SetShapesInWorld(true);
    EXPECT_EQ(body->ShapeCount(), 0) << "cleared means cleared, set aside or not";
}

TEST(PhysicsWorldTest, HandlesOutliveTheWorldSafely) {
    // Declared outside the block so that the handle outlives the world. Its own destructor also
    // runs after the world is gone.
    std::unique_ptr<PhysicsBody> body;
    {
        PhysicsWorld world;
        body = world.CreateBody({});
        body->AddCircle(0.5f, {}, {});
        EXPECT_EQ(world.BodyCount(), 1);
        EXPECT_EQ(body->ShapeCount(), 1);
    }
    EXPECT_FALSE(body->Valid());
    body->SetVelocity({1, 1}); // inert, no crash
    // A dead handle reads as zero, so the velocity set just before was not stored.
    EXPECT_EQ(body->Velocity(), Vector2());
}

} // namespace
