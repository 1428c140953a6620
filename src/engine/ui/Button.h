#pragma once
// A control that runs onClick when tapped or clicked (pointer down and up on it, without a
// drag in between), or when it receives a submit event. Either needs it to be interactable:
// its own flag and every canvas group above.
//
//   Button* play = ...;
//   play->onClick.AddListener([this] { StartGame(); });
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Signal<> onClick;

    unsigned HandledEvents() const override { return Selectable::HandledEvents() | PointerClickEvent | SubmitEvent; }
    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit(const PointerEvent& e) override;
};

} // namespace engine
