/*
 * Places interface rects. ComputeNodeOf walks from the outermost enabled canvas, or the screen,
 * down to an object, and ChildNode applies each step's anchors, size, rotation and scale. Size,
 * screen conversions and hit tests ask for that node anew each time, so they see current values
 * but cost a walk up the parents. The stored state is the anchors, pivot and sizeDelta plus the
 * object's local position; setters rewrite these and leave rotation and scale alone.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Canvas* CanvasOn(const SceneObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->Enabled() ? canvas : nullptr;
}

UiNode ScreenRoot() {
    UiNode node;
    node.size = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    node.toScreen = Affine2::Translate(node.size * 0.5f);
    return node;
}

} // namespace

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 p = Object().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector3 p = Object().LocalPosition();
    Object().SetLocalPosition({position.x, position.y, p.z});
}

UiNode RectTransform::ChildNode(const UiNode& parent, const RectTransform* rect, const SceneObject& object) {
    UiNode node = parent;
    const Vector3 lp = object.LocalPosition();
    const Vector3 ls = object.LocalScale();
    const float rotation = object.LocalEulerAngles().z;
    if (!rect) {
        // Without a rect the object only moves, turns and scales; its children still lay out
        // against the parent's size and pivot.
        node.toScreen = parent.toScreen * Affine2::Trs({lp.x, lp.y}, rotation, {ls.x, ls.y});
        return node;
    }
    const Vector2 parentMin = parent.LocalMin();
    const Vector2 span = Vector2::Scale(rect->anchorMax - rect->anchorMin, parent.size);
    const Vector2 anchorLow = parentMin + Vector2::Scale(rect->anchorMin, parent.size);
    // Local position is measured from this point. In a parent 200 wide, anchors 0.25 and 0.75 span
    // 100; sizeDelta 20 makes the rect 120 wide, and pivot 0.5 puts the point 100 from the
    // parent's left edge.
    const Vector2 reference = anchorLow + Vector2::Scale(span, rect->pivot);
    node.size = span + rect->sizeDelta;
    node.pivot = rect->pivot;
    node.toScreen = parent.toScreen * Affine2::Trs(reference + Vector2{lp.x, lp.y}, rotation, {ls.x, ls.y});
    return node;
}

UiNode RectTransform::ComputeNodeOf(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    // The outermost canvas starts the walk; without one, the screen does.
    std::size_t start = chain.size();
    const Canvas* canvas = nullptr;
    // The root is last in the chain, so the backward search meets the outermost canvas first;
    // nested canvases are then placed like ordinary rects.
    for (std::size_t i = chain.size(); i-- > 0;)
        if (const Canvas* c = CanvasOn(*chain[i])) {
            start = i;
            canvas = c;
            break;
        }
    UiNode node;
    if (canvas) {
        node = canvas->RootNode();
    } else {
        node = ScreenRoot();
        start = chain.size();
    }
    for (std::size_t i = start; i-- > 0;) node = ChildNode(node, chain[i]->GetComponent<RectTransform>(), *chain[i]);
    return node;
}

UiNode RectTransform::ComputeNode() const { return ComputeNodeOf(Object()); }

Vector2 RectTransform::Size() const { return ComputeNode().size; }

void RectTransform::SetSize(Vector2 size) {
    const SceneObject* parent = Object().Parent();
    const Vector2 parentSize = parent ? ComputeNodeOf(*parent).size : ScreenRoot().size;
    // Solves size = span + sizeDelta: a full stretch in a parent 200 wide needs -50 to be 150
    // wide. The pivot stays put, so the rect grows around it.
    sizeDelta = size - Vector2::Scale(anchorMax - anchorMin, parentSize);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 s = Size();
    (axis == Axis::Horizontal ? s.x : s.y) = size;
    SetSize(s);
}

engine::Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Distance from the lower anchor corner to the rect's lower corner; the span cancels out, so the
// parent's size is not needed.
Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(sizeDelta, pivot); }

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta, Vector2{1.0f, 1.0f} - pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 delta = offset - OffsetMin();
    sizeDelta -= delta;
    // Keeps the opposite corner still: with pivot 0.5, raising the lower edge by 10 takes 10 off
    // the size and moves the pivot by 5.
    SetAnchoredPosition(AnchoredPosition() + Vector2::Scale(delta, Vector2{1.0f, 1.0f} - pivot));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 delta = offset - OffsetMax();
    sizeDelta += delta;
    SetAnchoredPosition(AnchoredPosition() + Vector2::Scale(delta, pivot));
}

void RectTransform::SetAnchorsKeepRect(Vector2 min, Vector2 max) {
    const SceneObject* parent = Object().Parent();
    const Vector2 parentSize = parent ? ComputeNodeOf(*parent).size : ScreenRoot().size;
    const Vector2 size = Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
    auto reference = [&](Vector2 lo, Vector2 hi) {
        return Vector2::Scale(lo, parentSize) + Vector2::Scale(Vector2::Scale(hi - lo, parentSize), pivot);
    };
    // Must be read before the anchors change. With a parent 200 wide and the pivot at 100, moving
    // both anchors from 0.5 to 0 turns position 0 into 100.
    const Vector2 pivotInParent = reference(anchorMin, anchorMax) + AnchoredPosition();
    anchorMin = min;
    anchorMax = max;
    sizeDelta = size - Vector2::Scale(max - min, parentSize);
    SetAnchoredPosition(pivotInParent - reference(min, max));
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-2.0f * inset, -2.0f * inset};
    SetAnchoredPosition({0, 0});
}

Vector2 RectTransform::ScreenPosition() const { return ComputeNode().toScreen.Apply({0, 0}); }

Vector2 RectTransform::CanvasPosition() const {
    const Canvas* canvas = RootCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // 300 pixels at scale 1.5 are 200 canvas units; a scale of 0 divides by 1 instead.
    return ScreenPosition() / (scale > 0.0f ? scale : 1.0f);
}

engine::Rect RectTransform::ScreenRect() const { return ComputeNode().ScreenBounds(); }

Vector2 RectTransform::LocalToScreen(Vector2 local) const { return ComputeNode().toScreen.Apply(local); }

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const { return ComputeNode().toScreen.Inverse().Apply(screen); }

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    UiNode node = ComputeNode();
    // The clip is left out of the test, so a masked part still counts.
    node.clipped = false;
    return node.ContainsScreenPoint(screen);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        if (Canvas* c = CanvasOn(*o)) found = c;
    return found;
}

void RectTransform::SetAsLastSibling() {
    const SceneObject* parent = Object().Parent();
    const int count = parent ? static_cast<int>(parent->ChildCount()) : static_cast<int>(GetScene().RootCount());
    // The object is among the counted siblings, so the last index is one less.
    Object().SetSiblingIndex(count - 1);
}

void RectTransform::SetAsFirstSibling() { Object().SetSiblingIndex(0); }

} // namespace engine
