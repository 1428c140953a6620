#pragma once
// The root of a user interface: its object's subtree is laid out in canvas units and drawn
// above the world. With ScaleWithScreenSize the canvas is referenceResolution big at that
// screen size and scales with the screen: by width (matchWidthOrHeight 0), by height (1), or
// between the two (geometric blend). The canvas covers the whole screen whatever the aspect;
// its own rect transform is ignored.
//
// Canvases draw in sortingOrder (then in the order they were enabled); touches go to the
// top-most one first. A canvas inside another canvas's subtree is only a plain object of it.
// While enabled it is registered with the engine's UiSystem.
#include "engine/math/Vector2.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Canvas : public UiComponent {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // Canvas units per world unit of a sprite: a sprite's native size is its size times this.
    static constexpr float ReferencePixelsPerUnit = 100.0f;

    Canvas() : UiComponent(KindCanvas) {}

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f; // ConstantPixelSize
    int sortingOrder = 0;
    // A screen over the game that takes all of the player's input while it is enabled (a
    // full-screen advert, a platform dialog): its own widgets still work, but the frame's
    // touches, keys and pad presses never reach the game (Input::HoldBackFromGame).
    bool modal = false;

    // Screen pixels per canvas unit, for the current screen size.
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vector2 Size() const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    // The canvas's own rect as the layout's starting point.
    UiNode RootNode() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
