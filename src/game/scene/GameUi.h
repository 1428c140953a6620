#pragma once
// The user interface of the fight: hit markers, score, the start and game-over screens, the tap
// prompts and tutorial panels, the pause control and the screen fader.
#include <array>

namespace engine {
class SceneObject;
class Scene;
class Text;
class Image;
class Button;
class Animator;
class CanvasGroup;
} // namespace engine

namespace Korvan {

class Tutorial;

struct GameUi {
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* markers = nullptr;
    engine::CanvasGroup* scoreGroup = nullptr;
    engine::Text* pointsText = nullptr;
    engine::Text* coinsText = nullptr;
    engine::SceneObject* menus = nullptr;
    engine::Animator* heading = nullptr;
    engine::Animator* menu = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* itemsButton = nullptr;
    engine::Image* beltImage = nullptr;
    engine::Image* beltAltImage = nullptr;
    engine::Image* beltRadial = nullptr;
    engine::Text* tapLeft = nullptr;
    engine::Text* tapRight = nullptr;
    std::array<Tutorial*, 4> tutorials{};
    engine::SceneObject* pauseButton = nullptr;
    engine::CanvasGroup* pauseButtonGroup = nullptr; // the pause button's parent, faded by MenuManager
    engine::Animator* fader = nullptr;
};

GameUi BuildGameUi(engine::Scene& scene);

} // namespace Korvan
