/*
 * Checks the camera's perspective mapping between world and screen, and which camera counts as the
 * main one. The fixture's Load builds a scene with a camera at the given position, and the
 * expected numbers assume a 1280x720 screen and a vertical field of view of 60 degrees. Screen
 * points carry the distance in front of the camera in z, which is what lets ScreenToWorldPoint
 * undo the projection.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/math/Mathf.h"

namespace engine::testing {
namespace {

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, WorldPointsSurviveTheRoundTrip) {
    Load({1.5f, -2.0f, -10.0f}, nullptr);
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -2.0f, 0}, {-3, 4, 0}, {7.25f, 1, 2.5f}, {0.5f, -6, -4}};
    for (const Vector3& world : points) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // The camera sits at z = -10 looking towards +z, so a point at z = 2.5 has depth 12.5.
        EXPECT_NEAR(screen.z, world.z + 10.0f, 1e-4f);
        const Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
    }
}

TEST_F(CameraTest, TheCameraLooksAtTheScreenCentreWithYUp) {
    Load({1.5f, -2.0f, -10.0f}, nullptr);
    const Vector3 centre = camera->WorldToScreenPoint({1.5f, -2.0f, 0.0f});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    const Vector3 above = camera->WorldToScreenPoint({1.5f, -1.0f, 0.0f});
    EXPECT_GT(above.y, 360.0f);
    // The top of the view at distance 10 is half the vertical field of view away.
    const float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    // Half the view height is 10 * tan(30°), about 5.77 units, and that point must land on the top
    // edge, y = 720.
    EXPECT_NEAR(camera->WorldToScreenPoint({1.5f, -2.0f + top, 0.0f}).y, 720.0f, 1e-2f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20.0f}).z, 0.0f); // behind the camera
}

TEST_F(CameraTest, MovingTheCameraCloserZoomsIn) {
    Load({0, 0, -10.0f}, nullptr);
    const float farWidth = camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x;
    const Vector2 farView = camera->ViewSizeAt(10.0f);
    // Halving the distance to the z = 0 plane doubles the pixels per unit, from about 62.4 to
    // 124.7, and halves the visible height.
    camera->Object().SetPosition({0, 0, -5.0f});
    const float nearWidth = camera->WorldToScreenPoint({1, 0, 0}).x - camera->WorldToScreenPoint({0, 0, 0}).x;
    const Vector2 nearView = camera->ViewSizeAt(5.0f);
    EXPECT_NEAR(nearWidth, 2.0f * farWidth, 1e-3f);
    EXPECT_NEAR(nearView.y * 2.0f, farView.y, 1e-4f);
    EXPECT_NEAR(farView.x / farView.y, 1280.0f / 720.0f, 1e-4f);
    // A unit in pixels times the view height in units spans the screen.
    EXPECT_NEAR(farWidth * farView.y, 720.0f, 1e-2f);
}

TEST_F(CameraTest, TheLastAwokenCameraIsMainAndTheOneBeforeTakesOver) {
    Camera* second = nullptr;
    Load({0, 0, -10.0f}, [&](Scene& scene) { second = scene.CreateObject("Second").AddComponent<Camera>(); });
    EXPECT_EQ(Camera::main, second);
    engine->GetScene().Destroy(second->Object());
    // Destroy only marks the object; the step removes it, and the main camera is checked after
    // that.
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(Camera::main, camera);
    engine->GetScene().Destroy(camera->Object());
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(Camera::main, nullptr);
}

} // namespace
} // namespace engine::testing
