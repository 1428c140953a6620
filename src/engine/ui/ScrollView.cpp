/*
 * Scrolls a content rect within a viewport, driven by drag events and by a per-frame step that
 * handles fling, spring-back and clamping. Both paths ask BoundsOffset how far a proposed position
 * strays from the bounds, then write through SetContentPosition, which holds locked axes and
 * raises the signal. While a drag lasts, LateUpdate only measures speed; after release that speed
 * moves the content. A bounded list at rest compares its layout inputs with a stored snapshot and
 * skips the rest of the frame's work.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Bounds {
    Vector2 min, max;
};

// A rect's corners in the local space of `space` (an ancestor-or-other rect's parent).
Bounds BoundsIn(const UiNode& rectNode, const Affine2& screenToSpace) {
    const Vector2 lo = rectNode.LocalMin();
    const Vector2 hi = rectNode.LocalMax();
    const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    // Starts inside out, so the first corner sets both ends.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    // All four corners are needed: under rotation, any of them can become an extreme.
    for (const Vector2& c : corners) {
        const Vector2 p = screenToSpace.Apply(rectNode.toScreen.Apply(c));
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Turns an overshoot into the smaller distance shown, which nears viewSize but never reaches it.
// With a view of 100, an overshoot of 100 gives (1 - 1/1.55) * 100, about 35.5. The sign follows
// overStretching.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// One step of a critically damped spring towards target. The speed is read and written through
// velocity, so the caller must keep it between frames for the motion to stay smooth.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step passed the target, for instance started below and landed above; the value
    // then stops on the target with zero speed.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

// Floats are kept as bits so that snapshots compare exactly. A NaN equals itself this way, and 0
// against -0 costs no more than one extra full pass.
void Push(std::vector<std::uint32_t>& out, float v) { out.push_back(std::bit_cast<std::uint32_t>(v)); }
void Push(std::vector<std::uint32_t>& out, Vector2 v) {
    Push(out, v.x);
    Push(out, v.y);
}
void Push(std::vector<std::uint32_t>& out, Vector3 v) {
    Push(out, v.x);
    Push(out, v.y);
    Push(out, v.z);
}
void Push(std::vector<std::uint32_t>& out, const void* p) {
    const auto bits = reinterpret_cast<std::uintptr_t>(p);
    out.push_back(static_cast<std::uint32_t>(bits));
    // Widened to 64 bits first, because shifting a 32-bit value by 32 is undefined.
    out.push_back(static_cast<std::uint32_t>(static_cast<std::uint64_t>(bits) >> 32));
}

// What RectTransform::ComputeNodeOf reads of one object: its transform, its rect (the first one
// not destroyed, as GetComponent finds it) and its canvas with what the root node is made of.
void PushNodeInputs(std::vector<std::uint32_t>& out, const SceneObject& object) {
    // The address is part of the snapshot, so swapping in another object with equal values still
    // counts as a change.
    Push(out, &object);
    Push(out, object.LocalPosition());
    Push(out, object.LocalEulerAngles());
    Push(out, object.LocalScale());
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    for (std::size_t i = 0; i < object.ComponentCount() && !(rect && canvas); ++i) {
        const UiComponent* ui = object.ComponentAt(i)->AsUi();
        if (!ui || ui->IsDestroyed()) continue;
        if ((ui->KindFlags() & UiComponent::KindRect) && !rect) rect = static_cast<const RectTransform*>(ui);
        if ((ui->KindFlags() & UiComponent::KindCanvas) && !canvas) canvas = static_cast<const Canvas*>(ui);
    }
    // Pushed even when null, so that gaining or losing a rect changes the snapshot; the same goes
    // for the canvas below.
    Push(out, rect);
    if (rect) {
        Push(out, rect->anchorMin);
        Push(out, rect->anchorMax);
        Push(out, rect->pivot);
        Push(out, rect->sizeDelta);
    }
    Push(out, canvas);
    if (canvas) {
        out.push_back(canvas->Enabled() ? 1u : 0u);
        out.push_back(static_cast<std::uint32_t>(canvas->scaleMode));
        Push(out, canvas->referenceResolution);
        Push(out, canvas->matchWidthOrHeight);
        Push(out, canvas->constantScaleFactor);
    }
}

} // namespace

void ScrollView::LayoutInputs(std::vector<std::uint32_t>& out) const {
    out.clear();
    out.push_back(static_cast<std::uint32_t>(Screen::Width()));
    out.push_back(static_cast<std::uint32_t>(Screen::Height()));
    out.push_back(static_cast<std::uint32_t>(movementType));
    out.push_back((horizontal ? 1u : 0u) | (vertical ? 2u : 0u));
    Push(out, content);
    const RectTransform* view = Viewport();
    Push(out, view);
    const SceneObject* viewObject = view ? &view->Object() : nullptr;
    bool viewOnContentChain = false;
    for (const SceneObject* o = content ? &content->Object() : nullptr; o; o = o->Parent()) {
        PushNodeInputs(out, *o);
        if (o == viewObject) viewOnContentChain = true;
    }
    out.push_back(0xffffffffu); // the end of the first chain
    // When the viewport lies on the content's own chain, its ancestors are already recorded and a
    // second walk would only repeat them.
    if (!viewOnContentChain)
        for (const SceneObject* o = viewObject; o; o = o->Parent()) PushNodeInputs(out, *o);
}

RectTransform* ScrollView::Viewport() const { return viewport ? viewport : Rect(); }

Vector2 ScrollView::ContentPosition() const { return content ? content->AnchoredPosition() : Vector2{}; }

void ScrollView::SetContentPosition(Vector2 position) {
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Listeners hear nothing when the position stays the same, including a move that was entirely
    // along a locked axis.
    if (position == current) return;
    content->SetAnchoredPosition(position);
    onValueChanged.Invoke(position);
}

// Anchored positions are measured in the parent's space, so the pointer is taken there too: under
// a scale of 2, a pointer move of 20 pixels scrolls by 10 units.
Vector2 ScrollView::PointerInContentParent(Vector2 screen) const {
    const SceneObject* parent = content ? content->Object().Parent() : nullptr;
    if (!parent) return screen;
    return RectTransform::ComputeNodeOf(*parent).toScreen.Inverse().Apply(screen);
}

// The delta tries out a move without making it. A zero result means either that the content is
// within bounds or that there are no bounds to check.
Vector2 ScrollView::BoundsOffset(Vector2 delta) const {
    RectTransform* view = Viewport();
    if (movementType == MovementType::Unrestricted || !content || !view) return {};
    const SceneObject* parent = content->Object().Parent();
    if (!parent) return {};
    const Affine2 toParent = RectTransform::ComputeNodeOf(*parent).toScreen.Inverse();
    const Bounds viewBounds = BoundsIn(view->ComputeNode(), toParent);
    const UiNode contentNode = content->ComputeNode();
    Bounds contentBounds = BoundsIn(contentNode, toParent);
    // Content smaller than the view stays where its pivot puts it.
    for (int axis = 0; axis < 2; ++axis) {
        float& lo = axis == 0 ? contentBounds.min.x : contentBounds.min.y;
        float& hi = axis == 0 ? contentBounds.max.x : contentBounds.max.y;
        const float viewSize = axis == 0 ? viewBounds.max.x - viewBounds.min.x : viewBounds.max.y - viewBounds.min.y;
        // Short content is widened around its pivot to exactly the view's size, which leaves it
        // one resting place. With a view of 100, content of 60 and pivot 0.25, lo drops by 10 and
        // hi rises by 30. With pivot y at 1 only lo moves, so a short list rests against the top.
        const float excess = viewSize - (hi - lo);
        if (excess > 0.0f) {
            const float p = axis == 0 ? content->pivot.x : content->pivot.y;
            lo -= excess * p;
            hi += excess * (1.0f - p);
        }
    }
    Vector2 offset;
    const Vector2 lo = contentBounds.min + delta;
    const Vector2 hi = contentBounds.max + delta;
    // After the widening the box is at least as long as the view, so only one end can leave a gap.
    // A view of 0..100 and content at 10..210 give -10. The small tolerance stops rounding noise
    // from keeping a settled list awake.
    if (horizontal) {
        if (lo.x > viewBounds.min.x + 1e-3f)
            offset.x = viewBounds.min.x - lo.x;
        else if (hi.x < viewBounds.max.x - 1e-3f)
            offset.x = viewBounds.max.x - hi.x;
    }
    if (vertical) {
        if (hi.y < viewBounds.max.y - 1e-3f)
            offset.y = viewBounds.max.y - hi.y;
        else if (lo.y > viewBounds.min.y + 1e-3f)
            offset.y = viewBounds.min.y - lo.y;
    }
    return offset;
}

// Ends a running fling, so the speed measured during the drag does not build on the old one.
void ScrollView::OnInitializePotentialDrag(const PointerEvent&) { velocity = {}; }

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (!IsActiveAndEnabled() || !content) return;
    pointerStart = PointerInContentParent(e.position);
    contentStart = ContentPosition();
    dragging = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging || !content) return;
    const Vector2 pointer = PointerInContentParent(e.position);
    // Computed from the start of the drag, not from the previous event, so rubber-band resistance
    // and rounding do not pile up.
    Vector2 position = contentStart + (pointer - pointerStart);
    const Vector2 current = ContentPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // The nodes are measured where the content is now, so the delta must be relative to the
    // current position, not to contentStart.
    const Vector2 offset = BoundsOffset(position - current);
    position += offset;
    if (movementType == MovementType::Elastic) {
        RectTransform* view = Viewport();
        const Vector2 viewSize = view ? view->Size() : Vector2{};
        // The offset has already pulled the content back to the edge; this gives part of the pull
        // back. For an offset of -40 and a view of 100, RubberDelta is about -18, so the content
        // shows 18 past the edge instead of 40.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging = false; }

void ScrollView::OnDisable() {
    dragging = false;
    velocity = {};
    // Without this, the first drag after enabling again could measure its speed from a position
    // stored before the pause.
    hasPrevious = false;
    resting = false;
}

void ScrollView::LateUpdate() {
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    // The speed measurement below divides by dt.
    if (dt <= 0.0f) return;
    // At rest with the same layout inputs as the last full pass: the offset is still zero and
    // nothing would move (previousPosition already holds the content position). Unrestricted
    // lists have no bounds to lay out, so they need no check.
    const bool bounded = movementType != MovementType::Unrestricted;
    if (bounded) LayoutInputs(inputsNow);
    if (bounded && resting && !dragging && velocity == Vector2{} && hasPrevious && inputsNow == restingInputs) return;
    resting = false;
    const Vector2 offset = BoundsOffset({});
    if (bounded && !dragging && offset == Vector2{} && velocity == Vector2{}) {
        resting = true;
        // Swapping keeps both buffers allocated; inputsNow is refilled from scratch on its next
        // use.
        restingInputs.swap(inputsNow);
    }
    if (!dragging && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? velocity.x : velocity.y;
            const float o = axis == 0 ? offset.x : offset.y;
            // Past the edge the spring drives the axis and fling decay is left out; the axes are
            // judged separately, so one can spring while the other glides.
            if (movementType == MovementType::Elastic && o != 0.0f) {
                p = SmoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at a rate of 0.135, half a
                // second takes 1000 to about 367 in one step or in many.
                v *= std::pow(decelerationRate, dt);
                // Decay alone would never reach zero, and the list counts as resting only at zero
                // speed.
                if (std::fabs(v) < 1.0f) v = 0.0f;
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (!horizontal) velocity.x = 0.0f;
        if (!vertical) velocity.y = 0.0f;
        // The step is corrected before it is applied, so clamped content stops at the edge without
        // a frame beyond it.
        if (movementType == MovementType::Clamped) position += BoundsOffset(position - ContentPosition());
        SetContentPosition(position);
    }
    // Read back instead of reusing the computed position, since SetContentPosition holds locked
    // axes and its listeners may move the content.
    const Vector2 now = ContentPosition();
    if (dragging && inertia && hasPrevious) {
        const Vector2 measured = (now - previousPosition) / dt;
        // Blends towards the measured speed, by a fifth at a dt of 0.02, so one uneven frame
        // before release does not decide the whole fling.
        velocity = Vector2::Lerp(velocity, measured, std::min(dt * 10.0f, 1.0f));
    }
    previousPosition = now;
    hasPrevious = true;
}

} // namespace engine
