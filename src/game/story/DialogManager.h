#pragma once
// The speech box: hangs over the speaking character during a story level (its follower is
// pointed at the speaker). Types on scaled time, 30 characters a line, "[lb]" breaks a line,
// and a tap while typing hurries the rest of the text.
#include "game/story/TypedTextBox.h"

namespace Korvan {

class DialogManager : public TypedTextBox {
public:
    static inline DialogManager* instance = nullptr;

    DialogManager() : TypedTextBox(Style{false, 30, true, 0.06, true}) {}

    // The box fades out; the speech step closes it by clearing isOpen instead.
    void Close() { isOpen = false; }

    // Pixels the box keeps from the screen's left and right edges.
    static constexpr float ScreenMargin = 12.0f;

protected:
    void Awake() override { instance = this; }
    // Keeps a long line (CJK lines run wide) on screen by shifting the box beside its speaker.
    void LateUpdate() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace Korvan
