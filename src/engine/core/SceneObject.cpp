/*
 * Keeps a tree of objects in which each node sits in exactly one owning list: its parent's
 * children, or the scene's roots when it has no parent. Transform setters store parent-relative
 * values and mark the cached matrices dirty; the next matrix read rebuilds them, pulling in
 * ancestors first. Changes to structure or active state are then reported to the scene, after the
 * object's own fields are updated.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"

namespace engine {

SceneObject::SceneObject(Scene& owner, std::string objectName) : scene(&owner), name(std::move(objectName)) {}

// The explicit clears matter: members are destroyed in reverse declaration order, which would take
// the components before the children.
SceneObject::~SceneObject() {
    // Children first, then our components: the reverse of creation.
    children.clear();
    components.clear();
}

SceneObject& SceneObject::CreateChild(std::string childName) { return scene->CreateObject(std::move(childName), this); }

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return; // would make a cycle
    const Matrix4 world = LocalToWorld();
    // These values are read through the old parent, so they must be captured before the parent
    // changes.
    const Vector3 worldPos = Position();
    const Vector3 worldScale = LossyScale();
    const Vector3 worldEuler = EulerAngles();

    auto& fromList = parent ? parent->children : scene->roots;
    auto it = std::find_if(fromList.begin(), fromList.end(), [&](const auto& p) { return p.get() == this; });
    // Take ownership out before erasing; erasing a slot that still held the pointer would delete
    // this object in the middle of the call.
    std::unique_ptr<SceneObject> self = std::move(*it);
    fromList.erase(it);
    parent = newParent;
    (parent ? parent->children : scene->roots).push_back(std::move(self));
    MarkTransformChanged();
    scene->MarkStructureChanged();
    scene->ReorderHookLists(*this);

    if (keepWorld) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        // A parent scale of almost zero cannot be divided out, so the world value is then stored
        // as the local one.
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
        MarkTransformChanged();
        (void)world;
    }
    // New ancestors can change the active state in the hierarchy even though activeSelf is
    // untouched.
    scene->Refresh(*this);
}

int SceneObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position after removal: in A, B, C, D, moving A to 2 gives B, C, A, D.
// Out-of-range values go to the nearest end.
void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene->roots;
    const int current = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current == index || current < 0) return;
    std::unique_ptr<SceneObject> self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
    scene->MarkStructureChanged();
    scene->ReorderHookLists(*this);
}

// An empty path returns this object, and so "A/" finds the same object as "A". Among children with
// equal names the first in sibling order wins; destroyed ones are skipped, inactive ones are not.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    while (!path.empty() && node) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : node->children)
            if (!child->destroyed && child->name == part) {
                next = child.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(node);
}

// True at any depth, but false for the object itself, which is why SetParent tests for that
// separately.
bool SceneObject::IsChildOf(const SceneObject& other) const {
    for (const SceneObject* p = parent; p; p = p->parent)
        if (p == &other) return true;
    return false;
}

Matrix4 SceneObject::LocalToWorld() const {
    if (worldDirty) {
        const Matrix4 local = LocalMatrix();
        worldMatrix = parent ? parent->LocalToWorld() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

Matrix4 SceneObject::WorldToLocal() const {
    // LocalToWorld clears only worldDirty, so inverseDirty still records a stale inverse if the
    // world matrix was read first.
    if (inverseDirty || worldDirty) {
        inverseWorldMatrix = LocalToWorld().InverseAffine();
        inverseDirty = false;
    }
    return inverseWorldMatrix;
}

void SceneObject::MarkTransformChanged() {
    if (worldDirty) {
        inverseDirty = true;
        return;
    }
    worldDirty = true;
    inverseDirty = true;
    for (const auto& child : children) child->MarkTransformChanged();
}

Vector3 SceneObject::Position() const {
    return parent ? parent->LocalToWorld().MultiplyPoint(localPosition) : localPosition;
}

// With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
void SceneObject::SetPosition(Vector3 worldPosition) {
    localPosition = parent ? parent->WorldToLocal().MultiplyPoint(worldPosition) : worldPosition;
    MarkTransformChanged();
}

// Angles are summed without wrapping: 270 under a parent at 120 reads 390.
Vector3 SceneObject::EulerAngles() const {
    Vector3 sum = localEuler;
    for (const SceneObject* p = parent; p; p = p->parent) sum += p->localEuler;
    return sum;
}

void SceneObject::SetEulerAngles(Vector3 worldEuler) {
    const Vector3 parentEuler = parent ? parent->EulerAngles() : Vector3{};
    localEuler = worldEuler - parentEuler;
    MarkTransformChanged();
}

Vector3 SceneObject::LossyScale() const {
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    return Vector3::Scale(parentScale, localScale);
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* p = this; p; p = p->parent)
        if (!p->activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    if (!destroyed) scene->Refresh(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    // The reference is taken before the move, which leaves the unique_ptr empty.
    Component& ref = *component;
    components.push_back(std::move(component));
    scene->MarkStructureChanged();
    if (!destroyed) scene->RefreshComponent(ref, ActiveInHierarchy());
}

} // namespace engine
