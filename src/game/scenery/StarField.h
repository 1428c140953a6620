#pragma once
// The night sky's stars: scattered at random under its own object, fainter towards the horizon.
// AmbientLight makes them at its start and scales their alpha with the time of day.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
struct Template;
} // namespace engine

namespace Korvan {

class StarField : public engine::Component {
public:
    // Set by the scene builder: how many, and the half width and height of the field (units of
    // this object's local space).
    int starCount = 0;
    float starWidth = 0.0f;
    float starHeight = 0.0f;
    const engine::Template* starPrefab = nullptr;

    // Made by MakeStars, one alpha a star (its brightest, 0 to 1); read-only elsewhere.
    std::vector<engine::SpriteRenderer*> starRenderers;
    std::vector<float> starAlphas;

    // Throws the stars away and scatters a new set.
    void MakeStars();
    // Shows every star at its own alpha times visibility (0 to 1).
    void SetVisibility(float visibility);
};

} // namespace Korvan
