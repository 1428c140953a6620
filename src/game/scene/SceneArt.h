#pragma once
// The look of the scene, as data: meshes of the backdrop and the train, the pictures drawn in
// code, the particle effects and the palette.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
struct Mesh;
struct Sprite;
class ParticleSystem;
} // namespace engine

namespace Korvan::SceneArt {

inline constexpr engine::Color SkyTop = engine::Color::FromBytes(9, 12, 32);
inline constexpr engine::Color SkyHorizon = engine::Color::FromBytes(58, 40, 86);
inline constexpr engine::Color FarMountains = engine::Color::FromBytes(46, 40, 82);
inline constexpr engine::Color MidHills = engine::Color::FromBytes(27, 24, 54);
inline constexpr engine::Color NearTrees = engine::Color::FromBytes(12, 11, 26);
inline constexpr engine::Color WagonBody = engine::Color::FromBytes(58, 30, 36);
inline constexpr engine::Color WagonRoof = engine::Color::FromBytes(96, 58, 60);
inline constexpr engine::Color WindowLight = engine::Color::FromBytes(255, 196, 102);
inline constexpr engine::Color Ink = engine::Color::FromBytes(18, 16, 24);
inline constexpr engine::Color Accent = engine::Color::FromBytes(230, 64, 52);
inline constexpr engine::Color Paper = engine::Color::FromBytes(246, 238, 222);

// A rectangle from min to max with a vertical gradient.
std::shared_ptr<const engine::Mesh> GradientQuad(engine::Vector2 min, engine::Vector2 max, engine::Color top,
                                                 engine::Color bottom);
// A silhouette band from baseY up to a jagged ridge, `period` wide and repeating seamlessly,
// drawn `copies` times side by side starting at x = -period * copies / 2.
std::shared_ptr<const engine::Mesh> Ridge(float period, int copies, float baseY, float minHeight, float maxHeight,
                                          float step, engine::Color top, engine::Color bottom, unsigned seed);
// A row of tree and pole silhouettes of the same kind.
std::shared_ptr<const engine::Mesh> TreeLine(float period, int copies, float baseY, engine::Color color, unsigned seed);
// One wagon seen from the side, its roof top at y = 0, centred on x = 0.
std::shared_ptr<const engine::Mesh> Wagon(float length, unsigned seed);
// The track bed under the train.
std::shared_ptr<const engine::Mesh> TrackBed(float width);

std::shared_ptr<const engine::Sprite> MoonSprite();
std::shared_ptr<const engine::Sprite> StarSprite();
std::shared_ptr<const engine::Sprite> TapRippleSprite();
std::shared_ptr<const engine::Sprite> DropSprite();

// Blood: a spray when struck, a burst of drops, and the longer flow of the killing strike.
void BloodSpray(engine::ParticleSystem& system);
void BloodBurst(engine::ParticleSystem& system);
void FatalityBlood(engine::ParticleSystem& system);

} // namespace Korvan::SceneArt
