#pragma once
// One row of the statistics list: a background, the label and the value.
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Korvan {

class Stat;

class StatContainer : public engine::Component {
public:
    Stat* stat = nullptr; // borrowed from StatManager, valid while its list lives
    engine::Image* bg = nullptr;
    engine::Text* descriptionText = nullptr;
    engine::Text* valueText = nullptr;
};

} // namespace Korvan
