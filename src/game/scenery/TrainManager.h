#pragma once
// Keeps a short chain of wagons under the fighter: tracks the wagon it stands on, and moves the
// wagon that falls behind the camera to the other end (one per frame). Wagons are 3.3 apart.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/scenery/Vagon.h"

namespace engine {
class SceneObject;
}

namespace Korvan {

class TrainManager : public engine::Singleton<TrainManager> {
public:
    // World units between wagon slots, and half that.
    static constexpr float Spacing = 3.3f;
    static constexpr float HalfSpacing = 1.65f;
    // How far a wagon's offset point may be from the camera before it moves to the other end.
    static constexpr float RecycleDistance = 11.55f;

    // Scene references (set by the scene builder).
    engine::SceneObject* trainHead = nullptr;        // the locomotive; not moved by the chain
    std::vector<engine::SceneObject*> trainVagonObjects; // six in the scene
    engine::SceneObject* centerVagonObject = nullptr;
    engine::SceneObject* frontVagonObject = nullptr;
    engine::SceneObject* playerObject = nullptr;

    // Every record built at creation: the centre first, then one per wagon object. The light
    // reaches the lamps through these, also after a wagon has been recycled.
    std::vector<Vagon*> vagons;
    // The chain's ends and its centre; moved here only, as wagons are recycled.
    Vagon* leftMostVagon = nullptr;
    Vagon* rightMostVagon = nullptr;
    Vagon* centerVagon = nullptr;

    // The wagons' names from the left end along `next`, each followed by "-", then "(! " and
    // the centre wagon's name; also written to the log.
    std::string PrintVagons() const;

protected:
    void Awake() override;
    void Update() override;

private:
    Vagon* NewVagon(engine::SceneObject* object);
    void TrackPlayer();
    void RecycleEnds();
    // Frees a record that the chain no longer links, unless it is one of `vagons`.
    void Forget(Vagon* old);

    // Owns the records: those built at creation and those of the chain as it is now.
    std::vector<std::unique_ptr<Vagon>> records;
};

} // namespace Korvan
