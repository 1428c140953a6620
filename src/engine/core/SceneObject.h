#pragma once
// A node of the scene: name, parent and children, transform, active flag and components.
// The scene owns root objects, each object owns its children and its components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    Scene& GetScene() const { return *scene; }

    // Hierarchy.
    SceneObject* Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    SceneObject* Child(std::size_t index) const { return children[index].get(); }
    SceneObject& CreateChild(std::string childName);
    // Moves this object under newParent (nullptr: to the scene root), at the end of its children.
    // With keepWorld the world position, rotation and scale stay as they are.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name, or a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& other) const;

    // Transform: local values are relative to the parent; rotation is Euler angles in degrees.
    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 p) {
        localPosition = p;
        MarkTransformChanged();
    }
    Vector3 LocalEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(Vector3 e) {
        localEuler = e;
        MarkTransformChanged();
    }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 s) {
        localScale = s;
        MarkTransformChanged();
    }
    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    // World rotation as Euler degrees; exact for rotation about z alone (the common case here).
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 worldEuler);
    Vector3 LossyScale() const;
    Matrix4 LocalMatrix() const { return Matrix4::TRS(localPosition, localEuler, localScale); }
    // Cached until this object or an ancestor moves (the same arithmetic as building them afresh).
    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint(world); }
    void Translate(Vector3 delta) {
        localPosition += delta;
        MarkTransformChanged();
    }

    // Active flags: an object is active in the hierarchy when it and every ancestor are active.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Components. The object owns them; the returned pointer is borrowed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->IsDestroyed()) found.push_back(typed);
        return found;
    }
    // Depth-first, this object first; includeInactive also searches inactive objects.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    std::size_t ComponentCount() const { return components.size(); }
    Component* ComponentAt(std::size_t index) const { return components[index].get(); }

    bool IsDestroyed() const { return destroyed; }

private:
    friend class Scene;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* c : GetComponents<T>()) found.push_back(c);
        for (const auto& child : children) child->CollectInChildren(found, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    // Drops the cached matrices of this object and everything below it. A dirty object's
    // descendants are always dirty too (a matrix is built from its parent's), so the walk stops
    // at the first one already dirty.
    void MarkTransformChanged();

    Scene* scene;
    std::string name;
    SceneObject* parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Vector3 localPosition{};
    Vector3 localEuler{};
    Vector3 localScale{1, 1, 1};
    mutable Matrix4 worldMatrix;
    mutable Matrix4 inverseWorldMatrix;
    mutable bool worldDirty = true;
    mutable bool inverseDirty = true;
    bool activeSelf = true;
    bool destroyed = false;
};

} // namespace engine
