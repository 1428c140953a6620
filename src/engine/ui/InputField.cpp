/*
 * Keeps one line of typed text and the focus that lets it be edited. A click or submit calls
 * ActivateInputField, which registers the field with the UiSystem; ProcessTyping then edits the
 * text until Enter, a disable or lost interactability ends it through DeactivateInputField. Text
 * changes pass through Limited and Refresh, so the stored and the shown text agree.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

std::string InputField::Limited(const std::string& value) const {
    // Control characters are not text: line breaks and tabs never enter a one-line field.
    std::string clean;
    for (std::size_t i = 0; i < value.size();) {
        const char32_t c = Utf8::Next(value, i);
        if (c >= 0x20 && c != 0x7F) Utf8::Append(clean, c);
    }
    // Counted after the cleaning, so dropped characters use up none of the limit.
    if (characterLimit > 0 && Utf8::Length(clean) > static_cast<std::size_t>(characterLimit))
        return Utf8::Prefix(clean, static_cast<std::size_t>(characterLimit));
    return clean;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Limited(value);
    Refresh();
}

void InputField::SetText(const std::string& value) {
    const std::string before = text;
    SetTextWithoutNotify(value);
    // Compares the stored result: with a limit of 3, setting "abcd" over "abc" notifies nobody.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::Refresh() {
    if (textComponent) textComponent->text = text;
    if (placeholder) placeholder->SetEnabled(text.empty());
}

void InputField::Start() { Refresh(); }

void InputField::ActivateInputField() {
    if (focused || !IsInteractable()) return;
    focused = true;
    focusTime = Time::UnscaledTime();
    GetEngine().Ui().SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the calls below, so that a handler leading back here returns at once and
    // onEndEdit fires once.
    focused = false;
    if (Engine::HasCurrent()) GetEngine().Ui().ClearFocus(this);
    onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
    // Ends the edit first, so a field disabled while typing still reports onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsActiveAndEnabled()) ActivateInputField();
}

void InputField::OnSubmit(const PointerEvent&) {
    if (!IsActiveAndEnabled()) return;
    if (focused) {
        onSubmit.Invoke(text);
        DeactivateInputField();
    } else {
        ActivateInputField();
    }
}

void InputField::ProcessTyping(const std::string& typed, int backspaces, bool enter) {
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Edits a copy so that a frame gives one onValueChanged at most: "abc" with one backspace and
    // "d" typed becomes "abd".
    std::string value = text;
    for (int i = 0; i < backspaces; ++i) Utf8::PopBack(value);
    value += typed;
    if (value != text) {
        SetText(value);
        focusTime = Time::UnscaledTime(); // the caret stays lit while typing
    }
    if (enter) {
        onSubmit.Invoke(text);
        DeactivateInputField();
    }
}

void InputField::PopulateOverlay(UiMesh& mesh, const UiNode& node) {
    if (!focused || !textComponent || !textComponent->IsActiveAndEnabled()) return;
    const float phase = (Time::UnscaledTime() - focusTime) * caretBlinkRate;
    // Lit for the first half of each cycle, at rate 2 for 0.25 s; rate 0 keeps it lit.
    if (caretBlinkRate > 0.0f && phase - std::floor(phase) >= 0.5f) return;
    const RectTransform* textRect = textComponent->Rect();
    if (!textRect) return;
    float height = 0.0f;
    const Vector2 top = textComponent->CaretTop(height);
    const UiNode textNode = textRect->ComputeNode();
    const float w = caretWidth;
    // The corners are in the text's space, not the field's, hence textNode.
    const Vector2 corners[4] = {textNode.toScreen.Apply(top + Vector2{0, -height}),
                                textNode.toScreen.Apply(top + Vector2{w, -height}),
                                textNode.toScreen.Apply(top + Vector2{w, 0}), textNode.toScreen.Apply(top)};
    Color c = caretColor;
    c.a *= node.alpha;
    mesh.SolidQuad(corners, c);
}

} // namespace engine
