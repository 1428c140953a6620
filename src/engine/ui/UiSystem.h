#pragma once
// The user interface: the enabled canvases, their layout and drawing, and the routing of the
// pointer to widgets.
//
// Drawing: one screen pass with the RenderSystem draws every root canvas in sorting order,
// each as a walk over its subtree in sibling order (later siblings on top), after the world.
//
// Routing (frame step 2, RouteInput), for the pointer (mouse or first finger):
//  - hover: enter and exit events as the pointer moves over objects;
//  - press: pointer down to the nearest object (from the one hit up to the canvas) that takes
//    it; a drag handler above is told a drag may start;
//  - move: after dragThreshold pixels from the press the drag handler gets begin-drag, then
//    drag events, and the pressed control no longer counts it as a click;
//  - release: pointer up to the pressed object; a click when the release is still over the
//    object that takes clicks; end-drag.
// In one tap's frame the order is enter, down, up, click. Every touch stays in
// Input::Touches() for the game, whatever it hit, except while a modal canvas is enabled: then
// the frame's input is held back from the game once the interface has routed it.
// Hits are tested against the top-most graphic with raycastTarget whose canvas groups let
// touches through, within its masks.
//
// Typing goes to the focused input field. TextInputWanted() tells the platform when to show
// its text input (the on-screen keyboard).
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Canvas;
class DrawList;
class InputField;
class RenderSystem;
class SceneObject;
class Text;

class UiSystem {
public:
    struct Stats {
        int nodes = 0;    // objects laid out
        int graphics = 0; // graphics drawn
        int batches = 0;
        int vertices = 0;
    };

    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Step 2 of the frame, after input is read.
    void RouteInput();

    // Canvases register themselves while enabled.
    void AddCanvas(Canvas* canvas, RenderSystem& render);
    void RemoveCanvas(Canvas* canvas);
    int CanvasCount() const { return static_cast<int>(canvases.size()); }

    // The screen pass: lays out and draws every canvas into the list (screen pixels).
    void Draw(DrawList& list);
    // Lays out every canvas without drawing (what RouteInput does first).
    void Layout();
    const Stats& LastStats() const { return stats; }

    // The object of the top-most touchable graphic at a screen point, or nullptr.
    SceneObject* Raycast(Vector2 screenPoint);
    // All touchable graphics' objects at the point, top-most first.
    std::vector<SceneObject*> RaycastAll(Vector2 screenPoint);
    bool IsPointerOverUi(Vector2 screenPoint) { return Raycast(screenPoint) != nullptr; }

    // Pixels the pointer moves from its press before a drag starts.
    float dragThreshold = 10.0f;

    // Whether hover is checked in frames where the pointer rests (no press, hold, release or
    // motion), for a widget that moved or appeared under it. Those frames need a whole layout
    // walk only for that, and a hover changes nothing but a highlight tint, so a headless
    // engine turns it off: the layout then runs only in frames with pointer activity.
    void SetHoverWhileResting(bool on) { hoverWhileResting = on; }

    // Enabled texts register themselves, for FitTexts.
    void AddText(Text* text);
    void RemoveText(Text* text);

    // Input fields.
    void SetFocus(InputField* field);
    void ClearFocus(InputField* field);
    InputField* FocusedField() const;
    bool TextInputWanted() const { return FocusedField() != nullptr; }

private:
    struct Walk;
    struct HitShape {
        SceneObject* object = nullptr;
        Affine2 fromScreen;
        Vector2 min, max;
        bool clipped = false;
        Rect clip;
    };
    struct Pointer {
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 position;
        Vector2 pressPosition;
        UiComponent::Ref press; // the component that took pointer down (its object gets up)
        UiComponent::Ref click; // the one that takes the click
        UiComponent::Ref drag;  // the one that takes the drag
    };

    void Rebuild(DrawList* list);
    // parent is the parent's node, or for a canvas root its own node.
    void Visit(SceneObject& object, const UiNode& parent, bool isRoot, bool interactableAbove, bool blocksAbove,
               Walk& walk);
    std::vector<SceneObject*> HitsAt(Vector2 screenPoint, bool firstOnly) const;
    // The first component, on the nearest object from `from` up, that takes `event`.
    static UiComponent* HandlerFor(SceneObject* from, unsigned event);
    // The event to every component of the handler's object that takes it.
    static void Send(UiComponent* handler, unsigned event, const PointerEvent& e);
    std::vector<UiComponent::Ref> HoverChain(SceneObject* hit) const;

    void UpdateHover(Vector2 position);
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);
    PointerEvent MakeEvent(Vector2 position, Vector2 delta) const;
    void ProcessTyping();
    // What a layout walk does to fitted texts, without the walk: each reachable fitted text
    // fits its rect, outer ones first (an inner one fits into what the outer one left).
    void FitTexts();

    std::vector<Canvas*> canvases; // in the order they were enabled
    RenderSystem* render = nullptr;
    int passId = 0;
    Stats stats;
    std::unique_ptr<UiMesh> mesh;
    std::vector<HitShape> hitShapes; // this layout's touchable graphics, in draw order
    Pointer pointer;
    std::vector<UiComponent::Ref> hovered; // enter/exit takers under the pointer, nearest first
    UiComponent::Ref focused;
    std::vector<Text*> texts; // enabled, in the order they were enabled
    std::vector<std::pair<int, Text*>> fitOrder; // FitTexts' room: depth, text
    bool hoverWhileResting = true;
    bool routedBefore = false;
    Vector2 routedPosition;
};

} // namespace engine
