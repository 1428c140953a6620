/*
 * Checks which object takes a touch and which events reach it, by queuing pointer input, stepping
 * frames and reading a log. Button listeners and recorder components write into the one log of the
 * fixture, so the order of its entries is the order of delivery. The tests cover stacking, masks,
 * locked controls, state tints, canvas groups, event triggers and a button destroyed while it is
 * pressed. For canvas groups the same child is examined in three ways: by direct queries, by the
 * vertices drawn for it and by a real tap.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {
namespace {

// Writes down every pointer event its object gets.
class Recorder : public UiComponent {
public:
    // Borrowed from the fixture and used by the handlers without a check, so it must be set before
    // the first event arrives.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // This mask and the handlers below belong together, one bit for each of the five.
    unsigned HandledEvents() const override {
        return PointerEnterEvent | PointerExitEvent | PointerDownEvent | PointerUpEvent | PointerClickEvent;
    }
    void OnPointerEnter(const PointerEvent&) override { log->push_back(name + ":enter"); }
    void OnPointerExit(const PointerEvent&) override { log->push_back(name + ":exit"); }
    void OnPointerDown(const PointerEvent&) override { log->push_back(name + ":down"); }
    void OnPointerUp(const PointerEvent&) override { log->push_back(name + ":up"); }
    void OnPointerClick(const PointerEvent&) override { log->push_back(name + ":click"); }
};

// What the game sees of this frame's touches, read in Update as the game does.
class TouchReader : public Component {
public:
    // Gets one entry per Update, so back() is the count of the latest frame.
    std::vector<int> counts;

protected:
    void Update() override { counts.push_back(Input::TouchCount()); }
};

class PointerRoutingTest : public UiFixture {
protected:
    // A 200 x 100 button at the canvas centre (screen 540..740 x 310..410).
    Button* AddButton(SceneObject& parent, const std::string& name, Vector2 position = {}, Vector2 size = {200, 100},
                      Color color = Color::FromBytes(255, 170, 60)) {
        Button* button = UiFactory::CreateButton(parent, name, name, size, position, color);
        // The name is captured by value because the listener outlives this call.
        button->onClick.AddListener([this, name] { log.push_back(name + ":onClick"); });
        return button;
    }
    std::vector<std::string> log;
};

TEST_F(PointerRoutingTest, ATapClicksTheButtonAndTheGameStillSeesTheTouch) {
    Button* button = nullptr;
    TouchReader* reader = nullptr;
    Load([&](SceneObject& root) {
        button = AddButton(root, "Play");
        reader = root.AddComponent<TouchReader>();
    });
    Tap({640, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"Play:onClick"}));
    EXPECT_EQ(reader->counts.back(), 1) << "the touch is not consumed";
    Tap({100, 100});
    EXPECT_EQ(log.size(), 1u) << "outside the button";
    EXPECT_EQ(reader->counts.back(), 1);
}

TEST_F(PointerRoutingTest, EventsArriveInOrderWithinOneTapAndAcrossFrames) {
    Load([&](SceneObject& root) {
        Button* button = AddButton(root, "B");
        auto* recorder = button->Object().AddComponent<Recorder>();
        recorder->log = &log;
        recorder->name = "B";
    });
    Tap({640, 360});
    // Within one event the object's components go in the order they were added: the button first.
    EXPECT_EQ(log, (std::vector<std::string>{"B:enter", "B:down", "B:up", "B:onClick", "B:click"}));

    // The pointer still rests on the button after the tap, so the new press brings no second
    // enter.
    log.clear();
    Input::QueuePress({600, 350});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"B:down"}));
    // A small move that stays within the button neither leaves it nor spoils the click.
    Input::QueueMove({620, 355});
    Step();
    Input::QueueRelease({620, 355});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:up", "B:onClick", "B:click"}));

    log.clear();
    Input::QueueMove({100, 100});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"B:exit"}));
}

TEST_F(PointerRoutingTest, ReleasingAwayFromTheButtonDoesNotClick) {
    Load([&](SceneObject& root) { AddButton(root, "B"); });
    Input::QueuePress({640, 360});
    Step();
    Input::QueueMove({900, 360});
    // Move and release fall into the same frame. The release lands at x 900, well outside
    // 540..740, and so the press ends without a click.
    Input::QueueRelease({900, 360});
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerRoutingTest, TheTopMostWidgetTakesTheTouch) {
    Button* back = nullptr;
    Load([&](SceneObject& root) {
        back = AddButton(root, "Back");
        // Shifted by 50, Front covers x 590..790 and Back 540..740: a tap at 640 hits both, one at
        // 560 only Back.
        AddButton(root, "Front", {50, 0});
    });
    Tap({640, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"Front:onClick"}));
    Tap({560, 360});
    EXPECT_EQ(log.back(), "Back:onClick") << "only the back button is there";
    // The order among siblings decides the stacking, and the last one lies on top.
    back->Rect()->SetAsLastSibling();
    Tap({640, 360});
    EXPECT_EQ(log.back(), "Back:onClick") << "moved on top";
    EXPECT_EQ(Ui().Raycast({640, 360}), &back->Object());
    // Two hits, one per button: their labels lie at the same point but are not targets.
    EXPECT_EQ(Ui().RaycastAll({640, 360}).size(), 2u);
}

TEST_F(PointerRoutingTest, LabelsAndDecorationsPassTouchesToTheButtonBelowThem) {
    Load([&](SceneObject& root) {
        AddButton(root, "B");
        Image* sticker = UiFactory::CreateImage(root, "Sticker", {50, 50}, Color::Red());
        // The sticker is created after the button and covers its centre, so as a target it would
        // take the tap itself.
        sticker->raycastTarget = false;
    });
    Tap({640, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"B:onClick"})) << "the button's own label is a child and not a target";
}

TEST_F(PointerRoutingTest, ANonInteractableButtonBlocksButDoesNotClick) {
    Button* top = nullptr;
    Load([&](SceneObject& root) {
        AddButton(root, "Under");
        top = AddButton(root, "Over");
        top->interactable = false;
    });
    Tap({640, 360});
    // Neither button clicks: a locked control still takes the touch and keeps it from the one
    // below.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(top->CurrentState(), Selectable::State::Disabled);
    // The flag is read live, so the button works again on the next tap without being rebuilt.
    top->interactable = true;
    Tap({640, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"Over:onClick"}));
}

TEST_F(PointerRoutingTest, AMaskHidesWhatIsOutsideItFromTouches) {
    Load([&](SceneObject& root) {
        RectTransform* viewport = UiFactory::CreateRect(root, "Viewport", {200, 100});
        viewport->Object().AddComponent<RectMask>();
        // The button spans x 340..940 but the viewport only 540..740, so a tap at 900 lies on the
        // button and outside the mask.
        AddButton(viewport->Object(), "Clipped", {0, 0}, {600, 100});
    });
    Tap({640, 360});
    EXPECT_EQ(log.size(), 1u);
    Tap({900, 360});
    EXPECT_EQ(log.size(), 1u) << "the button reaches there, its mask does not";
}

TEST_F(PointerRoutingTest, AControlCanSendTheEventsItself) {
    Button* button = nullptr;
    Load([&](SceneObject& root) {
        button = AddButton(root, "Spiked");
        // Stays silent in this test: the calls below go straight to the button and not through the
        // event routing, so no "R:" entry may show up in the log.
        auto* recorder = button->Object().AddComponent<Recorder>();
        recorder->log = &log;
        recorder->name = "R";
    });
    // As a control that pre-presses a button at scene start does it.
    button->OnPointerEnter({});
    button->OnSubmit({});
    button->OnPointerDown({});
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    button->OnPointerUp({});
    EXPECT_EQ(log, (std::vector<std::string>{"Spiked:onClick"})) << "submit clicks, down and up do not";
    // The earlier enter still counts after the release, so the button falls back to Highlighted
    // and not to Normal.
    EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted);
    button->interactable = false;
    button->OnSubmit({});
    // A locked button ignores submit too, so the log keeps its single entry.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PointerRoutingTest, ButtonStatesTintTheirGraphic) {
    Button* button = nullptr;
    Load([&](SceneObject& root) { button = AddButton(root, "B"); });
    auto* image = button->Object().GetComponent<Image>();
    Step();
    EXPECT_EQ(image->StateTint(), button->colors.normal);
    Input::QueueMove({640, 360});
    Step();
    EXPECT_EQ(image->StateTint(), button->colors.highlighted);
    Input::QueuePress({640, 360});
    Step();
    EXPECT_EQ(image->StateTint(), button->colors.pressed);
    // The press is still held here: being disabled takes precedence over being pressed.
    button->interactable = false;
    Step();
    EXPECT_EQ(image->StateTint(), button->colors.disabled);
}

// ---- canvas groups ----

struct GroupCase {
    const char* name;
    // The fields run from settings to results: first those of the outer group, then those of the
    // inner one, and last the values expected at the child button.
    float outerAlpha;
    bool outerInteractable, outerBlocks;
    float innerAlpha;
    bool innerInteractable, innerBlocks, innerIgnoresParents;
    float alpha;
    bool interactable, blocks;
};

// Builds on the routing fixture for its AddButton and log, and adds only the table parameter.
class CanvasGroupTest : public PointerRoutingTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTest, ChildrenInheritTheGroupsAboveThem) {
    const GroupCase& c = GetParam();
    Button* button = nullptr;
    Button* under = nullptr;
    Load([&](SceneObject& root) {
        // Created first so that it lies below, and larger than the child so that it catches
        // whatever passes through. Blue keeps it out of the search for orange vertices further
        // down.
        under = AddButton(root, "Under", {0, 0}, {400, 200}, Color::Blue());
        RectTransform* outer = UiFactory::CreateRect(root, "Outer", {400, 200});
        auto* outerGroup = outer->Object().AddComponent<CanvasGroup>();
        outerGroup->alpha = c.outerAlpha;
        outerGroup->interactable = c.outerInteractable;
        outerGroup->blocksRaycasts = c.outerBlocks;
        RectTransform* inner = UiFactory::CreateRect(outer->Object(), "Inner", {400, 200});
        auto* innerGroup = inner->Object().AddComponent<CanvasGroup>();
        innerGroup->alpha = c.innerAlpha;
        innerGroup->interactable = c.innerInteractable;
        innerGroup->blocksRaycasts = c.innerBlocks;
        innerGroup->ignoreParentGroups = c.innerIgnoresParents;
        // The button has no group of its own, so what it reports comes from the two groups above
        // it.
        button = AddButton(inner->Object(), "Child");
    });
    SceneObject& child = button->Object();
    EXPECT_NEAR(CanvasGroup::AlphaOf(child), c.alpha, 1e-6f);
    EXPECT_EQ(CanvasGroup::InteractableAt(child), c.interactable);
    EXPECT_EQ(CanvasGroup::BlocksRaycastsAt(child), c.blocks);
    EXPECT_EQ(button->IsInteractable(), c.interactable);

    // What is drawn carries the alpha: the child is the only orange thing there (labels are white).
    Step();
    DrawList list;
    engine->Render().BuildFrame(list, 1280, 720);
    // Negative means that no matching vertex was found, which is what a fully faded group must
    // leave.
    float drawnAlpha = -1.0f;
    // Takes vertices within 10 pixels around the child whose red is above and blue below one half.
    // That admits the orange button and shuts out white labels and the blue button. The highest
    // alpha found is kept.
    for (const DrawBatch& batch : list.Screen())
        for (const Vertex& v : batch.vertices)
            if (v.position.x > 530 && v.position.x < 750 && v.position.y > 300 && v.position.y < 420 &&
                v.color.a > 0.0f && v.color.r > 0.5f && v.color.b < 0.5f)
                drawnAlpha = std::max(drawnAlpha, v.color.a);
    if (c.alpha > 0.0f) {
        // A locked child is drawn in its disabled tint, whose alpha multiplies with that of the
        // groups.
        const float tint = c.interactable ? 1.0f : button->colors.disabled.a;
        EXPECT_NEAR(drawnAlpha, c.alpha * tint, 0.01f) << c.name;
    } else {
        EXPECT_LT(drawnAlpha, 0.0f) << c.name << ": nothing of a fully faded group is drawn";
    }

    // Touches: through to the button underneath when the groups let them pass.
    Tap({640, 360});
    // Blocking is decided first: if the groups let touches pass, the button underneath clicks even
    // when the child is interactable. A child that blocks but is locked swallows the tap, and
    // nothing is logged.
    const std::string expected = !c.blocks ? "Under:onClick" : (c.interactable ? "Child:onClick" : "");
    EXPECT_EQ(log.empty() ? std::string() : log.back(), expected) << c.name;
}

// Alpha multiplies down the chain, 0.5 * 0.5 = 0.25, while one group that locks or lets touches
// pass is enough for the child. In ignoreParents the inner group cuts off the outer one, so alpha
// is 0.8 and not 0.4, and the outer lock has no effect. In invisibleStillBlocks nothing is drawn,
// yet the child still gets its click.
INSTANTIATE_TEST_SUITE_P(
    Groups, CanvasGroupTest,
    ::testing::Values(GroupCase{"open", 1, true, true, 1, true, true, false, 1, true, true},
                      GroupCase{"alphaMultiplies", 0.5f, true, true, 0.5f, true, true, false, 0.25f, true, true},
                      GroupCase{"outerLocked", 1, false, true, 1, true, true, false, 1, false, true},
                      GroupCase{"innerLocked", 1, true, true, 1, false, true, false, 1, false, true},
                      GroupCase{"outerPassesTouches", 1, true, false, 1, true, true, false, 1, true, false},
                      GroupCase{"innerPassesTouches", 1, true, true, 1, true, false, false, 1, true, false},
                      GroupCase{"ignoreParents", 0.5f, false, false, 0.8f, true, true, true, 0.8f, true, true},
                      GroupCase{"invisibleStillBlocks", 0, true, true, 1, true, true, false, 0, true, true}),
    [](const ::testing::TestParamInfo<GroupCase>& param) { return std::string(param.param.name); });

TEST_F(PointerRoutingTest, ADisabledGroupHasNoEffect) {
    Button* button = nullptr;
    Load([&](SceneObject& root) {
        RectTransform* outer = UiFactory::CreateRect(root, "Outer", {400, 200});
        auto* group = outer->Object().AddComponent<CanvasGroup>();
        group->interactable = false;
        group->alpha = 0.1f;
        // Switched off, the group counts as absent: neither its lock nor its alpha of 0.1 reaches
        // the child.
        group->SetEnabled(false);
        button = AddButton(outer->Object(), "Child");
    });
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(button->Object()), 1.0f);
    Tap({640, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"Child:onClick"}));
}

// ---- event triggers ----

class MenuProbe : public Component {
public:
    int opened = 0;
    void Open() { ++opened; }
};

TEST_F(PointerRoutingTest, EventTriggerListenersRecordTheirTargetAndMethod) {
    MenuProbe* menu = nullptr;
    EventTrigger* trigger = nullptr;
    Load([&](SceneObject& root) {
        menu = root.AddComponent<MenuProbe>();
        Image* entry = UiFactory::CreateImage(root, "Entry", {200, 100}, Color::White());
        trigger = entry->Object().AddComponent<EventTrigger>();
        // The method's name is passed as text because a member pointer does not carry one. It is
        // stored with the target, so that code can later look up what a trigger calls.
        trigger->AddListener(EventTrigger::EventType::PointerClick, menu, &MenuProbe::Open, "Open");
        trigger->AddCallback(EventTrigger::EventType::PointerDown, [this](const PointerEvent&) { log.push_back("down"); });
    });
    // Each event type gets an entry with its own list of listeners. This is an ASSERT because the
    // lines below index into both entries.
    ASSERT_EQ(trigger->triggers.size(), 2u);
    const EventTrigger::Listener& listener = trigger->triggers[0].listeners.at(0);
    EXPECT_EQ(listener.target, menu);
    EXPECT_EQ(listener.targetType, "MenuProbe");
    EXPECT_EQ(listener.methodName, "Open");
    // A plain callback belongs to no component, so its target is null and searches by target have
    // to allow for that.
    EXPECT_EQ(trigger->triggers[1].listeners.at(0).target, nullptr);

    Tap({640, 360});
    EXPECT_EQ(menu->opened, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));

    // Finding the controls that open a screen, inactive ones too, as a scene may at start.
    trigger->Object().SetActive(false);
    int found = 0;
    // The argument true includes inactive objects; without it the trigger just switched off would
    // be missed. The callback's null target makes the dynamic_cast yield null, so only the Open
    // listener is counted.
    for (EventTrigger* t : canvas->Object().GetComponentsInChildren<EventTrigger>(true))
        for (const auto& e : t->triggers)
            for (const auto& l : e.listeners)
                if (dynamic_cast<MenuProbe*>(l.target) && l.methodName == "Open") ++found;
    EXPECT_EQ(found, 1);
    Tap({640, 360});
    EXPECT_EQ(menu->opened, 1) << "an inactive trigger takes no touches";
}

TEST_F(PointerRoutingTest, DestroyingThePressedButtonMidPressIsSafe) {
    Button* button = nullptr;
    Load([&](SceneObject& root) { button = AddButton(root, "Gone"); });
    Input::QueuePress({640, 360});
    Step();
    // Destroyed between press and release, with a frame stepped in between, so the release arrives
    // when the pressed object is already gone. No click may be logged for it.
    engine->GetScene().Destroy(button->Object());
    Step();
    Input::QueueRelease({640, 360});
    Step();
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace engine::testing
