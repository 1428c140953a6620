/*
 * Derives the canvas's scale from the current screen size on each call and builds its size, point
 * conversions and root node from that one factor, keeping nothing cached across a resize.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Mixing logarithms makes the blend geometric: with ratios of 2 by width and 0.5 by height, t
    // = 0.5 gives 2^0 = 1, where a plain average would give 1.25.
    const float byWidth = std::log2(w / referenceResolution.x);
    const float byHeight = std::log2(h / referenceResolution.y);
    const float t = matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

Vector2 Canvas::Size() const {
    const float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const { return screen / ScaleFactor(); }

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

UiNode Canvas::RootNode() const {
    UiNode node;
    const float s = ScaleFactor();
    node.size = Size();
    node.pivot = {0.5f, 0.5f};
    node.pixelsPerUnit = s;
    // The centre pivot sits at the middle of the screen, so canvas x runs from -Size().x / 2 to
    // +Size().x / 2.
    node.toScreen = {s, 0, 0, s, static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f};
    return node;
}

void Canvas::OnEnable() { GetEngine().Ui().AddCanvas(this, GetEngine().Render()); }

void Canvas::OnDisable() { GetEngine().Ui().RemoveCanvas(this); }

} // namespace engine
