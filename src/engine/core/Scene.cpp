/*
 * Keeps a tree of objects and drives their components' hooks from cached flat lists. Changes only
 * raise dirty flags; the lists are rebuilt in a chain when next read: the whole order, then the
 * live ones, then those that may have an update hook. Frame passes walk copies, so a hook may
 * create, disable or destroy while one is under way. Destroying only sets flags, and the copied
 * pointers stay valid until RemoveDestroyed or Clear frees the objects, so neither belongs inside
 * a pass.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

// Takes the buffer at the current depth and gives it back on destruction, so snapshots must end in
// reverse order of creation, as locals do. The buffers sit behind unique_ptr because a nested pass
// may grow the outer vector, which must not move the list an outer pass is reading.
class Scene::Snapshot {
public:
    explicit Snapshot(Scene& owner) : Snapshot(owner, owner.LiveComponentsInOrder()) {}
    Snapshot(Scene& owner, const std::vector<Component*>& items) : scene(owner) {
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
    MarkStructureChanged();
    return ref;
}

SceneObject& Scene::Instantiate(const Template& source, SceneObject* parent) {
    // While the count is above zero no component is awoken. An Instantiate nested in a builder
    // therefore leaves its objects waiting, and the outermost Refresh awakens the whole tree.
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
    // Placed while awakening is still held, so Awake already sees the final position.
    root.SetPosition(worldPosition);
    --holdDepth;
    Refresh(root);
    return root;
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->destroyed || root->name != rootName) continue;
        // For "A/B/C" the root A is asked for "B/C". The first surviving root with the name
        // decides; a miss below it does not move on to another root of that name.
        return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::Build(const std::function<void(Scene&)>& builder) {
    ++holdDepth;
    builder(*this);
    --holdDepth;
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
    std::vector<Component*> subtree;
    CollectOrder(object, subtree);
    for (Component* c : subtree) {
        if (c->destroyed) continue;
        RefreshComponent(*c, c->owner->ActiveInHierarchy());
    }
}

// Moves one component to the state its object and its own switch call for, running only the hooks
// for a real change, so calling it again with nothing changed does nothing. Each flag is set
// before its hook, so a hook that leads back here does not run the same hook twice.
void Scene::RefreshComponent(Component& c, bool objectActive) {
    if (AwakeningHeld() || c.destroyed) return;
    if (objectActive && !c.awoken) {
        c.awoken = true;
        c.Awake();
        // Awake may have deactivated the object or disabled the component.
        objectActive = c.owner->ActiveInHierarchy();
    }
    // Tests destroyed again because Awake may have destroyed the component, which then gets no
    // OnEnable.
    const bool shouldBeLive = objectActive && c.enabledSelf && !c.destroyed && c.awoken;
    if (shouldBeLive && !c.live) {
        c.live = true;
        liveDirty = true;
        if (!c.started) startsPending = true;
        c.OnEnable();
    } else if (!shouldBeLive && c.live) {
        c.live = false;
        liveDirty = true;
        c.OnDisable();
        // Routines stop only when the object itself is inactive; disabling just the component
        // leaves them running.
        if (!c.owner->ActiveInHierarchy()) scheduler.StopAllRoutines(&c);
    }
}

// Inactive and destroyed components are listed too, so callers filter. An object with components a
// and b and a child holding c yields a, b, c.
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

const std::vector<Component*>& Scene::LiveComponentsInOrder() {
    if (liveDirty || orderDirty) {
        const std::vector<Component*>& all = ComponentsInOrder();
        liveOrder.clear();
        for (Component* c : all)
            if (c->live) liveOrder.push_back(c);
        liveDirty = false;
        // Both hook lists are filtered from this one, so they are stale as soon as it is rebuilt.
        updatersDirty = true;
        lateUpdatersDirty = true;
    }
    return liveOrder;
}

const std::vector<Component*>& Scene::HookOrder(bool late) {
    // Has to come before the dirty flag is tested, since this call may raise it.
    const std::vector<Component*>& all = LiveComponentsInOrder();
    std::vector<Component*>& list = late ? lateUpdaters : updaters;
    bool& dirty = late ? lateUpdatersDirty : updatersDirty;
    if (dirty) {
        list.clear();
        // A component's "no such hook" flag never clears, so one left out would be skipped anyway.
        for (Component* c : all)
            if (!(late ? c->noLateUpdate : c->noUpdate)) list.push_back(c);
        dirty = false;
    }
    return list;
}

void Scene::RunStarts() {
    if (!startsPending) return;
    // Lowered before the pass, so a component that goes live inside a Start raises it again and
    // gets its own Start in the next RunStarts.
    startsPending = false;
    const Snapshot snapshot(*this);
    for (Component* c : snapshot.Items()) {
        // Checked again for each one, because an earlier Start in this pass may have disabled or
        // destroyed it.
        if (c->live && !c->started && !c->destroyed) {
            c->started = true;
            c->Start();
        }
    }
}

void Scene::RunUpdates() {
    const Snapshot snapshot(*this, HookOrder(false));
    for (Component* c : snapshot.Items())
        if (c->live && c->started && !c->destroyed && !c->noUpdate) {
            c->Update();
            // The flag was clear before the call, so the call itself set it; the next pass
            // rebuilds the list without this component.
            if (c->noUpdate) updatersDirty = true; // it had none
        }
}

void Scene::RunLateUpdates() {
    const Snapshot snapshot(*this, HookOrder(true));
    for (Component* c : snapshot.Items())
        if (c->live && c->started && !c->destroyed && !c->noLateUpdate) {
            c->LateUpdate();
            if (c->noLateUpdate) lateUpdatersDirty = true;
        }
}

void Scene::SendApplicationPause(bool paused) {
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
    if (object.destroyed) return;
    MarkDestroyed(object);
    pendingRemoval = true;
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The object stays unmarked and keeps updating until then: a delay of 2 requested at time 10
    // is acted on by the first RemoveDestroyed at time 12 or later.
    delayedDestroys.push_back({&object, Time::CurrentTimeExact() + delaySeconds});
}

void Scene::Destroy(Component& component) {
    if (component.destroyed) return;
    component.destroyed = true;
    pendingRemoval = true;
}

void Scene::MarkDestroyed(SceneObject& object) {
    object.destroyed = true;
    for (auto& c : object.components) c->destroyed = true;
    for (auto& child : object.children) MarkDestroyed(*child);
}

// Runs the closing hooks in the order OnDisable, OnDestroy. The scheduler is cleared last, so
// routines or invocations that these hooks start are dropped as well.
void Scene::Retire(Component& c) {
    if (c.live) {
        c.live = false;
        liveDirty = true;
        c.OnDisable();
    }
    if (c.awoken) {
        c.awoken = false; // once only, even if a later pass meets it again
        c.OnDestroy();
    }
    scheduler.StopAllRoutines(&c);
    scheduler.CancelAllInvokes(&c);
}

void Scene::Retire(SceneObject& object) {
    for (auto& c : object.components) Retire(*c);
    for (auto& child : object.children) Retire(*child);
}

void Scene::RemoveDestroyed() {
    const double now = Time::CurrentTimeExact();
    for (auto& delayed : delayedDestroys)
        if (delayed.due <= now && delayed.object) {
            // Only marks and runs no hook, so the list being walked does not change; finished
            // entries are nulled here and erased after the loop.
            Destroy(*delayed.object);
            delayed.object = nullptr;
        }
    std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return d.object == nullptr; });

    // Loop: OnDestroy hooks may destroy more.
    while (pendingRemoval) {
        // Lowered before collecting, so a Destroy called from a hook below raises it again and
        // causes another round.
        pendingRemoval = false;
        // Collect the topmost destroyed objects and the destroyed components of surviving objects.
        std::vector<SceneObject*> deadObjects;
        std::vector<Component*> deadComponents;
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            if (o.destroyed) {
                deadObjects.push_back(&o);
                // Stops at the topmost destroyed object: its subtree is retired and freed along
                // with it, and must not be collected a second time.
                return;
            }
            for (auto& c : o.components)
                if (c->destroyed) deadComponents.push_back(c.get());
            for (auto& child : o.children) walk(*child);
        };
        for (auto& root : roots) walk(*root);

        // All closing hooks run before anything is freed, so a hook can still reach other
        // components that are going in the same round.
        for (Component* c : deadComponents) Retire(*c);
        for (SceneObject* o : deadObjects) Retire(*o);

        for (Component* c : deadComponents) {
            auto& list = c->owner->components;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        for (SceneObject* o : deadObjects) {
            // Drops timed destroys aimed at this object or anything below it while the pointers
            // are still valid; a later round would otherwise follow them into freed memory.
            std::erase_if(delayedDestroys, [o](const DelayedDestroy& d) {
                return d.object && (d.object == o || d.object->IsChildOf(*o));
            });
            auto& list = o->parent ? o->parent->children : roots;
            std::erase_if(list, [o](const auto& p) { return p.get() == o; });
        }
        if (!deadComponents.empty() || !deadObjects.empty()) MarkStructureChanged();
    }
}

void Scene::Clear() {
    // Everything is marked before the first hook runs, so a hook that destroys one of these
    // objects returns early and none of their components can be enabled again.
    for (auto& root : roots) MarkDestroyed(*root);
    for (auto& root : roots) Retire(*root);
    scheduler.Clear();
    delayedDestroys.clear();
    roots.clear();
    order.clear();
    liveOrder.clear();
    orderDirty = true;
    // Also covers the two hook lists, which are not emptied here: the next read rebuilds the live
    // list first and marks them stale.
    liveDirty = true;
    live = false;
    pendingRemoval = false;
}

} // namespace engine
