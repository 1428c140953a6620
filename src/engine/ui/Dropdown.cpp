/*
 * Keeps the chosen index, mirrors it in the caption, and builds or destroys the option list on
 * demand. A click or submit toggles between Show and Hide. Show places a full-canvas blocker and
 * then the list under the root canvas, and their buttons lead back into SetValue and Hide. The
 * list pointer doubles as the open state, so whatever closes the list has to go through Hide.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {

void Dropdown::SetValueWithoutNotify(int index) {
    value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    // Compared after clamping: with three options and value 2, SetValue(9) ends at 2 again and
    // notifies nobody.
    const int before = value;
    SetValueWithoutNotify(index);
    if (value != before) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    // options is public and may have shrunk since value was set, so the index is checked again.
    captionText->text = value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)] : "";
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit(const PointerEvent& e) { OnPointerClick(e); }

void Dropdown::OnDisable() {
    // The list and blocker hang under the root canvas, not under this object, so disabling the
    // dropdown would leave them on screen.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    RectTransform* rect = Rect();
    Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!canvas) return;
    SceneObject& root = canvas->Object();

    // Under the list, over everything else: a tap anywhere but on an option closes it.
    RectTransform* blockerRect = UiFactory::CreateRect(root, "Dropdown Blocker");
    blockerRect->Stretch();
    Image* shade = blockerRect->Object().AddComponent<Image>();
    // Fully clear, so the shade takes taps without hiding the interface below it.
    shade->color = Color::Clear();
    Button* closer = blockerRect->Object().AddComponent<Button>();
    closer->transition = Transition::None;
    closer->onClick.AddListener([this] { Hide(); });
    blocker = &blockerRect->Object();

    // Below the control, or above it when the canvas ends first; in the root canvas's space.
    const UiNode self = rect->ComputeNode();
    // Corners go from the control's local space to the screen and back into root canvas units, so
    // a scaled or nested control still gets a list of matching width.
    const Affine2 toRoot = canvas->RootNode().toScreen.Inverse();
    const Vector2 lo = self.LocalMin();
    const Vector2 hi = self.LocalMax();
    const Vector2 bottomLeft = toRoot.Apply(self.toScreen.Apply(lo));
    const Vector2 topLeft = toRoot.Apply(self.toScreen.Apply({lo.x, hi.y}));
    const float width = toRoot.Apply(self.toScreen.Apply({hi.x, lo.y})).x - bottomLeft.x;
    const float padding = 6.0f;
    const float height = itemHeight * static_cast<float>(options.size()) + padding * 2.0f;
    const float canvasBottom = -canvas->Size().y * 0.5f;
    // On a 720-unit canvas the bottom is -360. Three 44-unit rows plus padding make 144, so a
    // control whose bottom is at -250 would need -398, and the list opens above.
    const bool above = bottomLeft.y - 4.0f - height < canvasBottom;

    Image* panel = UiFactory::CreatePanel(root, "Dropdown List", {width, height}, listColor, {}, cornerRadius);
    RectTransform* listRect = panel->Rect();
    // The pivot is the list corner next to the control: the list grows up from its bottom left or
    // down from its top left.
    listRect->pivot = above ? Vector2{0, 0} : Vector2{0, 1};
    listRect->SetAnchoredPosition(above ? topLeft + Vector2{0, 4} : bottomLeft - Vector2{0, 4});
    list = &panel->Object();

    items.clear();
    for (std::size_t i = 0; i < options.size(); ++i) {
        const bool chosen = static_cast<int>(i) == value;
        Image* row = UiFactory::CreateImage(*list, "Item " + std::to_string(i), {-padding * 2.0f, itemHeight},
                                            chosen ? itemHighlight.WithAlpha(0.28f) : itemColor);
        row->cornerRadius = std::max(cornerRadius - 4.0f, 0.0f);
        RectTransform* rowRect = row->Rect();
        // Anchored across the list's top edge, a row is as wide as the list plus its size delta;
        // the -12 given above leaves 6 units on either side.
        rowRect->SetAnchors({0, 1}, {1, 1});
        rowRect->pivot = {0.5f, 1};
        // Rows stack downwards from the top: with 44-unit rows, row 2 starts at -6 - 88 = -94.
        rowRect->SetAnchoredPosition({0, -padding - itemHeight * static_cast<float>(i)});
        Button* button = row->Object().AddComponent<Button>();
        button->targetGraphic = row;
        // Tints multiply: over a faint row, an alpha above 1 is what makes the hover show.
        button->colors.normal = Color::White();
        button->colors.highlighted = Color{1.0f, 0.8f, 0.45f, chosen ? 1.0f : 5.0f};
        button->colors.pressed = Color{1.0f, 0.7f, 0.3f, chosen ? 1.4f : 7.0f};
        const int index = static_cast<int>(i);
        button->onClick.AddListener([this, index] {
            SetValue(index);
            Hide();
        });
        Text* label = UiFactory::CreateText(row->Object(), "Label", (chosen ? "\xE2\x9C\x93  " : "    ") + options[i],
                                            fontSize, {-24, itemHeight}, {}, Text::Alignment::MiddleLeft,
                                            chosen ? itemHighlight : textColor);
        label->Rect()->SetAnchors({0, 0}, {1, 1});
        label->Rect()->sizeDelta = {-24, 0};
        label->horizontalOverflow = Text::HorizontalOverflow::Overflow;
        items.push_back(&row->Object());
    }
}

// Does nothing when already closed, which OnDisable relies on. Resetting list is what makes
// IsExpanded() false and lets Show build a new one.
void Dropdown::Hide() {
    if (list) GetScene().Destroy(*list);
    if (blocker) GetScene().Destroy(*blocker);
    list = nullptr;
    blocker = nullptr;
    items.clear();
}

} // namespace engine
