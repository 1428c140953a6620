#pragma once
// The rectangle of a user-interface object inside its parent's rectangle.
//
// Units are canvas units (the canvas maps them to pixels, see Canvas.h); y grows upwards.
//  - anchorMin / anchorMax: where the rect's corners are pinned, as fractions of the parent's
//    rect (both 0.5: pinned to the parent's centre; 0 and 1: stretched over the parent).
//  - sizeDelta: the size beyond the anchors' span; with equal anchors it is the size itself.
//  - pivot: the point of the rect (fractions of its size) that position, rotation and scale
//    act around.
//  - The anchored position is the object's local position (x, y): the pivot's offset from the
//    anchor point (the anchors' span taken at the pivot). With the default anchors and pivot
//    it is the offset of the rect's centre from the parent's centre, so moving an object with
//    SceneObject::SetLocalPosition moves its rect.
//  - The object's local scale (x, y) and rotation about z apply around the pivot.
// SceneObject::Position() (the world position) means nothing for these objects; use
// ScreenPosition / CanvasPosition instead.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Canvas;

class RectTransform : public UiComponent {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() : UiComponent(KindRect) {}

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetAnchor(Vector2 both) { SetAnchors(both, both); }
    // Changes the anchors without moving or resizing the rect on screen.
    void SetAnchorsKeepRect(Vector2 min, Vector2 max);
    // Covers the parent's rect, less an inset on every side.
    void Stretch(float inset = 0.0f);

    // Size in canvas units (follows the parent when anchors are apart).
    Vector2 Size() const;
    // Sets sizeDelta so that the size becomes `size` with the current anchors.
    void SetSize(Vector2 size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The rect in its own space: origin at the pivot.
    engine::Rect LocalRect() const;
    // Lower-left and upper-right corners relative to their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    // Placement on screen, computed now from this object up to its canvas.
    UiNode ComputeNode() const;
    Vector2 ScreenPosition() const;      // the pivot, in screen pixels
    Vector2 CanvasPosition() const;      // the pivot, in canvas units from the canvas's lower-left
    engine::Rect ScreenRect() const;     // bounds in screen pixels
    Vector2 LocalToScreen(Vector2 local) const;
    Vector2 ScreenToLocal(Vector2 screen) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The outermost canvas above (or on) this object; nullptr outside any canvas.
    Canvas* RootCanvas() const;

    // Sibling order decides drawing (later siblings on top) and which widget a touch hits.
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // One step of the layout: the node of `object` (with rect, or nullptr: fills its parent)
    // inside `parent`.
    static UiNode ChildNode(const UiNode& parent, const RectTransform* rect, const SceneObject& object);
    // The node of any object under a canvas, from the canvas down.
    static UiNode ComputeNodeOf(const SceneObject& object);
};

} // namespace engine
