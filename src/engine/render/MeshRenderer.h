#pragma once
// Draws a mesh given in its object's local space, through the object's world transform. The
// batch's depth is the object's world z. Triangles whose indices point past the vertices are
// skipped (and reported once).
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Drawable {
public:
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Texture> texture;
    Color color = Color::White(); // multiplies the vertex colours
    int sortingOrder = 0;
    bool additive = false;
    bool lit = false; // tinted by the ambient light and fogged (see Lighting)
    bool sky = false; // hazed by thick fog like the sky (see Lighting)

    void Submit(DrawList& list, const Camera& camera) override;
};

} // namespace engine
