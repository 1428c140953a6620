#pragma once
// A control that shows its chosen option and, when tapped, a list of all options over the rest
// of the canvas. Tapping an option chooses it (onValueChanged) and closes the list; tapping
// anywhere else closes it too. The list is built from widgets under the root canvas while it
// is open, styled by the fields below.
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"

namespace engine {

class SceneObject;
class Text;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr; // shows the chosen option

    // The list's look.
    float itemHeight = 44.0f;
    float fontSize = 24.0f;
    Color listColor = Color::FromBytes(28, 32, 52, 255);
    Color itemColor = Color::FromBytes(255, 255, 255, 12);
    Color itemHighlight = Color::FromBytes(255, 190, 70, 255);
    Color textColor = Color::White();
    float cornerRadius = 10.0f;

    Signal<int> onValueChanged;

    int Value() const { return value; }
    // Clamped to the options; notifies when it changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list != nullptr; }
    // The open list's option buttons (for tests and tools); empty when closed.
    const std::vector<SceneObject*>& ItemObjects() const { return items; }

    unsigned HandledEvents() const override { return Selectable::HandledEvents() | PointerClickEvent | SubmitEvent; }
    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit(const PointerEvent& e) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    int value = 0;
    SceneObject* blocker = nullptr;
    SceneObject* list = nullptr;
    std::vector<SceneObject*> items;
};

} // namespace engine
