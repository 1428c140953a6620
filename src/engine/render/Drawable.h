#pragma once
// A component that puts something on screen. It registers with the RenderSystem while it is
// enabled; each rendered frame its Submit adds batches to the frame's draw list.
#include "engine/core/Component.h"

namespace engine {

class DrawList;
class Camera;

class Drawable : public Component {
public:
    // Called once per rendered frame, in scene order, for live drawables.
    virtual void Submit(DrawList& list, const Camera& camera) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
