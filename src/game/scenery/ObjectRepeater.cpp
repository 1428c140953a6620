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
    if (!camera) return;
    const float camX = camera->Object().Position().x;
    for (engine::SceneObject* object : objects) {
        if (!object || object->IsDestroyed()) continue;
        if (object->Position().x < camX - BehindDistance) {
            const float x = camX - ParentX(*object) + SceneryRandom::Range(minDist, maxDist);
            object->SetLocalPosition({x, SceneryRandom::Range(minYOffset, maxYOffset), 0.0f});
        }
    }
}

void ObjectRepeater::ResetPosition() {
    engine::Vector3 p = Object().Position();
    Object().SetPosition({0.0f, p.y, p.z});
    Scatter();
}

} // namespace Korvan
