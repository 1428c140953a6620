#pragma once
// The belt the fighter wears: a copy of the belt template on the figure's "belt" bone, in the
// colours of the belt level (none at level 0). UpdateBelt makes it anew after a level changes;
// ItemManager forwards its UpdateBelt here. Scene references are set by the item setup.
#include "engine/core/Component.h"

namespace engine {
class SkeletonAnimation;
struct Template;
} // namespace engine

namespace Korvan {

class ItemManager;
class KungfuBelt;

class BeltDisplay : public engine::Component {
public:
    // Scene references.
    const ItemManager* items = nullptr;            // the belt colours
    engine::SkeletonAnimation* skeleton = nullptr; // the figure the belt goes on
    const engine::Template* beltPrefab = nullptr;

    // The belt worn now; made by UpdateBelt only (tests read it).
    KungfuBelt* kungfuBelt = nullptr;

    void UpdateBelt();
};

} // namespace Korvan
