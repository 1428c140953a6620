/*
 * Drives a scroll view with queued pointer input, frame by frame, and checks where its content
 * ends up. Build loads a scene with a list and one clickable row, Drag plays a press, a number of
 * moves and an optional release, and Y reads the vertical offset. Input takes effect on the next
 * Step, so each queued event is followed by one. Screen y grows upwards: dragging up raises the
 * offset, from 0 at the top of the list to 800 at its bottom.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine::testing {
namespace {

// A 300 x 200 viewport at the canvas centre (screen 490..790 x 260..460) over a 300 x 1000 list.
class ScrollViewTest : public UiFixture {
protected:
    // May be called more than once in a test: each call loads a new scene and points scroll and
    // row at the new objects. The click count is not reset.
    void Build(ScrollView::MovementType movement, bool horizontal = false, bool vertical = true) {
        Load([&](SceneObject& root) {
            scroll = UiFactory::CreateScrollView(root, "List", {300, 200}, {300, 1000}, {}, horizontal, vertical);
            scroll->movementType = movement;
            // Centred 60 below the list's top: screen (640, 400).
            row = UiFactory::CreateButton(scroll->content->Object(), "Row", "Row", {280, 40});
            row->Rect()->SetAnchor({0.5f, 1});
            row->Rect()->SetAnchoredPosition({0, -60});
            row->onClick.AddListener([this] { ++clicks; });
        });
        Step();
    }
    // Presses at `from`, moves in `steps` frames by `step` each, and releases where it ends.
    void Drag(Vector2 from, Vector2 step, int steps, bool release = true) {
        Input::QueuePress(from);
        Step();
        Vector2 p = from;
        for (int i = 0; i < steps; ++i) {
            p += step;
            Input::QueueMove(p);
            Step();
        }
        // With release false the pointer stays down, and the test has to queue the release itself.
        if (release) {
            Input::QueueRelease(p);
            Step();
        }
    }
    float Y() const { return scroll->ContentPosition().y; }

    ScrollView* scroll = nullptr;
    Button* row = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, TheContentFollowsADragPastTheThreshold) {
    Build(ScrollView::MovementType::Clamped);
    scroll->inertia = false;
    Drag({640, 400}, {0, 4}, 2, false); // on the row; 8 px: not yet a drag
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    EXPECT_TRUE(row->IsPressed());
    Input::QueueMove({640, 420}); // 20 px from the press: the drag begins here
    Step();
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_FALSE(row->IsPressed()) << "the drag took the press";
    // The offset is measured from where the drag began, not from the press: 520 - 420 = 100,
    // rather than 120. The content thus does not jump when the threshold is crossed.
    Input::QueueMove({640, 520});
    Step();
    EXPECT_FLOAT_EQ(Y(), 100.0f);
    EXPECT_FLOAT_EQ(scroll->ContentPosition().x, 0.0f);
    Input::QueueRelease({640, 520});
    // Ten extra frames give unwanted inertia time to show.
    Step(10);
    EXPECT_FLOAT_EQ(Y(), 100.0f) << "no inertia: it stays";
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(clicks, 0) << "a drag that started on a row does not click it";
}

TEST_F(ScrollViewTest, AFlingKeepsMovingAndSlowsDownUntilItStops) {
    Build(ScrollView::MovementType::Unrestricted);
    Drag({640, 300}, {0, 12}, 8);
    const float atRelease = Y();
    const float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 300.0f) << "12 px a frame is 720 px a second";
    std::vector<float> speeds;
    // The speed must fall in each of these 30 frames, so the fling has to last longer than that.
    for (int i = 0; i < 30; ++i) {
        Step();
        speeds.push_back(scroll->Velocity().y);
    }
    EXPECT_GT(Y(), atRelease + 50.0f);
    for (std::size_t i = 1; i < speeds.size(); ++i) EXPECT_LT(speeds[i], speeds[i - 1]);
    // The velocity has to reach zero, not just become small, or the list would go on creeping and
    // never come to rest.
    Step(600);
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0.0f);
    const float rest = Y();
    Step(10);
    EXPECT_FLOAT_EQ(Y(), rest);
}

TEST_F(ScrollViewTest, AFlingRunsWhileTheGameIsPaused) {
    Build(ScrollView::MovementType::Unrestricted);
    // The time scale is static state, not part of the scene, so it is set back at the end of the
    // test. At scale 0 the fling can only move on unscaled time.
    Time::SetTimeScale(0.0f);
    Drag({640, 300}, {0, 12}, 8);
    const float atRelease = Y();
    Step(10);
    EXPECT_GT(Y(), atRelease + 20.0f);
    Time::SetTimeScale(1.0f);
}

TEST_F(ScrollViewTest, ClampedAndElasticBoundsKeepTheListInTheViewport) {
    Build(ScrollView::MovementType::Clamped);
    Drag({640, 300}, {0, -30}, 5); // pull down past the top
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    scroll->SetContentPosition({0, 5000});
    Step(2);
    EXPECT_NEAR(Y(), 800.0f, 0.01f) << "1000 tall in 200: 800 is the bottom";

    scroll->movementType = ScrollView::MovementType::Elastic;
    scroll->SetContentPosition({0, 0});
    scroll->StopMovement();
    Drag({640, 420}, {0, -30}, 5, false);
    EXPECT_LT(Y(), -5.0f) << "pulled past the edge, with resistance";
    EXPECT_GT(Y(), -120.0f);
    // The drag above ended here: 420 - 5 * 30 = 270. Releasing at the same point adds no further
    // movement.
    Input::QueueRelease({640, 270});
    Step(120);
    EXPECT_NEAR(Y(), 0.0f, 0.5f) << "springs back";
}

// A list at rest skips its bounds check while nothing it depends on changed; each of these
// changes, made behind its back, must still bring the elastic list back inside its bounds.
TEST_F(ScrollViewTest, AListAtRestStillSpringsBackWhenItsLayoutChanges) {
    struct Case {
        const char* what;
        std::function<void(ScrollView&)> change;
        float expectedY;
    };
    // The expected offset is the content height less the viewport height after the change: 1000 -
    // 200 = 800, 500 - 200 = 300 and 1000 - 400 = 600. In each case the list ends up beyond that
    // limit, so it has to spring back.
    const std::vector<Case> cases = {
        {"content moved directly", [](ScrollView& s) { s.content->SetAnchoredPosition({0, 900}); }, 800.0f},
        {"content shrank", [](ScrollView& s) { s.content->sizeDelta = {300, 500}; }, 300.0f},
        {"viewport grew with its parent", [](ScrollView& s) { s.Rect()->sizeDelta = {300, 400}; }, 600.0f},
        {"the list's parent was replaced", [](ScrollView& s) {
             // A taller viewport and content parent: the same local position is past its end.
             RectTransform* inner = UiFactory::CreateRect(s.viewport->Object(), "Inner", {300, 400});
             s.content->Object().SetParent(&inner->Object(), false);
             s.viewport = inner;
         }, 600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(ScrollView::MovementType::Elastic);
        scroll->SetContentPosition({0, 800});
        // The list must settle before the change. If it were still moving, its bounds would be
        // checked anyway and the test would prove nothing about a list at rest.
        Step(5);
        ASSERT_NEAR(Y(), 800.0f, 0.01f) << "at the bottom, inside the bounds: at rest";
        c.change(*scroll);
        Step(180);
        EXPECT_NEAR(Y(), c.expectedY, 0.5f);
    }
}

TEST_F(ScrollViewTest, AHorizontalListIgnoresVerticalMovement) {
    Build(ScrollView::MovementType::Unrestricted, true, false);
    scroll->inertia = false;
    Drag({600, 350}, {-10, 10}, 6);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    // The pointer travels 60 px to the left, but the part used up by the drag threshold does not
    // move the content, so the bound is lower.
    EXPECT_LT(scroll->ContentPosition().x, -30.0f);
}

TEST_F(ScrollViewTest, ATapOnARowStillClicksIt) {
    Build(ScrollView::MovementType::Elastic);
    const Vector2 rowPoint = row->Rect()->ScreenPosition();
    EXPECT_EQ(rowPoint, (Vector2{640, 400}));
    Tap(rowPoint);
    EXPECT_EQ(clicks, 1);
    scroll->SetContentPosition({0, 300});
    Step();
    Tap(rowPoint);
    EXPECT_EQ(clicks, 1) << "the row scrolled out of the viewport: clipped";
}

TEST_F(ScrollViewTest, ThePositionIsTheContentsLocalPosition) {
    Build(ScrollView::MovementType::Unrestricted);
    std::vector<Vector2> seen;
    // The listener runs inside SetContentPosition, as no frame is stepped here. Writing the local
    // position directly changes what ContentPosition returns but does not notify, so one value is
    // seen.
    scroll->onValueChanged.AddListener([&](Vector2 p) { seen.push_back(p); });
    scroll->SetContentPosition({0, 250});
    EXPECT_EQ(scroll->content->Object().LocalPosition().y, 250.0f);
    scroll->content->Object().SetLocalPosition({0, 120, 0});
    EXPECT_EQ(scroll->ContentPosition(), (Vector2{0, 120}));
    EXPECT_EQ(seen, (std::vector<Vector2>{{0, 250}}));
}

} // namespace
} // namespace engine::testing
