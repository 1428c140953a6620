#pragma once
// Draws a sprite (or a plain coloured rectangle when the sprite has no texture) at its object,
// following the object's world transform. The batch's depth is the object's world z; flipping
// mirrors the picture about the pivot. Nothing is drawn while the colour's alpha is 0.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    bool lit = false; // tinted by the ambient light and fogged (see Lighting)
    bool sky = false; // hazed by thick fog like the sky (see Lighting)
    // Used when there is no sprite: a coloured rectangle of this size around the object.
    Vector2 size{1, 1};

    void Submit(DrawList& list, const Camera& camera) override;
};

} // namespace engine
