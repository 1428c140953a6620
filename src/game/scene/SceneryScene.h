#pragma once
// Builds the scenery part of the game scene: the sky plane with the sun and moon, the star
// holder, clouds, mountains, hills, ground bands and trees on parallax layers, the train with
// its wagons and lamps, the weather with its particles and lightning, and the day-night light.
#include <array>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace Korvan {

class AmbientLight;
class ObjectRepeater;
class TestMovement;
class TrainManager;
class WeatherManager;

struct SceneryParts {
    engine::SceneObject* mover = nullptr;      // the world mover (travelled distance)
    std::array<ObjectRepeater*, 4> treeRepeaters{};
    TrainManager* trainManager = nullptr;
    TestMovement* trainMover = nullptr;
    WeatherManager* weather = nullptr;
    AmbientLight* light = nullptr;
};

// The sky rides with the camera rig, so it is built under it.
// The train's player object and the weather switch are left to the caller (the fighter and
// the menus are built later).
SceneryParts BuildScenery(engine::Scene& scene, engine::SceneObject& cameraRig);

} // namespace Korvan
