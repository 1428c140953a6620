#pragma once
// Builds user-interface objects in code: each call makes one object (with its rect transform
// and the widget) under a parent and returns the widget; the object is widget->Object().
// Sizes and positions are canvas units; objects are anchored at the parent's centre unless
// changed afterwards.
//
//   Canvas* canvas = UiFactory::CreateCanvas(scene, "Menu");
//   Image* panel = UiFactory::CreatePanel(canvas->Object(), "Panel", {600, 400}, Color::FromBytes(30, 34, 56));
//   Text* title = UiFactory::CreateText(panel->Object(), "Title", "Ronin Rush", 44, {560, 60}, {0, 150});
//   Button* play = UiFactory::CreateButton(panel->Object(), "Play", "PLAY", {260, 70}, {0, -120});
//   play->onClick.AddListener([] { /* ... */ });
//
// The game's screens place objects by anchor and add the parts they need to them:
//
//   SceneObject& bar = UiFactory::CreateNode(canvas->Object(), "Bar", UiPlace::At({0, 1}, {44, -34}, {700, 70}, {0, 1}));
//   UiFactory::AddDecoration(bar, Color::Black(), 6.0f);            // an image that takes no touches
//   UiFactory::AddGroup(bar, 0.0f);                                  // faded out, touches pass through
//   Text* score = UiFactory::AddLabel(bar, "", 58.0f, Text::Alignment::UpperLeft, Color::White(), true);
//   SceneObject& fill = UiFactory::CreateNode(bar, "Inner", UiPlace::Fill());
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class Dropdown;
class Image;
class InputField;
class RectTransform;
class Scene;
class SceneObject;
class ScrollView;

// Where a rect sits in its parent (canvas units): both anchors at `anchorMin`/`anchorMax` of the
// parent's rect, the rect's own `pivot`, its anchored position and its size.
struct UiPlace {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100.0f, 100.0f};

    // Anchored at one point of the parent (0..1 on each axis).
    static UiPlace At(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        return {anchor, anchor, pivot, position, size};
    }
    // Covering the parent's rect.
    static UiPlace Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

class UiFactory {
public:
    // An object with only a rect transform, placed in its parent.
    static SceneObject& CreateNode(SceneObject& parent, std::string name, const UiPlace& place);
    // The smallest a screen label may shrink to, as a fraction of its size.
    static constexpr float MinFitFraction = 0.45f;
    // A label of the game's screens on the object: no touches, wrapped and shrunk to fit its
    // rect (best fit, down to MinFitFraction of the size), the bold font when asked.
    static Text* AddLabel(SceneObject& object, std::string text, float fontSize, Text::Alignment alignment,
                          Color color, bool bold = false);
    // A plain rounded image on the object that takes no touches (backings, pills, badges).
    static Image* AddDecoration(SceneObject& object, Color color, float cornerRadius, Color shadow = Color::Clear());
    // A canvas group on the object at this alpha; by default touches pass through it.
    static CanvasGroup* AddGroup(SceneObject& object, float alpha, bool blocksRaycasts = false);

    static Canvas* CreateCanvas(Scene& scene, std::string name, Vector2 referenceResolution = {1280, 720},
                                float matchWidthOrHeight = 0.0f);
    static RectTransform* CreateRect(SceneObject& parent, std::string name, Vector2 size = {100, 100},
                                     Vector2 position = {});
    static Image* CreateImage(SceneObject& parent, std::string name, Vector2 size, Color color, Vector2 position = {});
    // A rounded panel with a soft shadow.
    static Image* CreatePanel(SceneObject& parent, std::string name, Vector2 size, Color color, Vector2 position = {},
                              float cornerRadius = 18.0f);
    // A label that takes no touches, wrapped at its box and shrunk (best fit) when still too big.
    static Text* CreateText(SceneObject& parent, std::string name, std::string text, float fontSize, Vector2 size,
                            Vector2 position = {}, Text::Alignment alignment = Text::Alignment::MiddleCenter,
                            Color color = Color::White());
    // A rounded button with a centred label (the object's child "Text") that shrinks to fit.
    static Button* CreateButton(SceneObject& parent, std::string name, std::string label, Vector2 size,
                                Vector2 position = {}, Color color = Color::FromBytes(255, 170, 60));
    // A clipped viewport (child "Viewport") with a content rect (its child "Content") that
    // starts at the viewport's top-left: contentSize big, pivot at its top-left corner.
    static ScrollView* CreateScrollView(SceneObject& parent, std::string name, Vector2 size, Vector2 contentSize,
                                        Vector2 position = {}, bool horizontal = false, bool vertical = true);
    static InputField* CreateInputField(SceneObject& parent, std::string name, std::string placeholder, Vector2 size,
                                        Vector2 position = {});
    static Dropdown* CreateDropdown(SceneObject& parent, std::string name, std::vector<std::string> options,
                                    Vector2 size, Vector2 position = {});
};

} // namespace engine
