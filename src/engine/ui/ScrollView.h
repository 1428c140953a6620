#pragma once
// Moves its content under the pointer: drag to scroll, let go to fling (the speed decays by
// decelerationRate each second), horizontally, vertically or both. The content position is the
// content rect's anchored position (its local position), readable and settable at any time.
//
// Bounds: Unrestricted lets the content go anywhere (a carousel that wraps itself), Clamped
// keeps the content covering the viewport, Elastic lets it be pulled past the edge and springs
// back. The viewport (nullptr: this object's rect) is what the content must cover; add a
// RectMask to clip to it. Touches reach the scroll view through any graphic under it, so give
// it an image (a clear one will do). Runs on unscaled time: menus scroll while the game is
// paused.
#include <cstdint>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class RectTransform;

class ScrollView : public UiComponent {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // the fraction of the speed left after one second
    Signal<Vector2> onValueChanged;  // content position, after it moved

    Vector2 ContentPosition() const;
    void SetContentPosition(Vector2 position);
    // Canvas units per second.
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 v) { velocity = v; }
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    unsigned HandledEvents() const override { return InitializeDragEvent | BeginDragEvent | DragEvent | EndDragEvent; }
    void OnInitializePotentialDrag(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    // How far the content would have to move to sit inside the viewport again.
    Vector2 BoundsOffset(Vector2 delta) const;
    Vector2 PointerInContentParent(Vector2 screen) const;
    RectTransform* Viewport() const;
    // Every input of BoundsOffset, as bit patterns: the chains from the content and the viewport
    // up to the root (transforms, rects, canvases) and the screen size. A resting list whose
    // inputs are unchanged has nothing to do, and skips three layout walks a frame.
    void LayoutInputs(std::vector<std::uint32_t>& out) const;

    Vector2 velocity;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 previousPosition;
    bool dragging = false;
    bool hasPrevious = false;
    // Set when the last full pass found the list at rest (no drag, no speed, inside its bounds)
    // with restingInputs as its layout inputs.
    bool resting = false;
    std::vector<std::uint32_t> restingInputs;
    std::vector<std::uint32_t> inputsNow;
};

} // namespace engine
