#pragma once
// One wagon of the train: its sprite object, its five window lamps and its neighbours. A plain
// record; the train manager owns every record it builds and links them.
#include <array>

namespace engine {
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace Korvan {

struct Vagon {
    static constexpr int LampCount = 5;

    engine::SceneObject* go = nullptr;                           // borrowed from the scene
    std::array<engine::SpriteRenderer*, LampCount> lights{};     // the first five children's
    Vagon* next = nullptr;                                       // to the right
    Vagon* previous = nullptr;                                   // to the left

    // Takes the first five children's lamps, lights them all, then puts out three drawn at
    // random (the same one may come up twice). Missing children leave empty lamp slots.
    explicit Vagon(engine::SceneObject* object);
};

} // namespace Korvan
