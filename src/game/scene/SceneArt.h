#pragma once
// The look of the fight, as data: the pictures drawn in code, the blood effects and the palette.
// The scenery's look is in SceneryArt and assets/Scenery.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
struct Mesh;
struct Sprite;
struct ParticlePreset;
} // namespace engine

namespace Korvan::SceneArt {

// The fighters' animation library (skeleton and clips).
inline constexpr const char* FighterAnimations = "Animations/Fighter";

// What shows where nothing is drawn (the sky plane covers it).
inline constexpr engine::Color SkyTop = engine::Color::FromBytes(9, 12, 32);
inline constexpr engine::Color Ink = engine::Color::FromBytes(18, 16, 24);
inline constexpr engine::Color Accent = engine::Color::FromBytes(230, 64, 52);
inline constexpr engine::Color Paper = engine::Color::FromBytes(246, 238, 222);
// The gold of the score, coin and game-over texts, and its darker edge.
inline constexpr engine::Color Gold = engine::Color::FromBytes(255, 200, 64);
inline constexpr engine::Color DeepGold = engine::Color::FromBytes(196, 120, 24);

std::shared_ptr<const engine::Sprite> StarSprite();
std::shared_ptr<const engine::Sprite> TapRippleSprite();
std::shared_ptr<const engine::Sprite> DropSprite();

// Blood: a spray when struck, a burst of drops, and the longer flow of the killing strike.
const engine::ParticlePreset& BloodSpray();
const engine::ParticlePreset& BloodBurst();
const engine::ParticlePreset& FatalityBlood();

} // namespace Korvan::SceneArt
