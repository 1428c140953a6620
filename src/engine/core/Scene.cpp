/*
 * Keeps a tree of objects and takes their components through awakening, enabling, starting, frame
 * passes and removal. RefreshComponent brings a component live or takes it off as its state
 * changes, and Retire takes it off for good; both go through SetLive, which keeps the hook lists
 * in step. Hooks can create, destroy or deactivate things while a pass runs, so the frame passes
 * walk copies and check each component's flags again before calling it. Destroy just marks, which
 * keeps the pointers in those copies valid until RemoveDestroyed deletes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

// The depth is a plain counter, so snapshots must end in the reverse order of their creation, as
// scoped locals do.
class Scene::Snapshot {
public:
    explicit Snapshot(Scene& owner) : Snapshot(owner, owner.LiveComponentsInOrder()) {}
    Snapshot(Scene& owner, const std::vector<Component*>& items) : scene(owner) {
        // A first pass uses buffer 0 and a pass nested in it buffer 1; one is added when a depth
        // is reached for the first time. Each vector sits behind its own pointer, so growing the
        // outer list leaves the buffers of running passes where they are.
        if (scene.snapshotDepth == scene.snapshotBuffers.size())
            scene.snapshotBuffers.push_back(std::make_unique<std::vector<Component*>>());
        buffer = scene.snapshotBuffers[scene.snapshotDepth++].get();
        *buffer = items; // reuses the buffer's capacity
    }
    ~Snapshot() { --scene.snapshotDepth; }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    const std::vector<Component*>& Items() const { return *buffer; }

private:
    Scene& scene;
    std::vector<Component*>* buffer;
};

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    ref.parent = parent;
    (parent ? parent->children : roots).push_back(std::move(object));
    // A new object has no components yet, so the component order stands (Attach marks it).
    return ref;
}

SceneObject& Scene::Instantiate(const Template& source, SceneObject* parent) {
    // The hold is a count: a template instantiated below this root by its builder goes from 2 back
    // to 1, so its own Refresh does nothing and its components wait for the Refresh of the outer
    // root.
    ++holdDepth;
    SceneObject& root = CreateObject(source.name, parent);
    if (source.build) source.build(root);
    --holdDepth;
    Refresh(root);
    return root;
}

SceneObject& Scene::Instantiate(const Template& source, Vector3 worldPosition, SceneObject* parent) {
    ++holdDepth;
    SceneObject& root = CreateObject(source.name, parent);
    if (source.build) source.build(root);
    // Placed while awakening is still held, so Awake and OnEnable already see the final position.
    root.SetPosition(worldPosition);
    --holdDepth;
    Refresh(root);
    return root;
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    // Without a slash, substr takes the whole path. "Arena/Door" looks for a root named "Arena"
    // and hands "Door" to it.
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->destroyed || root->name != rootName) continue;
        // The first surviving root with the name decides: if the rest of the path is not below it,
        // a second root of the same name is not tried.
        return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::Build(const std::function<void(Scene&)>& builder) {
    ++holdDepth;
    builder(*this);
    --holdDepth;
    // Must come after the builder and before the loop, as RefreshComponent does nothing until the
    // scene is live.
    live = true;
    // Snapshot: Awake may create more objects, which are awoken as they are attached.
    const std::vector<Component*> snapshot = ComponentsInOrder();
    for (Component* c : snapshot) {
        if (c->destroyed) continue;
        RefreshComponent(*c, c->owner->ActiveInHierarchy());
    }
}

void Scene::Refresh(SceneObject& object) {
    if (AwakeningHeld()) return;
    // Collected up front, because a hook may add components or children and so move the vectors a
    // direct walk would be standing in.
    std::vector<Component*> subtree;
    CollectOrder(object, subtree);
    for (Component* c : subtree) {
        if (c->destroyed) continue;
        RefreshComponent(*c, c->owner->ActiveInHierarchy());
    }
}

// Compares the state a component should have with the one it has and runs the hooks for the
// difference, so a repeated call without a change does nothing. A disabled component on an active
// object still gets Awake, but not OnEnable.
void Scene::RefreshComponent(Component& c, bool objectActive) {
    if (AwakeningHeld() || c.destroyed) return;
    if (objectActive && !c.awoken) {
        // Set before the call, so a refresh set off from inside Awake does not run it a second
        // time.
        c.awoken = true;
        c.Awake();
        // Awake may have deactivated the object or disabled the component.
        objectActive = c.owner->ActiveInHierarchy();
    }
    // If a nested refresh during Awake already made it live, c.live is true by now and OnEnable is
    // not repeated.
    const bool shouldBeLive = objectActive && c.enabledSelf && !c.destroyed && c.awoken;
    if (shouldBeLive && !c.live) {
        SetLive(c, true);
        if (!c.started) startsPending.push_back(&c);
        c.OnEnable();
    } else if (!shouldBeLive && c.live) {
        SetLive(c, false);
        c.OnDisable();
        // Disabling just the component leaves its routines running; they stop when its object is
        // inactive in the hierarchy.
        if (!c.owner->ActiveInHierarchy()) scheduler.StopAllRoutines(&c);
    }
}

void Scene::CollectOrder(const SceneObject& object, std::vector<Component*>& out) const {
    for (const auto& c : object.components) out.push_back(c.get());
    for (const auto& child : object.children) CollectOrder(*child, out);
}

const std::vector<Component*>& Scene::ComponentsInOrder() {
    if (orderDirty) {
        order.clear();
        for (const auto& root : roots) CollectOrder(*root, order);
        orderDirty = false;
    }
    return order;
}

// A component going live or not marks this list alone, so the cached full order is filtered again
// without walking the tree. Hooks can make the returned list stale, hence the copy in Snapshot.
const std::vector<Component*>& Scene::LiveComponentsInOrder() {
    if (liveDirty || orderDirty) {
        const std::vector<Component*>& all = ComponentsInOrder();
        liveOrder.clear();
        for (Component* c : all)
            if (c->live) liveOrder.push_back(c);
        liveDirty = false;
    }
    return liveOrder;
}

void Scene::SetLive(Component& c, bool on) {
    c.live = on;
    liveDirty = true;
    if (on) AddToHookLists(c);
    else RemoveFromHookLists(c);
}

void Scene::AddToHookLists(Component& c) {
    const auto insert = [&](std::vector<Component*>& list) {
        // A scene's build brings its components live in scene order: each goes on the end.
        if (list.empty() || ComesBefore(*list.back(), c)) {
            list.push_back(&c);
            return;
        }
        // Relies on the list being in scene order. With components at places 1, 4 and 6 listed,
        // one at place 5 fails the test against the last and is inserted before 6.
        const auto at = std::upper_bound(list.begin(), list.end(), &c,
                                         [this](const Component* a, const Component* b) { return ComesBefore(*a, *b); });
        list.insert(at, &c);
    };
    if (!c.noUpdate) insert(updaters);
    if (!c.noLateUpdate) insert(lateUpdaters);
}

void Scene::RemoveFromHookLists(Component& c) {
    std::erase(updaters, &c);
    std::erase(lateUpdaters, &c);
}

void Scene::ReorderHookLists(SceneObject& moved) {
    if (updaters.empty() && lateUpdaters.empty()) return;
    std::vector<Component*> subtree;
    CollectOrder(moved, subtree);
    // All out before any goes back: the binary search needs the rest in the new order.
    std::erase_if(subtree, [](const Component* c) { return !c->live; });
    for (Component* c : subtree) RemoveFromHookLists(*c);
    for (Component* c : subtree) AddToHookLists(*c);
}

// Gives false for a component against itself, as the sorts and the binary search need a strict
// order.
bool Scene::ComesBefore(const Component& a, const Component& b) {
    if (&a == &b) return false;
    if (a.owner != b.owner) return ComesBefore(*a.owner, *b.owner);
    for (const auto& c : a.owner->components) {
        if (c.get() == &a) return true;
        if (c.get() == &b) return false;
    }
    return false;
}

bool Scene::ComesBefore(const SceneObject& a, const SceneObject& b) {
    if (&a == &b) return false;
    // The paths are members so their capacity is reused between comparisons; each call overwrites
    // them.
    pathA.clear();
    pathB.clear();
    for (const SceneObject* o = &a; o; o = o->parent) pathA.push_back(o);
    for (const SceneObject* o = &b; o; o = o->parent) pathB.push_back(o);
    // Walk down from the roots to where the two paths part.
    auto ia = pathA.rbegin(), ib = pathB.rbegin();
    const SceneObject* common = nullptr;
    // For Root/Arm/Hand against Root/Leg the paths share Root and part at Arm and Leg, so
    // whichever comes first among Root's children decides.
    while (ia != pathA.rend() && ib != pathB.rend() && *ia == *ib) {
        common = *ia;
        ++ia;
        ++ib;
    }
    if (ia == pathA.rend()) return true;  // a's object holds b's: its components come first
    if (ib == pathB.rend()) return false; // and the other way round
    const auto& siblings = common ? common->children : roots;
    for (const auto& o : siblings) {
        if (o.get() == *ia) return true;
        if (o.get() == *ib) return false;
    }
    return false;
}

void Scene::RunStarts() {
    if (startsPending.empty()) return;
    // In scene order, as a walk of the live components would meet them; the stable sort keeps
    // a component that went live twice next to itself (its second entry finds it started).
    const auto before = [this](const Component* a, const Component* b) { return ComesBefore(*a, *b); };
    if (!std::is_sorted(startsPending.begin(), startsPending.end(), before)) // a build's are already
        std::stable_sort(startsPending.begin(), startsPending.end(), before);
    const Snapshot snapshot(*this, startsPending);
    startsPending.clear(); // what goes live during these Starts waits for the next frame
    for (Component* c : snapshot.Items()) {
        // An entry that is no longer live is dropped here. Its started flag is still false, so
        // RefreshComponent queues it again when it next goes live.
        if (c->live && !c->started && !c->destroyed) {
            c->started = true;
            c->Start();
        }
    }
}

void Scene::RunUpdates() {
    // A component that went live during this frame's Starts is listed already, but started keeps
    // it out until RunStarts has reached it.
    const Snapshot snapshot(*this, updaters);
    for (Component* c : snapshot.Items())
        if (c->live && c->started && !c->destroyed && !c->noUpdate) {
            c->Update();
            // Erasing from the list is possible mid-pass because the loop walks the snapshot.
            if (c->noUpdate) std::erase(updaters, c); // it had none
        }
}

void Scene::RunLateUpdates() {
    const Snapshot snapshot(*this, lateUpdaters);
    for (Component* c : snapshot.Items())
        if (c->live && c->started && !c->destroyed && !c->noLateUpdate) {
            c->LateUpdate();
            if (c->noLateUpdate) std::erase(lateUpdaters, c);
        }
}

void Scene::SendApplicationPause(bool paused) {
    // Takes all live components, since the hook lists leave out those without an Update or
    // LateUpdate.
    const Snapshot snapshot(*this);
    for (Component* c : snapshot.Items())
        if (c->live && !c->destroyed) c->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused) {
    const Snapshot snapshot(*this);
    for (Component* c : snapshot.Items())
        if (c->live && !c->destroyed) c->OnApplicationFocus(focused);
}

void Scene::Destroy(SceneObject& object) {
    // Also covers a child of a destroyed object, which was marked along with its parent and needs
    // no entry of its own.
    if (object.destroyed) return;
    MarkDestroyed(object);
    doomedObjects.push_back(&object);
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The object is not marked yet and goes on updating. Asked for at 10.0 with a delay of 2.5, it
    // goes in the first RemoveDestroyed at 12.5 or later.
    delayedDestroys.push_back({&object, Time::CurrentTimeExact() + delaySeconds});
}

void Scene::Destroy(Component& component) {
    if (component.destroyed) return;
    // The live flag stays set, so that Retire still knows to call OnDisable.
    component.destroyed = true;
    doomedComponents.push_back(&component);
}

void Scene::MarkDestroyed(SceneObject& object) {
    object.destroyed = true;
    for (auto& c : object.components) c->destroyed = true;
    for (auto& child : object.children) MarkDestroyed(*child);
}

void Scene::Retire(Component& c) {
    if (c.live) {
        SetLive(c, false);
        c.OnDisable();
    }
    if (c.awoken) {
        c.awoken = false; // once only, even if a later pass meets it again
        c.OnDestroy();
    }
    // Comes after the hooks, so whatever OnDisable or OnDestroy scheduled for this component is
    // dropped too.
    scheduler.StopAllRoutines(&c);
    scheduler.CancelAllInvokes(&c);
    std::erase(startsPending, &c); // it is about to be deleted
}

void Scene::Retire(SceneObject& object) {
    for (auto& c : object.components) Retire(*c);
    for (auto& child : object.children) Retire(*child);
}

void Scene::RemoveDestroyed() {
    const double now = Time::CurrentTimeExact();
    for (auto& delayed : delayedDestroys)
        if (delayed.due <= now && delayed.object) {
            Destroy(*delayed.object);
            // Erasing here would upset the loop, so the entry is emptied and swept out below.
            delayed.object = nullptr;
        }
    std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return d.object == nullptr; });

    // Loop: OnDestroy hooks may destroy more.
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        // The topmost destroyed objects and the destroyed components of surviving objects, in
        // scene order: what a walk from the roots that stops at destroyed objects would meet.
        std::vector<SceneObject*> deadObjects = std::move(doomedObjects);
        // Both lists are taken over first, so anything the hooks destroy lands in empty lists and
        // gets a round of its own.
        std::vector<Component*> deadComponents = std::move(doomedComponents);
        doomedObjects.clear();
        doomedComponents.clear();
        const auto underDestroyed = [](const SceneObject* o) {
            for (const SceneObject* p = o->parent; p; p = p->parent)
                if (p->destroyed) return true;
            return false;
        };
        // If a child and then its parent were destroyed, both are listed; the child is dropped
        // here because deleting the parent deletes it as well.
        std::erase_if(deadObjects, underDestroyed);
        std::erase_if(deadComponents, [&](const Component* c) { return c->owner->destroyed || underDestroyed(c->owner); });
        std::sort(deadObjects.begin(), deadObjects.end(),
                  [this](const SceneObject* a, const SceneObject* b) { return ComesBefore(*a, *b); });
        std::sort(deadComponents.begin(), deadComponents.end(),
                  [this](const Component* a, const Component* b) { return ComesBefore(*a, *b); });

        // The hooks of the whole round run before anything is deleted, so they can still reach the
        // other objects being removed.
        for (Component* c : deadComponents) Retire(*c);
        for (SceneObject* o : deadObjects) Retire(*o);

        for (Component* c : deadComponents) {
            auto& list = c->owner->components;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        for (SceneObject* o : deadObjects) {
            // Delayed entries for this object or anything below it would be left pointing at freed
            // memory. IsChildOf needs the objects, so this precedes the deletion.
            std::erase_if(delayedDestroys, [o](const DelayedDestroy& d) {
                return d.object && (d.object == o || d.object->IsChildOf(*o));
            });
            auto& list = o->parent ? o->parent->children : roots;
            std::erase_if(list, [o](const auto& p) { return p.get() == o; });
        }
        // The cached orders may still hold the deleted components; the hook lists do not, as
        // Retire took them out.
        if (!deadComponents.empty() || !deadObjects.empty()) MarkStructureChanged();
    }
}

void Scene::Clear() {
    // Everything is marked before the first hook runs, so a Destroy call from a hook on one of
    // these objects returns at once.
    for (auto& root : roots) MarkDestroyed(*root);
    for (auto& root : roots) Retire(*root);
    // Routines are released while the components they belong to still exist; roots.clear() below
    // deletes those.
    scheduler.Clear();
    delayedDestroys.clear();
    startsPending.clear();
    doomedObjects.clear();
    doomedComponents.clear();
    roots.clear();
    order.clear();
    liveOrder.clear();
    updaters.clear();
    lateUpdaters.clear();
    orderDirty = true;
    liveDirty = true;
    // Awakening is held again from here until the next Build.
    live = false;
}

} // namespace engine
