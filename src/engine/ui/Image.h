#pragma once
// A picture or a plain colour filling the rect. Without a sprite the image is a solid shape,
// optionally with rounded corners, an outline, a vertical gradient and a soft drop shadow;
// these are drawn as anti-aliased geometry, so panels stay crisp at any scale. With a sprite
// the picture is tinted by color; Sliced keeps the sprite's border insets unstretched.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false; // a sprite keeps its aspect, fitted and centred in the rect

    // Solid shapes only. Lengths in canvas units.
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    bool gradient = false;
    Color gradientBottom = Color::Black(); // colour at the bottom edge when gradient is set
    Color shadowColor = Color::Clear();    // alpha 0: no shadow
    Vector2 shadowOffset{0.0f, -6.0f};
    float shadowSoftness = 12.0f;

    // Canvas units the sprite covers at its own resolution (zero without a sprite).
    Vector2 NativeSize() const;
    // Resizes the rect to NativeSize() (with current anchors).
    void SetNativeSize();

    void Populate(UiMesh& mesh, const UiNode& node) override;

private:
    // What the outlines are made from; they are rebuilt only when it changes.
    struct OutlineShape {
        Vector2 lo, hi;
        float radius = 0, border = 0, soft = 0;
        int segments = 0;
        bool operator==(const OutlineShape&) const = default;
    };
    struct Outlines {
        bool valid = false;
        OutlineShape shape;
        bool innerValid = false;
        std::vector<Vector2> inner, outer, shadow;
    };
    Outlines outlines;
};

} // namespace engine
