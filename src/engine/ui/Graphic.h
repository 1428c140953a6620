#pragma once
// Something a canvas draws: an image or a text. Graphics are also what touches hit: a touch
// lands on the top-most graphic under it whose raycastTarget is set (and whose canvas groups
// let touches through), and the events go from there up to the controls above it.
#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class UiMesh;
struct UiNode;

class Graphic : public UiComponent {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The colour a control's state lays over this graphic (a pressed button's tint); set by
    // the control, multiplied with color when drawn.
    Color StateTint() const { return stateTint; }
    void SetStateTint(Color tint) { stateTint = tint; }

    // Adds this graphic's triangles for a frame; node is where its rect is. Called by the
    // UiSystem for active, enabled graphics whose combined alpha is above 0.
    virtual void Populate(UiMesh& mesh, const UiNode& node) = 0;

protected:
    explicit Graphic(unsigned extraKinds = 0) : UiComponent(KindGraphic | extraKinds) {}
    // color * state tint * the canvas groups' alpha.
    Color DrawColor(const UiNode& node) const;

private:
    Color stateTint = Color::White();
};

} // namespace engine
