#pragma once
// The story mode's screen parts: the speech box that hangs over a speaker and the tip box. (The
// opponent's bar is the menu's.)
namespace engine {
class SceneObject;
} // namespace engine

namespace Korvan {

class DialogManager;
class TipManager;

struct StoryUi {
    DialogManager* dialog = nullptr;
    TipManager* tip = nullptr;
};

// Builds them under the game's canvas; `speakerDefault` is what the speech box follows until a
// speech points it at someone.
StoryUi BuildStoryUi(engine::SceneObject& canvas, engine::SceneObject* speakerDefault);

} // namespace Korvan
