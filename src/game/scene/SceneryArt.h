#pragma once
// The look of the scenery that is made in code rather than drawn: the sky plane's mesh (the
// day cycle's colours laid round it), flat ground bands, the track bed and the weather's
// particle effects. The pictures (train, trees, poles, clouds, sun and moon) are vector pictures
// under assets/Scenery, drawn by its generator.
#include <memory>

#include "engine/math/Color.h"

namespace engine {
struct Mesh;
struct ParticlePreset;
} // namespace engine

namespace Korvan {
struct DayCycle;
}

namespace Korvan::SceneryArt {

// Radius of the sky plane's disc whose top the camera sees, and how far below the view's centre
// its middle sits; the sun and the moon ride round it at SunRadius.
inline constexpr float SkyCentreY = -100.0f;
inline constexpr float SunRadius = 122.0f;

// A disc centred on its object: at angle a degrees (counter-clockwise from the top) it has the
// cycle's sky colours for t = a / 360, horizon colours near the middle and zenith colours out.
std::shared_ptr<const engine::Mesh> SkyDisc(const DayCycle& cycle);
// A flat band from x = -halfWidth to halfWidth, from top down to top - depth, shading darker.
std::shared_ptr<const engine::Mesh> GroundBand(float halfWidth, float top, float depth, engine::Color color);
// The gravel and rails under the train, its rail top at y = -1.47 under the roof.
std::shared_ptr<const engine::Mesh> TrackBed(float halfWidth);

const engine::ParticlePreset& Rain();
const engine::ParticlePreset& RoofDrops();
const engine::ParticlePreset& Embers();
const engine::ParticlePreset& Snow();

} // namespace Korvan::SceneryArt
