/*
 * Drives small scenes through the engine harness and checks the exact order in which component
 * hooks fire. Recorder components append strings such as "a1:Start" to one vector owned by the
 * fixture. A test builds its scene inside Boot, clears the vector, calls Step for one frame and
 * compares what was logged. The randomised test works out its expected list from a walk of the
 * tree just before each step. The transform test at the end logs nothing and checks how position,
 * rotation and scale combine along the parent chain.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "testing/EngineHarness.h"

namespace {

using Events = std::vector<std::string>;

// Writes each hook it receives to the sink as tag, colon, hook name. Tags must hold no colon,
// since the destruction check cuts the name at the first one.
class Recorder : public engine::Component {
public:
    Recorder(Events& sink, std::string tag) : events(sink), name(std::move(tag)) {}
    Events& events;
    std::string name;

protected:
    void Awake() override { events.push_back(name + ":Awake"); }
    void OnEnable() override { events.push_back(name + ":OnEnable"); }
    void Start() override { events.push_back(name + ":Start"); }
    void Update() override { events.push_back(name + ":Update"); }
    void LateUpdate() override { events.push_back(name + ":LateUpdate"); }
    void OnDisable() override { events.push_back(name + ":OnDisable"); }
    void OnDestroy() override { events.push_back(name + ":OnDestroy"); }
    // Each direction has its own word, so the log alone tells a pause from a resume.
    void OnApplicationPause(bool p) override { events.push_back(name + (p ? ":Pause" : ":Resume")); }
    void OnApplicationFocus(bool f) override { events.push_back(name + (f ? ":Focus" : ":Blur")); }
};

// Keeps the entries ending in hook, in their original order. The leading colon in the argument
// matters: ":Update" skips "a:LateUpdate", while "Update" would match it too.
Events Only(const Events& all, const std::string& hook) {
    Events out;
    for (const auto& e : all)
        if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0) out.push_back(e);
    return out;
}

class LifecycleTest : public ::testing::Test {
protected:
    Events events; // outlives the harness: components record their teardown into it
    rrtest::EngineHarness h;
};

TEST_F(LifecycleTest, EveryAwakeRunsBeforeAnyStartInSceneOrder) {
    h.Boot([&](engine::Scene& s) {
        auto& a = s.CreateObject("A");
        a.AddComponent<Recorder>(events, "a1");
        auto& child = a.CreateChild("A/child");
        child.AddComponent<Recorder>(events, "child");
        // Added after the child exists, yet a2 is expected ahead of it: order follows the tree, an
        // object's own components first and then its children, not the time of creation.
        a.AddComponent<Recorder>(events, "a2");
        s.CreateObject("B").AddComponent<Recorder>(events, "b");
    });
    // Awake and OnEnable come as a pair per component, not as two passes over the scene, and Boot
    // delivers them without a Step.
    EXPECT_EQ(events, (Events{"a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable", "child:Awake", "child:OnEnable",
                              "b:Awake", "b:OnEnable"}));
    events.clear();
    h.Step();
    // Each phase covers the whole scene before the next begins, so no Update can meet a component
    // whose Start is still due.
    EXPECT_EQ(events, (Events{"a1:Start", "a2:Start", "child:Start", "b:Start", "a1:Update", "a2:Update",
                              "child:Update", "b:Update", "a1:LateUpdate", "a2:LateUpdate", "child:LateUpdate",
                              "b:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeWhenFirstActivatedAndDisabledComponentsStillAwake) {
    engine::SceneObject* sleeper = nullptr;
    Recorder* disabled = nullptr;
    h.Boot([&](engine::Scene& s) {
        sleeper = &s.CreateObject("Sleeper");
        sleeper->SetActive(false);
        sleeper->CreateChild("Kid").AddComponent<Recorder>(events, "kid");
        disabled = s.CreateObject("D").AddComponent<Recorder>(events, "off");
        // Switched off while the scene is still being built. Its object is active, so Awake runs,
        // but OnEnable is held back.
        disabled->SetEnabled(false);
    });
    EXPECT_EQ(events, (Events{"off:Awake"}));
    h.Step();
    // Neither may update: the kid sits under an inactive parent and the other component is itself
    // disabled.
    EXPECT_TRUE(Only(events, ":Update").empty());

    events.clear();
    sleeper->SetActive(true);
    // Both hooks fire inside SetActive, without waiting for a frame.
    EXPECT_EQ(events, (Events{"kid:Awake", "kid:OnEnable"}));
    events.clear();
    sleeper->SetActive(false);
    EXPECT_EQ(events, (Events{"kid:OnDisable"}));
    // Deactivating the parent leaves the kid's own flag set; only the state combined with its
    // ancestors turns false.
    EXPECT_FALSE(sleeper->Find("Kid")->ActiveInHierarchy());
    EXPECT_TRUE(sleeper->Find("Kid")->ActiveSelf());

    events.clear();
    disabled->SetEnabled(true);
    h.Step();
    // No second Awake, as that ran at boot. The Start missed while disabled runs just ahead of the
    // first Update.
    EXPECT_EQ(events, (Events{"off:OnEnable", "off:Start", "off:Update", "off:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    // Destroys its victim from inside Update and logs whether the mark shows at once. Its object
    // precedes the victim in the scene, so the victim's own Update is still due at that moment.
    class Killer : public engine::Component {
    public:
        engine::SceneObject* victim = nullptr;
        Events* events = nullptr;

    protected:
        void Update() override {
            if (!victim) return;
            GetScene().Destroy(*victim);
            // Reading the victim after Destroy relies on removal being deferred. The pointer is
            // cleared next so that later frames do not use it.
            events->push_back(victim->IsDestroyed() ? "marked" : "not marked");
            victim = nullptr;
        }
    };
    engine::SceneObject* victim = nullptr;
    h.Boot([&](engine::Scene& s) {
        s.CreateObject("K").AddComponent<Killer>();
        victim = &s.CreateObject("V");
        victim->AddComponent<Recorder>(events, "v");
    });
    // A frame without a victim gets v's Start out of the way, so the next frame's log holds
    // nothing but the effects of the destruction.
    h.Step();
    auto* killer = h.Find<Killer>();
    killer->events = &events;
    killer->victim = victim;
    events.clear();
    h.Step();
    // Marked during the killer's Update: no Update or LateUpdate after that, removed at the end.
    EXPECT_EQ(events, (Events{"marked", "v:OnDisable", "v:OnDestroy"}));
    EXPECT_EQ(h.GetScene().Find("V"), nullptr);
}

TEST_F(LifecycleTest, TemplatesMakeIndependentCopiesAwokenAfterTheirBuilderReturns) {
    struct Marker : engine::Component {
        int value = 0;
        // Stays -1 if Awake never ran, and would be 0 if Awake ran before the builder had assigned
        // 7.
        int valueSeenInAwake = -1;
        void Awake() override { valueSeenInAwake = value; }
    };
    const engine::Template enemy{"Enemy", [](engine::SceneObject& root) {
                                     root.AddComponent<Marker>()->value = 7;
                                     root.CreateChild("Head");
                                 }};
    h.Boot([](engine::Scene&) {});
    auto& first = h.GetScene().Instantiate(enemy, engine::Vector3{2, 0, 0});
    auto& second = h.GetScene().Instantiate(enemy);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.GetComponent<Marker>()->valueSeenInAwake, 7);
    EXPECT_NE(first.Find("Head"), nullptr);
    EXPECT_FLOAT_EQ(first.Position().x, 2.0f);
    first.GetComponent<Marker>()->value = 1;
    EXPECT_EQ(second.GetComponent<Marker>()->value, 7);
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveComponentsAndReloadRebuilds) {
    h.Boot([&](engine::Scene& s) { s.CreateObject("A").AddComponent<Recorder>(events, "a"); });
    events.clear();
    // Both calls reach the component directly; no Step is needed before the log is read.
    h.GetEngine().SetPaused(true);
    h.GetEngine().SetFocused(false);
    EXPECT_EQ(events, (Events{"a:Pause", "a:Blur"}));

    events.clear();
    h.GetEngine().RequestReload();
    h.Step();
    EXPECT_EQ(h.GetEngine().LoadCount(), 2);
    // The old component is taken down completely before the new one awakes. Just the tail is
    // compared, because the same step may log ordinary frame hooks ahead of the reload.
    const Events expectedTail{"a:OnDisable", "a:OnDestroy", "a:Awake", "a:OnEnable"};
    // Guards the iterator arithmetic below: end() - 4 is undefined on a shorter vector.
    ASSERT_GE(events.size(), expectedTail.size());
    EXPECT_EQ(Events(events.end() - 4, events.end()), expectedTail);
}

TEST_F(LifecycleTest, UpdatesFollowSceneOrderThroughPoolsMovesAndRemovals) {
    // A component without hooks, to check that such ones drop out and stay out.
    class Silent : public engine::Component {};
    std::vector<engine::SceneObject*> objects;
    // Numbers the recorders across the whole run, giving each a unique tag; place is keyed by tag
    // and would merge duplicates.
    int made = 0;
    const auto populate = [&](engine::SceneObject& o, std::mt19937& rng) {
        const int count = static_cast<int>(rng() % 3);
        for (int i = 0; i < count; ++i) o.AddComponent<Recorder>(events, "c" + std::to_string(made++));
        if (rng() % 2) o.AddComponent<Silent>();
    };
    // A fixed seed, so the frame number in a failure can be reached again.
    std::mt19937 rng(20270104);
    h.Boot([&](engine::Scene& s) {
        for (int i = 0; i < 12; ++i) {
            // The empty check comes first, since rng() % 0 is undefined.
            engine::SceneObject* parent = objects.empty() || rng() % 3 == 0 ? nullptr : objects[rng() % objects.size()];
            objects.push_back(&s.CreateObject("o", parent));
            populate(*objects.back(), rng);
        }
    });
    engine::Scene& scene = h.GetScene();
    // Needs a non-empty list; the refill at the top of each change provides for that.
    const auto pick = [&] { return objects[rng() % objects.size()]; };
    for (int frame = 0; frame < 300; ++frame) {
        for (int change = 0; change < 3; ++change) {
            if (objects.empty()) {
                objects.push_back(&scene.CreateObject("o"));
                populate(*objects.back(), rng);
            }
            engine::SceneObject* o = pick();
            switch (rng() % 7) {
            case 0: {
                engine::SceneObject* parent = rng() % 4 == 0 ? nullptr : pick();
                objects.push_back(&scene.CreateObject("o", parent));
                populate(*objects.back(), rng);
                break;
            }
            case 1: o->SetActive(!o->ActiveSelf()); break;
            case 2: {
                // The pick may be o itself or something beneath it, so impossible parents are
                // tried too.
                engine::SceneObject* parent = rng() % 4 == 0 ? nullptr : pick();
                o->SetParent(parent, rng() % 2 == 0);
                break;
            }
            // Indices run from 0 to 5 and may lie past the last sibling.
            case 3: o->SetSiblingIndex(static_cast<int>(rng() % 6)); break;
            case 4:
                if (rng() % 2) {
                    scene.Destroy(*o);
                    // Destroy takes the subtree along, so descendants must leave the list as well,
                    // or a later pick would return a removed object. They can still be asked about
                    // their parents here because removal waits for the step.
                    std::erase_if(objects, [o](engine::SceneObject* x) { return x == o || x->IsChildOf(*o); });
                }
                break;
            // Cases 5 and 6 both land here. Objects without a recorder are left alone.
            default:
                if (auto recorders = o->GetComponents<Recorder>(); !recorders.empty())
                    recorders.front()->SetEnabled(!recorders.front()->Enabled());
                break;
            }
        }
        // What a full walk of the tree says should start and update, in order; and where each
        // component stands in it (the destroyed are taken down in that order too).
        Events expected, expectedStarts;
        std::map<std::string, int> place;
        for (engine::Component* c : scene.ComponentsInOrder()) {
            auto* r = dynamic_cast<Recorder*>(c);
            if (!r) continue;
            // The right side is evaluated before the entry is inserted, so places count up from 0.
            place[r->name] = static_cast<int>(place.size());
            // Comes after the place is noted: a destroyed component runs nothing more but is
            // looked up when its OnDestroy is checked.
            if (!r->IsActiveAndEnabled() || r->IsDestroyed()) continue;
            expected.push_back(r->name + ":Update");
            if (!r->HasStarted()) expectedStarts.push_back(r->name + ":Start");
        }
        events.clear();
        h.Step();
        ASSERT_EQ(Only(events, ":Start"), expectedStarts) << "frame " << frame;
        ASSERT_EQ(Only(events, ":Update"), expected) << "frame " << frame;
        // Below the first place, 0. The strict comparison also catches a component destroyed
        // twice.
        int last = -1;
        for (const std::string& e : Only(events, ":OnDestroy")) {
            const int at = place.at(e.substr(0, e.find(':')));
            ASSERT_LT(last, at) << e << " out of order, frame " << frame;
            last = at;
        }
        Events late = Only(events, ":LateUpdate");
        // "LateUpdate" is 10 characters long, so "c3:LateUpdate" becomes "c3:Update" and can be
        // compared with the same list.
        for (auto& e : late) e.replace(e.size() - 10, 10, "Update");
        ASSERT_EQ(late, expected) << "frame " << frame;
    }
}

TEST(TransformTest, WorldAndLocalFollowTheParentChain) {
    rrtest::EngineHarness h;
    h.Boot([](engine::Scene& s) {
        auto& parent = s.CreateObject("P");
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 0, 90});
        parent.SetLocalScale({2, 2, 1});
        parent.CreateChild("C").SetLocalPosition({1, 0, 0});
    });
    auto* child = h.GetScene().Find("P/C");
    ASSERT_NE(child, nullptr);
    // Local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
    // moved by the parent's position to (10, 2, 0).
    EXPECT_NEAR(child->Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(child->Position().y, 2.0f, 1e-4f);

    child->SetPosition({10, 4, 0});
    // The same chain backwards: (10, 4, 0) less the parent's position is (0, 4, 0), turned back it
    // is (4, 0, 0), and halved it is (2, 0, 0).
    EXPECT_NEAR(child->LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(child->LocalPosition().y, 0.0f, 1e-4f);

    // Reparenting keeps the world placement.
    child->SetParent(nullptr);
    EXPECT_NEAR(child->Position().y, 4.0f, 1e-4f);
    // The scale and turn that came from the parent are now the child's own.
    EXPECT_NEAR(child->LossyScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(child->EulerAngles().z, 90.0f, 1e-4f);
}

} // namespace
