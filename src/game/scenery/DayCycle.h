#pragma once
// The colours of the day-night cycle, as data ("Scenery/DayCycle"): the light's gradients and
// curve, the sky's colours round the sky plane, and the rain and snow fog. A missing or broken
// file, or a broken entry, is logged and leaves the built-in defaults for what it lacks.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace Korvan {

struct DayCycle {
    float speed = 0.0025f;
    engine::Gradient ambientLight, fog, sunFlarePower, moonFlarePower, lightPower, skyZenith, skyHorizon;
    engine::ValueCurve rotationCurve;
    engine::Color rainFog = engine::Color::Gray();
    engine::Color snowFog = engine::Color::Gray();

    // The shipped cycle (loaded once).
    static const DayCycle& Shipped();
    // Parses cycle text; the name is used in log lines.
    static DayCycle FromJson(std::string_view text, std::string_view name);
};

} // namespace Korvan
