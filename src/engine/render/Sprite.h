#pragma once
// A picture to draw: a texture (or none, for a plain colour), its size in world units and the
// pivot (0..1 from the bottom-left) that sits on the object's position. Border insets (pixels
// from the left, bottom, right and top edge) are carried for the game's own use.
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

class Texture;

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vector2 size{1, 1};        // world units
    Vector2 pivot{0.5f, 0.5f}; // fraction of size
    float pixelsPerUnit = 100.0f;
    SpriteBorder border;       // pixels
};

} // namespace engine
