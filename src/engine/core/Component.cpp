/*
 * Links a component to its surroundings through `owner`: scene, engine and scheduler are looked up
 * from it on each call, so it must be set before these methods are used. Invokes and routines are
 * kept by the Scheduler, with the component passed along as their key.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

std::weak_ptr<const void> Component::LifeToken() const {
    // Made on demand, so unwatched components cost no allocation. The component holds the only
    // lasting shared pointer, so the token expires with it.
    if (!life) life = std::make_shared<const char>();
    return life;
}

Scene& Component::GetScene() const { return owner->GetScene(); }

Engine& Component::GetEngine() const { return *owner->GetScene().GetEngine(); }

Scheduler& Component::GetScheduler() const { return owner->GetScene().GetScheduler(); }

void Component::SetEnabled(bool enabled) {
    if (enabledSelf == enabled) return;
    enabledSelf = enabled;
    // The flag still changes on a destroyed component, but the scene is no longer told.
    if (!destroyed) GetScene().RefreshComponent(*this, owner->ActiveInHierarchy());
}

bool Component::IsActiveAndEnabled() const { return enabledSelf && !destroyed && owner->ActiveInHierarchy(); }

void Component::AddInvoke(MethodKey key, float delay, float repeatRate, std::function<void()> call) {
    GetScheduler().AddInvoke(this, key, delay, repeatRate, std::move(call));
}

void Component::CancelInvokeKey(const MethodKey& key) { GetScheduler().CancelInvoke(this, key); }
bool Component::IsInvokingKey(const MethodKey& key) const { return GetScheduler().IsInvoking(this, key); }
void Component::CancelInvoke() { GetScheduler().CancelAllInvokes(this); }
bool Component::IsInvoking() const { return GetScheduler().IsInvoking(this); }

RoutineId Component::StartRoutine(Routine routine) { return GetScheduler().StartRoutine(this, std::move(routine)); }
// Goes by id alone: unlike StopAllRoutines, it does not pass the component.
void Component::StopRoutine(RoutineId id) { GetScheduler().StopRoutine(id); }
void Component::StopAllRoutines() { GetScheduler().StopAllRoutines(this); }
bool Component::IsRoutineRunning(RoutineId id) const { return GetScheduler().IsRunning(id); }

} // namespace engine
