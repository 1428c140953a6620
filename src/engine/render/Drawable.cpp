#include "engine/render/Drawable.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

namespace engine {

Drawable::~Drawable() {
    if (registeredWith) registeredWith->Unregister(this);
}

void Drawable::OnEnable() {
    // A scene built without an engine (core tests) has nothing to draw to.
    if (Engine* engine = GetScene().GetEngine()) engine->Render().Register(this);
}

void Drawable::OnDisable() {
    if (registeredWith) registeredWith->Unregister(this);
}

} // namespace engine
