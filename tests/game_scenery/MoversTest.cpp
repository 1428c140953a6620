// Parallax layers and repeated props in the shipped scene, and the small movers' bounce.
#include <cmath>

#include "testing/FightFixture.h"
#include "game/core/ScreenFade.h"
#include "engine/render/Camera.h"
#include "game/scenery/BackgroundLayer.h"
#include "game/scenery/Movers.h"
#include "game/scenery/ObjectRepeater.h"
#include "game/scenery/PingPong.h"
#include "game/scenery/TestMovement.h"
#include "game/scenery/UpAndDown.h"
#include "testing/EngineHarness.h"

namespace fighttest {
namespace {

TEST(BounceTest, PingPongGoesUpAndBackAndEqualBoundsStayPut) {
    struct Case {
        float x, length, expected;
    };
    // The value repeats every two lengths: with length 2, 3 is on the way back at 1, and 9.5 is
    // 1.5 into its third round. Negative input is mirrored, so -1 gives 1. A length of zero or
    // less, or an x that is not a number, gives 0.
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f}, {1.5f, 2.0f, 1.5f}, {2.0f, 2.0f, 2.0f}, {3.0f, 2.0f, 1.0f}, {4.0f, 2.0f, 0.0f},
        {-1.0f, 2.0f, 1.0f}, {9.5f, 2.0f, 1.5f}, {5.0f, 0.0f, 0.0f}, {5.0f, -1.0f, 0.0f}, {NAN, 1.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Korvan::PingPongValue(c.x, c.length), c.expected, 1e-5f) << c.x;

    rrtest::EngineHarness h;
    Korvan::UpAndDown* bob = nullptr;
    Korvan::PingPong* pulse = nullptr;
    h.Boot([&](engine::Scene& scene) {
        bob = scene.CreateObject("Bob").AddComponent<Korvan::UpAndDown>();
        // Equal bounds leave a travel of length zero, where a plain modulo would yield
        // not-a-number. The object must instead rest exactly on the shared value, hence the exact
        // comparisons below.
        bob->minY = bob->maxY = 2.0f;
        pulse = scene.CreateObject("Pulse").AddComponent<Korvan::PingPong>();
        pulse->minSize = pulse->maxSize = 1.5f;
    });
    h.Advance(1.0f);
    EXPECT_EQ(bob->Object().LocalPosition().y, 2.0f);
    EXPECT_EQ(pulse->Object().LocalScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
}

class ParallaxTest : public FightTest {
protected:
    // Dereferences the result, so the path has to exist in the shipped scene.
    engine::SceneObject& Find(const char* path) { return *h->GetScene().Find(path); }
};

TEST_F(ParallaxTest, LayersDriftAgainstTheMoverByTheirFactor) {
    BootReturning();
    h->Advance(1.0f);
    // The mover stands still; it is moved by hand.
    Scene().mover->GetComponent<Korvan::TestMovement>()->move = false;
    struct Case {
        const char* path;
        float factor;
    };
    for (const Case& c : {Case{"Scenery/Trees", 1.0f}, Case{"Scenery/Forest", 0.85f}, Case{"Backdrop/Mountains", 0.03f}}) {
        engine::SceneObject& layer = Find(c.path);
        ASSERT_FLOAT_EQ(layer.GetComponent<Korvan::BackgroundLayer>()->parallaxFactor, c.factor);
        // Lets the layer settle after the mover was stopped, so that the difference measured below
        // comes from the move by hand alone.
        h->Step();
        const float before = layer.LocalPosition().x;
        Scene().mover->Translate({20.0f, 0.0f, 0.0f});
        h->Step();
        // The layer goes the opposite way by its share of the move: for 20 units forward, a factor
        // of 0.85 gives -17 and 0.03 gives -0.6.
        EXPECT_NEAR(layer.LocalPosition().x - before, -20.0f * c.factor, 1e-3f) << c.path;
    }
}

TEST_F(ParallaxTest, APropFifteenUnitsBehindStaysAndOneFartherComesRoundAhead) {
    BootReturning();
    h->Advance(1.0f);
    Scene().mover->GetComponent<Korvan::TestMovement>()->move = false;
    Korvan::ObjectRepeater& trees = *Scene().fade->treeRepeaters[0];
    ASSERT_GE(trees.objects.size(), 2u);
    const float camX = engine::Camera::main->Object().Position().x;
    engine::SceneObject& stays = *trees.objects[0];
    engine::SceneObject& goes = *trees.objects[1];
    const float parentX = trees.Object().Position().x;
    // Local positions count from the parent, so its x is taken off to place the prop relative to
    // the camera. With the camera at 100 and the parent at 40, a local 45 lands at 85, which is 15
    // behind.
    stays.SetLocalPosition({camX - 15.0f - parentX, 0.0f, 0.0f});
    goes.SetLocalPosition({camX - 16.0f - parentX, 0.0f, 0.0f});
    h->Step();
    EXPECT_NEAR(stays.Position().x, camX - 15.0f, 1e-3f);
    // The prop that comes round lands between minDist and maxDist ahead of the camera, and its
    // height must lie within the repeater's offsets; the 1e-3 only allows for rounding.
    EXPECT_GE(goes.Position().x, camX + trees.minDist - 1e-3f);
    EXPECT_LE(goes.Position().x, camX + trees.maxDist + 1e-3f);
    EXPECT_GE(goes.LocalPosition().y, trees.minYOffset);
    EXPECT_LE(goes.LocalPosition().y, trees.maxYOffset);

    // Over a long drift the props keep coming round: never more than 15 behind the camera.
    Scene().mover->GetComponent<Korvan::TestMovement>()->move = true;
    for (int frame = 0; frame < 3000; ++frame) {
        h->Step();
        // Checked after each of the 3000 frames, not just at the end. The half unit beyond 15
        // leaves room for the distance a prop drifts in a frame before it is moved round.
        for (engine::SceneObject* tree : trees.objects)
            ASSERT_GE(tree->Position().x, engine::Camera::main->Object().Position().x - 15.5f) << frame;
    }
}

} // namespace
} // namespace fighttest
