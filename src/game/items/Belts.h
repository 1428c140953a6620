#pragma once
// Belt levels, their names and colours. Level 0 is no belt; 1 to 15 are the coloured belts from
// white to red-black; 16 is black, and every other level (above 16, or below 0) is the eclipse
// belt of the top-belt fights.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class SpriteRenderer;
class BoneFollower;
} // namespace engine

namespace Korvan {

namespace Belts {

constexpr int ColorCount = 16;
constexpr int TopColorIndex = ColorCount - 1;
// The last coloured belt (red-black), the black belt, and the eclipse belt's usual level.
constexpr int RedBlackLevel = 15;
constexpr int BlackLevel = 16;
constexpr int EclipseLevel = 17;

// The language key of a level's belt name: "no", "white", ..., "black", "eclipse".
const char* Key(int level);
// The colour index a worn belt of this level is drawn in: level - 1, at most 15 (and at least 0).
int WornColorIndex(int level);
// Belts with a black stripe: even colour indices other than 0 (the "...Black" belts).
bool Striped(int colorIndex);
// The colours by colour index: white, yellow (2), green (2), purple (2), orange (2), blue (2),
// brown (2), red (2), black.
const std::array<engine::Color, ColorCount>& DefaultColors();
// The stripe colour.
constexpr engine::Color StripeColor() { return engine::Color(0.0f, 0.0f, 0.0f, 1.0f); }

} // namespace Belts

// The belt worn on a figure: renderers in the main colour and the stripe's renderers, kept on a
// bone of the figure by its bone follower.
class KungfuBelt : public engine::Component {
public:
    std::vector<engine::SpriteRenderer*> mainSrs;
    std::vector<engine::SpriteRenderer*> altSrs;
    engine::BoneFollower* boneFollower = nullptr;

    void SetMainColor(engine::Color color);
    void SetAltColor(engine::Color color);
};

} // namespace Korvan
