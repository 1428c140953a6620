#pragma once
// The start screen's belt badge: while the next run is the belt exam it shows the belt of the
// story level (its colour from ItemManager's belt colours, the stripe on the even colours past
// white); otherwise it is hidden. SceneManager::SetStartBeltState forwards here at scene start and
// on Reset. Scene references are set by the scene builder; any may be unset.
#include "engine/core/Component.h"

namespace engine {
class Image;
} // namespace engine

namespace Korvan {

class StartBeltBadge : public engine::Component {
public:
    // The highest belt colour index; later levels keep the black belt.
    static constexpr int LastColorIndex = 15;

    // Scene references.
    engine::Image* beltImage = nullptr;    // the belt, tinted with the level's colour
    engine::Image* beltAltImage = nullptr; // the stripe over it
    engine::Image* beltRadial = nullptr;   // the glow behind it

    // Shows the badge for the story level when examReady, else hides it.
    void Refresh(bool examReady);
};

} // namespace Korvan
