#pragma once
// A reference to a component that knows whether it still exists: Get() is null once the
// component has been destroyed (from the Destroy call on, not only once it is freed), so a
// pointer kept across frames never dangles. Copyable; costs a weak pointer.
//
//   engine::ComponentRef<Npc> marked;
//   marked = npc;                        // from a plain pointer
//   if (Npc* target = marked.Get()) target->Hit();
//   if (marked == npc) ...               // the same live component
//
// A pooled object that is only deactivated stays the same component: the reference still
// points at it, as a plain pointer would.
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(T* component) : target(component), base(component) {
        if (component) life = component->LifeToken();
    }

    // The component, or nullptr when it was never set or has been destroyed.
    T* Get() const {
        // Through the base, so holders may compare with a forward-declared T.
        if (!target || life.expired() || base->IsDestroyed()) return nullptr;
        return target;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = ComponentRef(); }

    bool operator==(const ComponentRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target = nullptr;
    const Component* base = nullptr;
    std::weak_ptr<const void> life;
};

} // namespace engine
