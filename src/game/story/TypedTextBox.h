#pragma once
// A box that types its text out piece by piece: the speech box over a speaker and the tip box.
// The text is broken into typing pieces (one character each, a highlighted character with its
// colour tags), wrapped at a line width in characters, faded in, typed at a fixed pace with the
// background growing with the text, and faded out when closed.
//
// The component lives on an object that stays active; `canvas` is the box itself, on its own
// object, which is deactivated while the box is closed. Scene references are borrowed for the
// life of the scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
} // namespace engine

namespace Korvan {

class RelativeText;

class TypedTextBox : public engine::Component {
public:
    // Colour of the words marked with "#".
    static constexpr const char* HighlightOpen = "<color=#BCFF00FF>";
    static constexpr const char* HighlightClose = "</color>";
    static constexpr float MinContainerSize = 250.0f;

    // Scene references.
    engine::CanvasGroup* canvas = nullptr;
    engine::Text* textBox = nullptr;
    engine::Image* container = nullptr;
    RelativeText* relativeText = nullptr;

    std::vector<std::string> targetString;
    bool isOpen = false;
    int charCount = 0;
    double delay = 0.0;
    double nextLetterTime = 0.0;
    bool timed = false;
    float duration = 0.0f;
    float openTime = 0.0f;

    // Opens the box with a new text; ignored while the box is open.
    void Open(const std::string& str, bool timed, float duration);
    // Builds targetString from the text.
    void PrepareString(const std::string& str);
    // A word's length in characters for wrapping, its own colour tags not counted.
    static int GetWordLength(std::string_view word);
    // Fits the background to the text.
    void SetContainerSize();

    // Every piece has been typed.
    bool Complete() const { return charCount >= static_cast<int>(targetString.size()); }

protected:
    struct Style {
        bool unscaledTime = false;
        int lineWidth = 30;
        bool lineBreakMarker = false; // "[lb]" becomes a line break
        double typingDelay = 0.06;
        bool tapHurries = false;      // a tap while typing sets the delay to HurriedDelay
    };
    static constexpr double HurriedDelay = 0.01;

    explicit TypedTextBox(Style boxStyle) : style(boxStyle) {}

    void Update() override;
    void LateUpdate() override;

    double Now() const;
    float FrameTime() const;

private:
    Style style;
    bool alphaOvershot = false; // the fade passed its end this frame; snapped exactly on the next
};

} // namespace Korvan
