#pragma once
// A one-line text box. A tap focuses it and starts the platform's text input (the on-screen
// keyboard on a phone; see UiSystem::TextInputWanted); typed text is appended, Backspace
// removes the last character, Enter submits and leaves the field, a tap elsewhere leaves it.
// The typed text shows in textComponent; placeholder shows while the text is empty.
#include <string>

#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;
class UiMesh;
struct UiNode;

class InputField : public Selectable {
public:
    InputField() : Selectable(KindAfterChildren) {}

    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0; // in characters; 0: none
    Color caretColor{1, 1, 1, 1};
    float caretWidth = 2.0f;   // canvas units
    float caretBlinkRate = 1.7f; // blinks per second, unscaled time

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    Signal<const std::string&> onSubmit;

    const std::string& GetText() const { return text; }
    // Replaces the text (cut to the limit) and notifies onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // From the UiSystem while focused: this frame's backspaces, typed text and Enter, in that
    // order.
    void ProcessTyping(const std::string& typed, int backspaces, bool enter);

    unsigned HandledEvents() const override { return Selectable::HandledEvents() | PointerClickEvent | SubmitEvent; }
    void OnPointerClick(const PointerEvent& e) override;
    void OnSubmit(const PointerEvent& e) override;
    // Draws the caret over the text.
    void PopulateOverlay(UiMesh& mesh, const UiNode& node);

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Refresh();
    std::string Limited(const std::string& value) const;

    std::string text;
    bool focused = false;
    float focusTime = 0.0f;
};

} // namespace engine
