#pragma once
// The scene: owns the root objects, drives the component lifecycle and holds the scheduler.
//
// Lifecycle order (tested in tests/engine_core):
//  - Build(builder): everything the builder creates waits; then, in scene order (depth-first,
//    parents before children, components in the order they were added), each component of an
//    active object gets Awake and, when enabled, OnEnable. Awake of every component of the scene
//    runs before any Start.
//  - A component added to a live scene outside a build (or an object instantiated from a
//    template, once its builder has returned) is awoken the same way at once.
//  - Objects that are inactive get Awake when they first become active in the hierarchy.
//  - Each frame: RunStarts (Start for live components not yet started), RunUpdates, and later
//    RunLateUpdates, each in scene order over the components that existed when the pass began.
//  - Destroy marks an object or component: it gets no more Update or LateUpdate, and is removed
//    in RemoveDestroyed at the end of the frame: OnDisable (if live), then OnDestroy (if awoken),
//    then its routines and invocations are dropped and it is deleted.
//  - Deactivating an object runs OnDisable on its live components and stops their routines.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Engine;

// A factory for copies of an object tree, the stand-in for a prefab.
struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine* GetEngine() const { return engine; }
    void SetEngine(Engine* owner) { engine = owner; }
    Scheduler& GetScheduler() { return scheduler; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& source, Vector3 worldPosition, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(SceneObject& object, float delaySeconds);
    void Destroy(Component& component);

    // Root object by name, or a '/' path from a root.
    SceneObject* Find(std::string_view path) const;
    std::size_t RootCount() const { return roots.size(); }
    SceneObject* Root(std::size_t index) const { return roots[index].get(); }

    // Runs the builder with awakening held back, then awakens the whole scene.
    void Build(const std::function<void(Scene&)>& builder);
    bool IsLive() const { return live; }

    // Frame drivers, called by the engine.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void RemoveDestroyed();
    // OnDisable and OnDestroy for everything, then deletes every object.
    void Clear();

    // Components in scene order (cached; rebuilt after structural changes).
    const std::vector<Component*>& ComponentsInOrder();
    // The live ones (active and enabled) among them, in the same order; what the frame passes
    // walk, so a large pool of inactive objects costs nothing per frame.
    const std::vector<Component*>& LiveComponentsInOrder();

    template <class T>
    T* FindComponent() {
        for (Component* c : ComponentsInOrder())
            if (auto* typed = dynamic_cast<T*>(c); typed && !c->IsDestroyed()) return typed;
        return nullptr;
    }

private:
    friend class SceneObject;
    friend class Component;

    void MarkStructureChanged() {
        orderDirty = true;
        liveDirty = true;
    }
    // Brings every component under object in line with its active and enabled state.
    void Refresh(SceneObject& object);
    void RefreshComponent(Component& component, bool objectActive);
    void MarkDestroyed(SceneObject& object);
    void Retire(SceneObject& object);
    void Retire(Component& component);
    void CollectOrder(const SceneObject& object, std::vector<Component*>& out) const;
    // The hook lists: the live components that may still have an Update (late: a LateUpdate),
    // in scene order. Most components (sprites, particles) have neither, and a frame pass over
    // them would only load each one to skip it. The lists are kept up to date as components go
    // live or not and as subtrees move, so a frame never walks the whole tree for them: pooled
    // enemies and ragdoll parts come and go every second.
    void SetLive(Component& component, bool on);
    void AddToHookLists(Component& component);
    void RemoveFromHookLists(Component& component);
    // A subtree moved: its listed components take their new places.
    void ReorderHookLists(SceneObject& moved);
    // Whether a comes before b in scene order (depth-first, parents before children,
    // components in the order they were added).
    bool ComesBefore(const Component& a, const Component& b);
    bool ComesBefore(const SceneObject& a, const SceneObject& b);
    bool AwakeningHeld() const { return !live || holdDepth > 0; }
    // The scene order copied for one pass, into a buffer kept between frames (passes may nest,
    // e.g. a pause sent from inside an Update, so each depth has its own).
    class Snapshot;

    Engine* engine = nullptr;
    Scheduler scheduler;
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<Component*> order;
    std::vector<Component*> liveOrder;
    bool orderDirty = true;
    bool liveDirty = true;
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    std::vector<const SceneObject*> pathA, pathB; // scratch of ComesBefore
    // Components that went live before their Start, in the order they did (Start runs in scene
    // order; a frame that starts nothing walks nothing).
    std::vector<Component*> startsPending;
    bool live = false;
    int holdDepth = 0;
    // What Destroy marked since the last removal (objects with their subtrees).
    std::vector<SceneObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    struct DelayedDestroy {
        SceneObject* object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<std::vector<Component*>>> snapshotBuffers;
    std::size_t snapshotDepth = 0;
};

} // namespace engine
