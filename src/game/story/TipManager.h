#pragma once
// The tip box: a fixed box for tips, the story opponent's name and announcements. Types on
// unscaled time (a paused game keeps typing), 100 characters a line, "[lb]" is literal text.
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/story/TypedTextBox.h"

namespace Korvan {

class TipManager : public TypedTextBox {
public:
    static inline TipManager* instance = nullptr;

    TipManager() : TypedTextBox(Style{true, 100, false, 0.025, false}) {}

    // With fastClose an open box disappears at once instead of fading out.
    void Close(bool fastClose) {
        if (!isOpen) return;
        if (fastClose && canvas) canvas->Object().SetActive(false);
        isOpen = false;
    }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

} // namespace Korvan
