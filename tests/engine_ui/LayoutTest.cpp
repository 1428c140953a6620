/*
 * Checks how anchors, pivot, size delta and position become screen rectangles, and how the canvas
 * scale follows from the screen size. Two parameterised suites run tables of expected rects and
 * scales; the other tests cover conversion between spaces, transforms around the pivot, and edits
 * that move or keep edges. Screen coordinates start at the bottom left with y pointing up, and the
 * reference resolution is 1280 x 720. The tests step no frames between a change and its check, so
 * a rect has to be up to date as soon as a field or the screen size has changed.
 */
#include <cmath>

#include "UiTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {
namespace {

struct RectSettings {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
};

struct LayoutCase {
    // Also becomes the suffix of the test's name, so it must be unique in its table and made of
    // letters and digits only.
    const char* name;
    RectSettings rect;
    bool nested; // inside a parent stretched over the canvas with a 20-unit inset
    // Both expected rects are in screen pixels: x and y of the lower left corner, then width and
    // height.
    Rect at1280x720;
    Rect at1024x768; // canvas 1280 x 960 at scale 0.8
};

::testing::AssertionResult RectNear(Rect actual, Rect expected) {
    // The tolerance of a hundredth of a pixel absorbs float rounding from scales such as 0.8.
    // Returning an AssertionResult lets a failure print both rects.
    const float e = 0.01f;
    if (std::fabs(actual.x - expected.x) > e || std::fabs(actual.y - expected.y) > e ||
        std::fabs(actual.width - expected.width) > e || std::fabs(actual.height - expected.height) > e)
        return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                             << actual.height << "), want (" << expected.x << ", " << expected.y
                                             << ", " << expected.width << ", " << expected.height << ")";
    return ::testing::AssertionSuccess();
}

class AnchorLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchorLayoutTest, PlacesTheRectAtBothScreenSizes) {
    const LayoutCase& c = GetParam();
    RectTransform* rect = nullptr;
    Load([&](SceneObject& root) {
        SceneObject* parent = &root;
        if (c.nested) {
            RectTransform* frame = UiFactory::CreateRect(root, "Frame");
            // The frame covers 20..1260 by 20..700 on the smaller canvas, so nested cases count
            // from those edges: nestedBottom starts at y 20 + 10 = 30.
            frame->Stretch(20);
            parent = &frame->Object();
        }
        rect = UiFactory::CreateRect(*parent, c.name);
        rect->SetAnchors(c.rect.anchorMin, c.rect.anchorMax);
        rect->pivot = c.rect.pivot;
        rect->sizeDelta = c.rect.sizeDelta;
        rect->SetAnchoredPosition(c.rect.position);
    });
    EXPECT_TRUE(RectNear(rect->ScreenRect(), c.at1280x720)) << c.name << " at 1280x720";
    // The same rect is measured again with its settings untouched; only the canvas around it
    // changes.
    Screen::SetSize(1024, 768);
    EXPECT_TRUE(RectNear(rect->ScreenRect(), c.at1024x768)) << c.name << " at 1024x768";
}

// Worked through for topBar: the width is 1280 - 100 = 1180, the top edge lies at 720 - 20 = 700
// and the bottom at 700 - 80 = 620. On the 1280 x 960 canvas the bottom is at 860, and scaling by
// 0.8 gives y 688, width 944 and height 64.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorLayoutTest,
    ::testing::Values(
        LayoutCase{"centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}}, false,
                   {540, 310, 200, 100}, {432, 344, 160, 80}},
        LayoutCase{"bottomLeft", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, false, {10, 20, 100, 50},
                   {8, 16, 80, 40}},
        LayoutCase{"topRight", {{1, 1}, {1, 1}, {1, 1}, {120, 60}, {-10, -10}}, false, {1150, 650, 120, 60},
                   {920, 712, 96, 48}},
        LayoutCase{"stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}}, false, {20, 20, 1240, 680},
                   {16, 16, 992, 736}},
        LayoutCase{"topBar", {{0, 1}, {1, 1}, {0.5f, 1}, {-100, 80}, {0, -20}}, false, {50, 620, 1180, 80},
                   {40, 688, 944, 64}},
        LayoutCase{"nestedBottom", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {100, 40}, {0, 10}}, true, {590, 30, 100, 40},
                   {472, 24, 80, 32}},
        LayoutCase{"nestedRightColumn", {{1, 0}, {1, 1}, {1, 0.5f}, {200, -20}, {0, 0}}, true, {1060, 30, 200, 660},
                   {848, 24, 160, 720}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

struct ScaleCase {
    int width, height;
    // 0 follows the width, 1 the height, and values between blend the two.
    float match;
    float scale;
};

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScalesFromTheReferenceResolution) {
    const ScaleCase& c = GetParam();
    Load(nullptr);
    canvas->matchWidthOrHeight = c.match;
    Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // The canvas size is the screen divided by the scale: 1024 x 768 at 0.8 gives 1280 x 960
    // units.
    EXPECT_NEAR(canvas->Size().x, c.width / c.scale, 1e-2f);
    EXPECT_NEAR(canvas->Size().y, c.height / c.scale, 1e-2f);
}

// The blend is geometric: 1024 x 768 has ratios 0.8 and 1.0667, and a match of 0.5 gives the root
// of their product, 0.92376, not their average 0.9333.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1280, 720, 0, 1}, ScaleCase{1920, 1080, 0, 1.5f},
                                           ScaleCase{1024, 768, 0, 0.8f}, ScaleCase{1024, 768, 1, 768 / 720.0f},
                                           ScaleCase{1024, 768, 0.5f, 0.923760f}, ScaleCase{640, 360, 0.5f, 0.5f}));

