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
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class Canvas;
class Dropdown;
class Image;
class InputField;
class RectTransform;
class Scene;
class SceneObject;
class ScrollView;

class UiFactory {
public:
    static Canvas* CreateCanvas(Scene& scene, std::string name, Vector2 referenceResolution = {1280, 720},
                                float matchWidthOrHeight = 0.0f);
    static RectTransform* CreateRect(SceneObject& parent, std::string name, Vector2 size = {100, 100},
                                     Vector2 position = {});
    static Image* CreateImage(SceneObject& parent, std::string name, Vector2 size, Color color, Vector2 position = {});
    // A rounded panel with a soft shadow.
    static Image* CreatePanel(SceneObject& parent, std::string name, Vector2 size, Color color, Vector2 position = {},
                              float cornerRadius = 18.0f);
    // A label that takes no touches.
    static Text* CreateText(SceneObject& parent, std::string name, std::string text, float fontSize, Vector2 size,
                            Vector2 position = {}, Text::Alignment alignment = Text::Alignment::MiddleCenter,
                            Color color = Color::White());
    // A rounded button with a centred label (the object's child "Text").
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
