#pragma once
// Behaviour attached to a SceneObject. The object owns its components; a borrowed Component*
// stays valid until the end of the frame in which the component or its object is destroyed.
//
// Hooks, all protected and empty by default (the Scene drives them; see Scene.h for the order):
//   Awake            once, when the component first exists in an active object of a live scene
//   OnEnable         each time it becomes active and enabled (right after Awake the first time)
//   Start            once, at the start of the first frame in which it is active and enabled
//   Update           every frame while active and enabled (frame step 4)
//   LateUpdate       every frame while active and enabled, after animation and physics (step 8)
//   OnDisable        each time it stops being active and enabled, and before OnDestroy
//   OnApplicationPause(paused), OnApplicationFocus(focused)   window or platform events
//   OnDestroy        once, when it is removed at the end of the frame (only if it was awoken)
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"

namespace engine {

class SceneObject;
class Scene;
class Engine;
class UiComponent;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *owner; }
    Scene& GetScene() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabledSelf; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed; }
    // Start has run.
    bool HasStarted() const { return started; }
    // A token that lives exactly as long as this component (ComponentRef watches it).
    std::weak_ptr<const void> LifeToken() const;
    // This component as a user-interface component, or nullptr: the canvas walk asks it of
    // every component of every object, where a dynamic_cast would dominate the walk.
    UiComponent* AsUi() const { return asUi; }

    // Calls one of this component's own methods after delay seconds of scaled time.
    template <class T>
    void Invoke(void (T::*method)(), float delay) {
        AddInvoke(MethodKey::Of(method), delay, 0.0f, [this, method] { (static_cast<T*>(this)->*method)(); });
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float repeatRate) {
        AddInvoke(MethodKey::Of(method), delay, repeatRate, [this, method] { (static_cast<T*>(this)->*method)(); });
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKey(MethodKey::Of(method));
    }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingKey(MethodKey::Of(method));
    }
    void CancelInvoke();
    bool IsInvoking() const;

    // Routines stop when the component is destroyed or its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults mark the component as having no such hook, and the scene stops calling it:
    // a scene holds hundreds of sprites and particles that never update. An override must not
    // call these base versions.
    virtual void Update() { noUpdate = true; }
    virtual void LateUpdate() { noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class UiComponent;

    void AddInvoke(MethodKey key, float delay, float repeatRate, std::function<void()> call);
    void CancelInvokeKey(const MethodKey& key);
    bool IsInvokingKey(const MethodKey& key) const;
    Scheduler& GetScheduler() const;

    SceneObject* owner = nullptr;
    UiComponent* asUi = nullptr; // set by UiComponent's constructor
    bool enabledSelf = true;
    bool awoken = false;
    bool started = false;
    bool live = false; // OnEnable has run and OnDisable has not since
    bool destroyed = false;
    mutable std::shared_ptr<const char> life; // made on first LifeToken()
    bool noUpdate = false;     // set by the default Update
    bool noLateUpdate = false; // set by the default LateUpdate
};

} // namespace engine