TEST_F(UiFixture, ConvertsBetweenScreenPointsAndRectPositions) {
    RectTransform* rect = nullptr;
    Load([&](SceneObject& root) { rect = UiFactory::CreateRect(root, "Box", {200, 100}, {100, 50}); });
    Screen::SetSize(1920, 1080); // scale 1.5
    // The offset of (100, 50) units from the centre is (150, 75) pixels at scale 1.5.
    EXPECT_EQ(rect->ScreenPosition(), (Vector2{960 + 150, 540 + 75}));
    // Canvas units are free of the scale: 640 + 100 and 360 + 50.
    EXPECT_EQ(rect->CanvasPosition(), (Vector2{740, 410}));
    // 30 pixels right and 15 down of the rect's position are 20 and -10 units.
    const Vector2 local = rect->ScreenToLocal({960 + 150 + 30, 540 + 75 - 15});
    EXPECT_NEAR(local.x, 20.0f, 1e-4f);
    EXPECT_NEAR(local.y, -10.0f, 1e-4f);
    EXPECT_EQ(rect->LocalToScreen({20, -10}), (Vector2{960 + 180, 540 + 60}));
    EXPECT_EQ(canvas->ScreenToCanvas({1920, 1080}), (Vector2{1280, 720}));
    // Half the width is 100 units or 150 pixels, so 149 is just inside and 151 just outside.
    EXPECT_TRUE(rect->ContainsScreenPoint({960 + 150 + 149, 540 + 75}));
    EXPECT_FALSE(rect->ContainsScreenPoint({960 + 150 + 151, 540 + 75}));
}

TEST_F(UiFixture, ScaleAndRotationActAroundThePivot) {
    RectTransform* rect = nullptr;
    Load([&](SceneObject& root) {
        rect = UiFactory::CreateRect(root, "Box", {100, 20});
        // The pivot moves to the middle of the left edge and stays at the screen centre, so the
        // box reaches right from x 640.
        rect->pivot = {0, 0.5f};
    });
    rect->Object().SetLocalScale({2, 2, 1});
    // Doubled, the box covers 640..840 by 340..380. Both offsets here would miss the unscaled box
    // of 100 x 20.
    EXPECT_TRUE(rect->ContainsScreenPoint({640 + 190, 360 + 15}));
    EXPECT_FALSE(rect->ContainsScreenPoint({640 - 5, 360}));
    rect->Object().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(rect->ContainsScreenPoint({640, 360 + 190})) << "turned to point up from its pivot";
    EXPECT_FALSE(rect->ContainsScreenPoint({640 + 190, 360}));
}

TEST_F(UiFixture, SizeFollowsTheParentAndSettingItRespectsTheAnchors) {
    RectTransform* frame = nullptr;
    RectTransform* rect = nullptr;
    Load([&](SceneObject& root) {
        frame = UiFactory::CreateRect(root, "Frame", {400, 300});
        rect = UiFactory::CreateRect(frame->Object(), "Row");
        // The anchors span the parent's width but share one height, so the width is the parent's
        // plus sizeDelta.x, 400 - 20 = 380, while the height is sizeDelta.y itself.
        rect->SetAnchors({0, 1}, {1, 1});
        rect->sizeDelta = {-20, 40};
    });
    EXPECT_EQ(rect->Size(), (Vector2{380, 40}));
    frame->sizeDelta = {500, 300};
    EXPECT_EQ(rect->Size(), (Vector2{480, 40}));
    rect->SetSize({100, 60});
    // The requested width is turned back into a delta against the parent: 100 - 500 = -400.
    EXPECT_EQ(rect->sizeDelta, (Vector2{-400, 60}));
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
    EXPECT_EQ(rect->Size(), (Vector2{100, 10}));
}

TEST_F(UiFixture, ChangingAnchorsCanKeepTheRectWhereItIs) {
    RectTransform* rect = nullptr;
    Load([&](SceneObject& root) {
        RectTransform* frame = UiFactory::CreateRect(root, "Frame", {400, 300}, {50, -20});
        rect = UiFactory::CreateRect(frame->Object(), "Content", {200, 120}, {30, 40});
    });
    const Rect before = rect->ScreenRect();
    rect->SetAnchorsKeepRect({0.5f, 0}, {0.5f, 0});
    EXPECT_TRUE(RectNear(rect->ScreenRect(), before));
    // Stretching across a parent 400 wide while staying 200 wide needs a width delta of -200, so
    // position and size delta have to be rewritten along with the anchors.
    rect->SetAnchorsKeepRect({0, 1}, {1, 1});
    EXPECT_TRUE(RectNear(rect->ScreenRect(), before));
    // Guards against a call that keeps the rect in place simply by leaving the anchors as they
    // were.
    EXPECT_EQ(rect->anchorMax, (Vector2{1, 1}));
}

TEST_F(UiFixture, OffsetsMoveOneEdgeOnly) {
    RectTransform* rect = nullptr;
    Load([&](SceneObject& root) { rect = UiFactory::CreateRect(root, "Box", {200, 100}); });
    const Rect before = rect->ScreenRect();
    // Raising the upper offset moves the top edge alone, so the height grows by 35 and y stays.
    rect->SetOffsetMax(rect->OffsetMax() + Vector2{0, 35});
    const Rect after = rect->ScreenRect();
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.height, before.height + 35);
    // Lowering the x of the lower offset moves the left edge outwards, so x drops by 10 and the
    // width grows by the same 10.
    rect->SetOffsetMin(rect->OffsetMin() - Vector2{10, 0});
    EXPECT_FLOAT_EQ(rect->ScreenRect().x, before.x - 10);
    EXPECT_FLOAT_EQ(rect->ScreenRect().width, before.width + 10);
}

} // namespace
} // namespace engine::testing
