#pragma once
// Base of every user-interface component. It says what the component is to the UiSystem's
// walk over a canvas (a rect, something drawn, a canvas group, a mask...) and which pointer
// events it takes.
//
// Pointer events come from UiSystem::RouteInput (frame step 2). A control may also send them
// itself, as if the pointer had done it:
//   button->OnPointerEnter({}); button->OnSubmit({}); button->OnPointerDown({}); button->OnPointerUp({});
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ComponentRef.h"
#include "engine/math/Vector2.h"

namespace engine {

class RectTransform;

// Positions in screen pixels (y up from the bottom-left), as Input reports them.
struct PointerEvent {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta; // since the previous pointer event of this press
    int pointerId = 0;
};

class UiComponent : public Component {
public:
    // What the canvas walk treats the component as.
    enum Kind : unsigned {
        KindRect = 1u << 0,
        KindGraphic = 1u << 1,
        KindGroup = 1u << 2,
        KindMask = 1u << 3,
        KindSelectable = 1u << 4,
        KindCanvas = 1u << 5,
        KindAfterChildren = 1u << 6, // draws over its children (an input field's caret)
        KindText = 1u << 7,
    };
    // Events a component takes; the UiSystem sends an event to the nearest object, from the
    // one under the pointer up to its canvas, that has a component taking it.
    enum EventMask : unsigned {
        PointerEnterEvent = 1u << 0,
        PointerExitEvent = 1u << 1,
        PointerDownEvent = 1u << 2,
        PointerUpEvent = 1u << 3,
        PointerClickEvent = 1u << 4,
        InitializeDragEvent = 1u << 5,
        BeginDragEvent = 1u << 6,
        DragEvent = 1u << 7,
        EndDragEvent = 1u << 8,
        SubmitEvent = 1u << 9,
    };

    explicit UiComponent(unsigned kindFlags = 0);
    ~UiComponent() override;

    unsigned KindFlags() const { return kind; }
    virtual unsigned HandledEvents() const { return 0; }

    // The object's rect transform (nullptr when it has none).
    RectTransform* Rect() const;

    virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    virtual void OnInitializePotentialDrag(const PointerEvent& /*e*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnEndDrag(const PointerEvent& /*e*/) {}
    virtual void OnSubmit(const PointerEvent& /*e*/) {}

    // Pointers the UiSystem keeps across frames (the pressed button, the focused field) know
    // whether their component still exists.
    using Ref = ComponentRef<UiComponent>;
    Ref MakeRef() { return Ref(this); }

private:
    unsigned kind;
};

} // namespace engine
