#pragma once
// Triangle mesh in the owning object's local space, drawn by MeshRenderer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Texture;

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color> colors; // empty (or not one per vertex): white
    std::vector<Vector2> uvs;  // empty (or not one per vertex): 0,0
    std::vector<std::uint32_t> indices;
};

} // namespace engine
