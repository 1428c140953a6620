#pragma once
// Base of the controls (button, input field, drop-down): interactable state, hover and press
// tracking from pointer events, and a colour tint of its target graphic for each state.
#include "engine/math/Color.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class Graphic;

class Selectable : public UiComponent {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    enum class Transition { None, ColorTint };
    struct Colors {
        Color normal = Color::White();
        Color highlighted{0.92f, 0.92f, 0.92f, 1.0f};
        Color pressed{0.75f, 0.75f, 0.75f, 1.0f};
        Color disabled{0.7f, 0.7f, 0.7f, 0.5f};
    };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Colors colors;
    // Tinted by state; nullptr: the graphic on this object, if any.
    Graphic* targetGraphic = nullptr;

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPointerInside() const { return pointerInside; }
    bool IsPressed() const { return pressed; }

    unsigned HandledEvents() const override {
        return PointerEnterEvent | PointerExitEvent | PointerDownEvent | PointerUpEvent;
    }
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // Sets the target graphic's tint for the current state (the UiSystem calls it each layout).
    void UpdateVisual();

protected:
    explicit Selectable(unsigned extraKinds = 0) : UiComponent(KindSelectable | extraKinds) {}
    void OnDisable() override;

private:
    bool pointerInside = false;
    bool pressed = false;
};

} // namespace engine
