#pragma once
// A component that puts something on screen. It registers with the RenderSystem while it is
// enabled; each rendered frame its Submit adds batches to the frame's draw list.
//
// Submitting: add world batches with list.AddWorld (vertices in world units, depth = world z
// used for ordering, sortingOrder within the same depth) and, rarely, screen batches with
// list.AddScreen / AddScreenRect (pixels of list.view.screenSize, y up). The list and the
// camera are borrowed for the call only. A subclass that overrides OnEnable or OnDisable calls
// the base version, which does the registering.
#include "engine/core/Component.h"

namespace engine {

class DrawList;
class Camera;
class RenderSystem;

class Drawable : public Component {
public:
    ~Drawable() override;

    // Called once per rendered frame, in scene order, for live drawables.
    virtual void Submit(DrawList& list, const Camera& camera) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* registeredWith = nullptr; // cleared by whichever of the two goes first
};

} // namespace engine
