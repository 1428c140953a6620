#pragma once
// The game-over screen's offers, wired to MonetizationManager: the coin-advert area (the offer or
// a tip), the gift panel with its claim button, countdown and promotion button, the rate
// button, the belt retry inside the item panel, and the shared loading indicator. Built after
// the scoring interface (it adds to the item panel); everything it makes is owned by the scene.
namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace Korvan {

struct GameUi;

struct GameOverUi {
    engine::SceneObject* adArea = nullptr;
    engine::SceneObject* giftPanel = nullptr;
    engine::SceneObject* rateButton = nullptr;
    engine::SceneObject* loading = nullptr;
};

GameOverUi BuildGameOverUi(engine::Scene& scene, const GameUi& ui);

} // namespace Korvan
