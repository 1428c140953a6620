/*
 * Keeps a fixed set of props in view by moving them instead of creating new ones. Scatter spreads
 * them around the start, and from then on Update compares each one with the camera and places a
 * passed prop ahead with a fresh random height. Positions are chosen in world x and stored as
 * local x, so both paths subtract the parent's x.
 */
#include "game/scenery/ObjectRepeater.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/scenery/SceneryRandom.h"

namespace Korvan {
namespace {
float ParentX(const engine::SceneObject& object) {
    return object.Parent() ? object.Parent()->Position().x : 0.0f;
}
} // namespace

void ObjectRepeater::Scatter() {
    for (engine::SceneObject* object : objects) {
        if (!object) continue;
        const float x = SceneryRandom::Range(-minDist, maxDist) - ParentX(*object);
        object->SetLocalPosition({x, SceneryRandom::Range(minYOffset, maxYOffset), 0.0f});
    }
}

void ObjectRepeater::Start() { Scatter(); }

void ObjectRepeater::Update() {
    const engine::Camera* camera = engine::Camera::main;
    if (!camera || objects.empty()) return;
    const float camX = camera->Object().Position().x;
    // The props share one parent (this object, in the scene), so its transform is worked out
    // once rather than once per prop.
    const engine::SceneObject* sharedParent = nullptr;
    engine::Matrix4 parentToWorld;
    for (engine::SceneObject* object : objects) {
        if (!object || object->IsDestroyed()) continue;
        const engine::SceneObject* parent = object->Parent();
        // A null parent has to enter here every time: it equals the initial sharedParent, so the
        // comparison alone would leave the matrix without its identity value.
        if (parent != sharedParent || !parent) {
            sharedParent = parent;
            parentToWorld = parent ? parent->LocalToWorld() : engine::Matrix4::Identity();
        }
        if (parentToWorld.MultiplyPoint(object->LocalPosition()).x < camX - BehindDistance) {
            // With the camera at 100, the parent at 20 and a draw of 30, local x is 110, which is
            // world x 130.
            const float x = camX - parentToWorld.Translation().x + SceneryRandom::Range(minDist, maxDist);
            object->SetLocalPosition({x, SceneryRandom::Range(minYOffset, maxYOffset), 0.0f});
        }
    }
}

// The move comes first because Scatter subtracts the parent's current x.
void ObjectRepeater::ResetPosition() {
    engine::Vector3 p = Object().Position();
    Object().SetPosition({0.0f, p.y, p.z});
    Scatter();
}

} // namespace Korvan
