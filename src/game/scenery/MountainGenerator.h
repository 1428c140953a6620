#pragma once
// The far mountain range: one jagged outline generated at start, cut into triangles by ear
// clipping and shown as a mesh. While the camera travels along it, the layer glides up and down
// so that the peak nearest the camera keeps a steady height on screen.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class MeshRenderer;
struct Mesh;
} // namespace engine

namespace Korvan {

// What the mountain mesh is drawn with: a colour at the feet' level and above, shading to
// `baseColor` `shadeDepth` units further down.
struct MountainMaterial {
    engine::Color color = engine::Color::Gray();
    engine::Color baseColor = engine::Color::Black();
    float shadeDepth = 30.0f;
    int sortingOrder = -60;
    bool lit = true;
};

class MountainGenerator : public engine::Component {
public:
    // Scene data (set by the scene builder): hills in the outline, their size (local units) and
    // the look.
    int numberOfHills = 8;
    float scale = 1.0f;
    MountainMaterial material;

    // Made here only: the outline (local units), the ground's height by whole local x, its own
    // local y at start, and the height it last eased towards.
    std::vector<engine::Vector2> vertices2D;
    std::map<int, float> heightList;
    float yOffset = 0.0f;
    float lastYTarget = 0.0f;

    // The outline for the current field values, from the game's random numbers.
    void GenerateOutline();
    // The mesh of the outline (built at start).
    std::shared_ptr<const engine::Mesh> MeshShown() const { return mesh; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void AddBumps(engine::Vector2 from, engine::Vector2 step, int segments);

    std::shared_ptr<const engine::Mesh> mesh;
    engine::MeshRenderer* meshRenderer = nullptr;
};

} // namespace Korvan
