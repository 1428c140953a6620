#pragma once
// Day-night light driven by the time of day t. This first form keeps t where the saved record
// left it and places the star field; the sky, fog and lamps are filled by later work.
#include "engine/core/Singleton.h"

namespace Korvan {

class AmbientLight : public engine::Singleton<AmbientLight> {
public:
    float speed = 0.1f;
    float t = 0.7f;
    float glowFactor = 0.4f;

protected:
    void Start() override;
};

} // namespace Korvan
