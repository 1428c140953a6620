/*
 * Walks the enabled root canvases to lay them out, and from that same walk builds both the mesh to
 * draw and hitShapes, the flat list that pointer input is tested against. Rebuild runs the walk
 * and Visit recurses through it; with a DrawList it also draws, without one it only refreshes
 * layout and hits. RouteInput lays out first, then turns the frame's input into Press, Move and
 * Release, then updates hover and typing. Widgets that must be remembered across callbacks are
 * held as Refs and looked up again before use, because a listener may destroy them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/BlurEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The components of one object, sorted by what the walk does with them. Objects rarely carry
// more than a handful, so fixed room avoids allocating per object.
struct Parts {
    static constexpr int Room = 8;
    RectTransform* rect = nullptr;
    Graphic* graphics[Room] = {};
    int graphicCount = 0;
    CanvasGroup* groups[Room] = {};
    int groupCount = 0;
    Selectable* selectables[Room] = {};
    int selectableCount = 0;
    Text* texts[Room] = {};
    int textCount = 0;
    // Classify casts to InputField on the KindAfterChildren flag alone, so no other component type
    // may set that flag.
    InputField* overlays[Room] = {};
    int overlayCount = 0;
    bool mask = false;
};

// Sorts by KindFlags and static_cast, so a component's flags must match its real type. The tests
// are independent, not exclusive: one component can land in several lists.
Parts Classify(const SceneObject& object) {
    Parts parts;
    const std::size_t count = object.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto* ui = object.ComponentAt(i)->AsUi();
        if (!ui || ui->IsDestroyed()) continue;
        const unsigned kind = ui->KindFlags();
        // Taken before the Enabled test: a disabled RectTransform still places its object, while
        // the other kinds count only when enabled.
        if ((kind & UiComponent::KindRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(ui);
        if (!ui->Enabled()) continue;
        if ((kind & UiComponent::KindGraphic) && parts.graphicCount < Parts::Room)
            parts.graphics[parts.graphicCount++] = static_cast<Graphic*>(ui);
        if ((kind & UiComponent::KindText) && parts.textCount < Parts::Room)
            parts.texts[parts.textCount++] = static_cast<Text*>(ui);
        if ((kind & UiComponent::KindGroup) && parts.groupCount < Parts::Room)
            parts.groups[parts.groupCount++] = static_cast<CanvasGroup*>(ui);
        if ((kind & UiComponent::KindSelectable) && parts.selectableCount < Parts::Room)
            parts.selectables[parts.selectableCount++] = static_cast<Selectable*>(ui);
        if ((kind & UiComponent::KindAfterChildren) && parts.overlayCount < Parts::Room)
            parts.overlays[parts.overlayCount++] = static_cast<InputField*>(ui);
        if (kind & UiComponent::KindMask) parts.mask = true;
    }
    return parts;
}

// The object's canvas as GetComponent<Canvas> finds it (the first one not destroyed), by the tag.
const Canvas* CanvasOf(const SceneObject& object) {
    // Enabled is not checked here, so callers test it themselves. A disabled first canvas hides a
    // second one on the same object.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const UiComponent* ui = object.ComponentAt(i)->AsUi();
        if (ui && !ui->IsDestroyed() && (ui->KindFlags() & UiComponent::KindCanvas)) return static_cast<const Canvas*>(ui);
    }
    return nullptr;
}

// Tells nested canvases from roots. A nested one is reached by the walk of the canvas above it, so
// treating it as a root too would draw it twice.
bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        if (const Canvas* c = CanvasOf(*o); c && c->Enabled()) return true;
    return false;
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

// The state of one Rebuild, passed by reference through the recursion so that the counts add up
// over all roots.
struct UiSystem::Walk {
    UiMesh* mesh = nullptr; // nullptr: layout only
    int nodes = 0;
    int graphics = 0;
};

UiSystem::UiSystem() = default;

UiSystem::~UiSystem() {
    // The pass callback captures this, so it must not outlive the system.
    if (passId && render) render->RemoveScreenPass(passId);
}

void UiSystem::AddCanvas(Canvas* canvas, RenderSystem& renderSystem) {
    if (!canvas || std::find(canvases.begin(), canvases.end(), canvas) != canvases.end()) return;
    canvases.push_back(canvas);
    // A passId of 0 means no pass is registered. The first canvas brings the RenderSystem; the one
    // passed with later canvases is not looked at until the list has been empty again.
    if (!passId) {
        render = &renderSystem;
        passId = render->AddScreenPass([this](DrawList& list) { Draw(list); });
    }
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), canvas), canvases.end());
    // RouteInput returns at once without canvases, so nothing would refresh this state later. The
    // hit shapes hold plain object pointers and must not linger.
    if (canvases.empty()) {
        if (passId && render) render->RemoveScreenPass(passId);
        passId = 0;
        render = nullptr;
        pointer = Pointer{};
        hovered.clear();
        hitShapes.clear();
    }
}

// Replaces the hit shapes whether or not it draws, so hit tests always see the latest walk.
void UiSystem::Rebuild(DrawList* list) {
    hitShapes.clear();
    Walk walk;
    if (list) {
        // Created at the first draw and reused by later ones; layout-only runs do not need it.
        if (!mesh) mesh = std::make_unique<UiMesh>(FontLibrary::Shared().Atlas());
        mesh->Begin(list);
        walk.mesh = mesh.get();
    }
    std::vector<Canvas*> roots;
    roots.reserve(canvases.size());
    for (Canvas* canvas : canvases)
        if (canvas->IsActiveAndEnabled() && !HasCanvasAbove(canvas->Object())) roots.push_back(canvas);
    // Stable, so canvases with equal sortingOrder keep the order they were enabled in. With A(1),
    // B(0), C(0) enabled in that order, the walk goes B, C, A, and A ends up on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : roots) {
        // Issued before the canvas's own graphics, which therefore come after the blur in the
        // mesh.
        if (list)
            if (const auto* blur = canvas->Object().GetComponent<BlurEffect>(); blur && blur->Enabled() && blur->blurSize > 0.0f)
                mesh->BackgroundBlur(blur->blurSize);
        UiNode root = canvas->RootNode();
        Visit(canvas->Object(), root, true, true, true, walk);
    }
    if (list) {
        mesh->End();
        FontLibrary::Shared().Atlas().Flush();
    }
    // These describe the last Rebuild of either kind: after a layout-only run graphics, batches
    // and vertices are 0.
    stats.nodes = walk.nodes;
    stats.graphics = walk.graphics;
    stats.batches = list ? mesh->BatchCount() : 0;
    stats.vertices = list ? mesh->VertexCount() : 0;
}

// Handles one object and then its children, depth first. The node is a local copy, so alpha and
// clip changes reach the subtree but not siblings. Shapes are pushed in drawing order, which
// HitsAt relies on.
void UiSystem::Visit(SceneObject& object, const UiNode& parent, bool isRoot, bool interactableAbove, bool blocksAbove,
                     Walk& walk) {
    // Returning here drops the whole subtree, not just this object.
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    ++walk.nodes;
    const Parts parts = Classify(object);

    // Must run before ChildNode, which reads the rect that the fit may change. A root is left out
    // because its node was already computed by the canvas.
    if (parts.rect && !isRoot)
        for (int i = 0; i < parts.textCount; ++i) parts.texts[i]->ApplyFit(parent, *parts.rect);
    UiNode node = isRoot ? parent : RectTransform::ChildNode(parent, parts.rect, object);

    bool interactable = interactableAbove;
    bool blocks = blocksAbove;
    // Groups apply in component order. With an inherited alpha of 0.5, a group of 0.5 gives 0.25,
    // or 0.5 if it ignores parent groups; such a group also discards what earlier groups on this
    // object did.
    for (int i = 0; i < parts.groupCount; ++i) {
        const CanvasGroup& group = *parts.groups[i];
        if (group.ignoreParentGroups) {
            node.alpha = group.alpha;
            interactable = group.interactable;
            blocks = group.blocksRaycasts;
        } else {
            node.alpha *= group.alpha;
            interactable = interactable && group.interactable;
            blocks = blocks && group.blocksRaycasts;
        }
    }
    // The clip covers this object's own graphics as well as its children. Inside another mask it
    // can only shrink.
    if (parts.mask) {
        const Rect bounds = node.ScreenBounds();
        node.clipRect = node.clipped ? Intersect(node.clipRect, bounds) : bounds;
        node.clipped = true;
    }

    // Runs before the graphics below are populated, so a change of look shows in the same draw.
    for (int i = 0; i < parts.selectableCount; ++i) parts.selectables[i]->UpdateVisual();

    for (int i = 0; i < parts.graphicCount; ++i) {
        Graphic* graphic = parts.graphics[i];
        // Full transparency skips drawing only. The hit shape below is still recorded, so an
        // invisible graphic can take touches.
        if (walk.mesh && node.alpha > 0.0f) {
            walk.mesh->SetClip(node.clipped, node.clipRect);
            graphic->Populate(*walk.mesh, node);
            ++walk.graphics;
        }
        if (graphic->raycastTarget && blocks) {
            HitShape shape;
            shape.object = &object;
            // With the inverse transform a hit test is a plain box check in local space, even for
            // a rotated or scaled object.
            shape.fromScreen = node.toScreen.Inverse();
            shape.min = node.LocalMin();
            shape.max = node.LocalMax();
            shape.clipped = node.clipped;
            shape.clip = node.clipRect;
            hitShapes.push_back(shape);
        }
    }

    // Children follow the object's own graphics in both the mesh and hitShapes, so they cover it
    // and are hit first.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Visit(*object.Child(i), node, false, interactable, blocks, walk);

    if (walk.mesh && node.alpha > 0.0f)
        for (int i = 0; i < parts.overlayCount; ++i) {
            // The children have set clips of their own since, so this object's clip has to be set
            // again.
            walk.mesh->SetClip(node.clipped, node.clipRect);
            parts.overlays[i]->PopulateOverlay(*walk.mesh, node);
        }
}

// Goes backwards through the drawing order, so the top-most comes first. An object with several
// touchable graphics under the point is listed once for each.
std::vector<SceneObject*> UiSystem::HitsAt(Vector2 screenPoint, bool firstOnly) const {
    std::vector<SceneObject*> hits;
    for (auto it = hitShapes.rbegin(); it != hitShapes.rend(); ++it) {
        // The clip is in screen space, so it is tested with the point as given, before the
        // conversion to local space.
        if (it->clipped && !it->clip.Contains(screenPoint)) continue;
        const Vector2 local = it->fromScreen.Apply(screenPoint);
        if (local.x < it->min.x || local.x > it->max.x || local.y < it->min.y || local.y > it->max.y) continue;
        hits.push_back(it->object);
        if (firstOnly) break;
    }
    return hits;
}

// Lays out first, so the answer fits the present state of the objects; each call costs a full
// walk.
SceneObject* UiSystem::Raycast(Vector2 screenPoint) {
    Layout();
    const auto hits = HitsAt(screenPoint, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<SceneObject*> UiSystem::RaycastAll(Vector2 screenPoint) {
    Layout();
    return HitsAt(screenPoint, false);
}

// The event may combine several bits, and a component that takes any one of them matches. A
// destroyed object on the way up ends the search with nullptr.
UiComponent* UiSystem::HandlerFor(SceneObject* from, unsigned event) {
    for (SceneObject* o = from; o; o = o->Parent()) {
        if (o->IsDestroyed()) return nullptr;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* ui = o->ComponentAt(i)->AsUi();
            if (ui && ui->IsActiveAndEnabled() && (ui->HandledEvents() & event)) return ui;
        }
    }
    return nullptr;
}

// The event must be a single bit here, since the switch compares the whole value and ignores
// combinations.
void UiSystem::Send(UiComponent* handler, unsigned event, const PointerEvent& e) {
    if (!handler) return;
    SceneObject& object = handler->Object();
    // Collected first: a listener may add components or change the hierarchy.
    std::vector<UiComponent::Ref> targets;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* ui = object.ComponentAt(i)->AsUi();
        if (ui && ui->IsActiveAndEnabled() && (ui->HandledEvents() & event)) targets.push_back(ui->MakeRef());
    }
    // A listener may destroy a later target; its Ref then gives nullptr and it is skipped.
    for (const UiComponent::Ref& ref : targets) {
        UiComponent* ui = ref.Get();
        if (!ui) continue;
        switch (event) {
        case UiComponent::PointerEnterEvent: ui->OnPointerEnter(e); break;
        case UiComponent::PointerExitEvent: ui->OnPointerExit(e); break;
        case UiComponent::PointerDownEvent: ui->OnPointerDown(e); break;
        case UiComponent::PointerUpEvent: ui->OnPointerUp(e); break;
        case UiComponent::PointerClickEvent: ui->OnPointerClick(e); break;
        case UiComponent::InitializeDragEvent: ui->OnInitializePotentialDrag(e); break;
        case UiComponent::BeginDragEvent: ui->OnBeginDrag(e); break;
        case UiComponent::DragEvent: ui->OnDrag(e); break;
        case UiComponent::EndDragEvent: ui->OnEndDrag(e); break;
        case UiComponent::SubmitEvent: ui->OnSubmit(e); break;
        default: break;
        }
    }
}

// Takes every enter or exit listener from the hit object up to the top, so a panel stays hovered
// while the pointer moves between its children.
std::vector<UiComponent::Ref> UiSystem::HoverChain(SceneObject* hit) const {
    std::vector<UiComponent::Ref> chain;
    constexpr unsigned hoverEvents = UiComponent::PointerEnterEvent | UiComponent::PointerExitEvent;
    for (SceneObject* o = hit; o; o = o->Parent())
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* ui = o->ComponentAt(i)->AsUi();
            if (ui && ui->IsActiveAndEnabled() && (ui->HandledEvents() & hoverEvents)) chain.push_back(ui->MakeRef());
        }
    return chain;
}

// Reads pressPosition from the current pointer state, so Press calls it after setting that state
// and Release before clearing it.
PointerEvent UiSystem::MakeEvent(Vector2 position, Vector2 delta) const {
    PointerEvent e;
    e.position = position;
    e.pressPosition = pointer.pressPosition;
    e.delta = delta;
    return e;
}

void UiSystem::UpdateHover(Vector2 position) {
    const auto hits = HitsAt(position, true);
    std::vector<UiComponent::Ref> chain = HoverChain(hits.empty() ? nullptr : hits.front());
    const PointerEvent e = MakeEvent(position, {});
    // The new chain is stored before any listener runs, and the loops work on local copies, so a
    // listener that changes hovered (removing the last canvas clears it) does not disturb them.
    // Exits go out before enters: from {icon, panel} to {label, panel}, icon gets exit, label gets
    // enter and panel gets nothing.
    const std::vector<UiComponent::Ref> before = hovered;
    hovered = chain;
    for (const UiComponent::Ref& ref : before)
        if (std::find(chain.begin(), chain.end(), ref) == chain.end())
            if (UiComponent* ui = ref.Get(); ui && (ui->HandledEvents() & UiComponent::PointerExitEvent))
                ui->OnPointerExit(e);
    for (const UiComponent::Ref& ref : chain)
        if (std::find(before.begin(), before.end(), ref) == before.end())
            if (UiComponent* ui = ref.Get(); ui && (ui->HandledEvents() & UiComponent::PointerEnterEvent))
                ui->OnPointerEnter(e);
}

void UiSystem::Press(Vector2 position) {
    // A press still open is finished first, so its handler gets its pointer up before the state is
    // overwritten.
    if (pointer.pressed) Release(pointer.position);
    // Hover comes before the press, so a touch that lands on a widget sends enter ahead of down.
    UpdateHover(position);
    const auto hits = HitsAt(position, true);
    SceneObject* hit = hits.empty() ? nullptr : hits.front();

    // A tap anywhere but on the field being edited ends the editing.
    if (InputField* field = FocusedField())
        if (!hit || (hit != &field->Object() && !hit->IsChildOf(field->Object()))) field->DeactivateInputField();

    pointer = Pointer{};
    pointer.pressed = true;
    pointer.eligibleForClick = true;
    pointer.position = position;
    pointer.pressPosition = position;
    const PointerEvent e = MakeEvent(position, {});
    // All three are looked up before any event goes out, so a down listener that changes the
    // hierarchy does not change who gets the click or the drag. They can be different objects:
    // pressing a label in a button in a scrolling list may find the button for the click and the
    // list for the drag.
    UiComponent* click = HandlerFor(hit, UiComponent::PointerClickEvent);
    UiComponent* down = HandlerFor(hit, UiComponent::PointerDownEvent);
    UiComponent* drag = HandlerFor(hit, UiComponent::DragEvent | UiComponent::BeginDragEvent);
    if (click) pointer.click = click->MakeRef();
    if (drag) pointer.drag = drag->MakeRef();
    if (down) {
        pointer.press = down->MakeRef();
        Send(down, UiComponent::PointerDownEvent, e);
    } else if (click) {
        // With no taker for pointer down, the click taker counts as pressed, so that Move can
        // still cancel its click when another object starts dragging.
        pointer.press = click->MakeRef();
    }
    // Read back from the Ref because the down listener may have destroyed it.
    if (UiComponent* d = pointer.drag.Get()) Send(d, UiComponent::InitializeDragEvent, e);
}

void UiSystem::Move(Vector2 position) {
    if (!pointer.pressed) return;
    // Taken before pointer.position is overwritten; it is the motion since the last call, not
    // since the press.
    const Vector2 delta = position - pointer.position;
    pointer.position = position;
    UiComponent* drag = pointer.drag.Get();
    if (!drag) return;
    const PointerEvent e = MakeEvent(position, delta);
    // Measured from the press, not from the last position. With a threshold of 10, a press at x =
    // 0 moved to 6 does nothing, and moved on to 12 begins the drag. Once begun it goes on even if
    // the pointer returns to the press point.
    if (!pointer.dragging && (position - pointer.pressPosition).Length() >= dragThreshold) {
        pointer.dragging = true;
        Send(drag, UiComponent::BeginDragEvent, e);
        // Dragging something else than what was pressed releases the press without a click.
        if (UiComponent* press = pointer.press.Get(); press && &press->Object() != &drag->Object()) {
            Send(press, UiComponent::PointerUpEvent, e);
            pointer.press = {};
            pointer.eligibleForClick = false;
        }
    }
    // The move that begins a drag also sends its first drag event; a held pointer that did not
    // move sends none. The handler is looked up again because the begin-drag listener may have
    // destroyed it.
    if (pointer.dragging && delta != Vector2{})
        if (UiComponent* d = pointer.drag.Get()) Send(d, UiComponent::DragEvent, e);
}

void UiSystem::Release(Vector2 position) {
    if (!pointer.pressed) return;
    const PointerEvent e = MakeEvent(position, {});
    // Copied and cleared before any listener runs, so a listener that leads back into Release
    // finds nothing pressed and no event is sent twice.
    const Pointer was = pointer;
    pointer = Pointer{};
    pointer.position = position;
    if (UiComponent* press = was.press.Get()) Send(press, UiComponent::PointerUpEvent, e);
    if (was.eligibleForClick)
        if (UiComponent* click = was.click.Get()) {
            // Objects are compared, not hit graphics: pressing a button's icon and releasing over
            // its label is still a click on the button.
            const auto hits = HitsAt(position, true);
            UiComponent* here = HandlerFor(hits.empty() ? nullptr : hits.front(), UiComponent::PointerClickEvent);
            if (here && &here->Object() == &click->Object()) Send(click, UiComponent::PointerClickEvent, e);
        }
    // Sent last, after any click, and only if begin-drag came before it.
    if (was.dragging)
        if (UiComponent* drag = was.drag.Get()) Send(drag, UiComponent::EndDragEvent, e);
}

void UiSystem::RouteInput() {
    if (canvases.empty()) return;
    const bool down = Input::PointerDown();
    const bool up = Input::PointerUp();
    const bool held = Input::PointerHeld();
    const Vector2 position = Input::PointerPosition();
    // The first frame never counts as resting, because there is no earlier position to compare
    // with.
    const bool resting = !down && !up && !held && Input::Touches().empty() && routedBefore && position == routedPosition;
    routedBefore = true;
    routedPosition = position;
    if (resting && !hoverWhileResting) {
        FitTexts(); // the game reads fitted sizes (a text box growing with its text)
        ProcessTyping();
        return;
    }
    // Everything below tests against the shapes from this walk, so it has to come first.
    Layout();
    // A first finger among the touches supplies the press position; without one, the pointer
    // position does.
    Vector2 pressPosition = position;
    for (const Touch& touch : Input::Touches())
        if (touch.fingerId == 0) {
            pressPosition = touch.position;
            break;
        }

    if (down && up && held) {
        // Released, then pressed again, within one frame.
        Release(pointer.position);
        Press(pressPosition);
        Move(position);
    } else {
        if (down) Press(pressPosition);
        // Also moves in the frame of the release, so a quick swipe passes the drag threshold and
        // can lose its click before Release decides on it.
        if (pointer.pressed && (held || up)) Move(position);
        if (up) Release(position);
    }
    UpdateHover(position);
    ProcessTyping();
}

void UiSystem::AddText(Text* text) {
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
}

void UiSystem::RemoveText(Text* text) { texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end()); }

// Filters the texts the walk would reach, sorts them by depth and fits them in that order.
void UiSystem::FitTexts() {
    fitOrder.clear();
    for (Text* text : texts) {
        if (!text->Fitted() || text->IsDestroyed() || !text->Enabled()) continue;
        // Reached by the walk: every object up to an enabled root canvas alive and active, the
        // root among the enabled canvases, and the text not on the root's own object.
        const SceneObject* object = &text->Object();
        // Overwritten on the way up, so it ends as the outermost enabled canvas.
        const Canvas* root = nullptr;
        int depth = 0;
        bool reached = true;
        for (const SceneObject* o = object; o; o = o->Parent(), ++depth) {
            if (o->IsDestroyed() || !o->ActiveSelf()) {
                reached = false;
                break;
            }
            if (const Canvas* c = CanvasOf(*o); c && c->Enabled()) root = c;
        }
        if (!reached || !root || &root->Object() == object) continue;
        if (std::find(canvases.begin(), canvases.end(), root) == canvases.end()) continue;
        // Depth is the number of objects from the text to the top: 3 for canvas/panel/text, 4 for
        // canvas/panel/box/text, so the first is fitted before the second.
        fitOrder.emplace_back(depth, text);
    }
    std::stable_sort(fitOrder.begin(), fitOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each parent node is computed only now, so it includes the outer fits already made. The
    // parent exists, because texts on the root's own object were left out above.
    for (const auto& [depth, text] : fitOrder)
        if (RectTransform* rect = text->Rect())
            text->ApplyFit(RectTransform::ComputeNodeOf(*text->Object().Parent()), *rect);
}

void UiSystem::ProcessTyping() {
    if (InputField* field = FocusedField()) {
        const auto keys = Input::KeysPressed();
        // Counted rather than tested, so several backspaces within one frame each remove
        // something.
        const auto backspaces = std::count(keys.begin(), keys.end(), Input::Key::Backspace);
        field->ProcessTyping(Input::TextTyped(), static_cast<int>(backspaces), Input::KeyPressed(Input::Key::Enter));
    }
    // On a phone an advert or a system dialog is a screen of its own; here it is a canvas over
    // the game, so what the player does on it must not strike or pause underneath.
    if (std::any_of(canvases.begin(), canvases.end(), [](const Canvas* canvas) { return canvas->modal; }))
        Input::HoldBackFromGame();
}

// The new focus is stored before the old field is deactivated, so a ClearFocus for the old field
// no longer matches and leaves the new focus alone.
void UiSystem::SetFocus(InputField* field) {
    InputField* current = FocusedField();
    if (current == field) return;
    focused = field ? field->MakeRef() : UiComponent::Ref{};
    if (current) current->DeactivateInputField();
}

void UiSystem::ClearFocus(InputField* field) {
    if (focused == field) focused = {};
}

// The cast holds because SetFocus stores only input fields. A field that was disabled or gave up
// its focus counts as none, even while the Ref still points to it.
InputField* UiSystem::FocusedField() const {
    auto* field = static_cast<InputField*>(focused.Get());
    return field && field->IsActiveAndEnabled() && field->IsFocused() ? field : nullptr;
}

void UiSystem::Layout() { Rebuild(nullptr); }

void UiSystem::Draw(DrawList& list) { Rebuild(&list); }

} // namespace engine
