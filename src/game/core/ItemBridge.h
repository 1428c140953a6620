#pragma once
// Everything the fight asks about weapons, hats and belts, in one place. Until ItemManager and
// its catalogue are in the scene these answer from a small built-in table: the fighter fights
// with bare fists, enemies get their fist or dagger, and the item effects do nothing yet.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
struct Sprite;
}

namespace Korvan {

struct FightWeapon {
    std::string id;          // "fist0", "dagger2"
    std::string categoryId;  // "Fist", "Dagger": prefix of the fighter's animation names
    bool twoHanded = false;
    bool dualWield = false;
    float reach = 0.0f;      // extra strike distance, world units
    std::vector<engine::Vector2> hitVectors; // impact per combo step; at least four
    std::shared_ptr<const engine::Sprite> sprite;
};

struct FightHat {
    std::string id;
    std::shared_ptr<const engine::Sprite> sprite;
};

// The player's equipped weapon. This is the one place to point at ItemManager::currentWeapon.
const FightWeapon& CurrentPlayerWeapon();
// A weapon or hat by id; nullptr (logged) when unknown.
const FightWeapon* FindWeapon(std::string_view id);
const FightHat* FindHat(std::string_view id);

// Animation names of the equipped weapon's category.
std::string PlayerAttackAnimation(int comboIndex);
std::string PlayerIdleAnimation();
// Impact of the combo step on a struck enemy.
engine::Vector2 PlayerImpactVector(int comboIndex);

// Item effects on the player fighter (trails, thrown weapons, belt), filled by the items work.
void ToggleFighterTrails(bool on);
void DropFighterItems(engine::Vector2 impactVector);
void RecoverFighterItems();
// The x and y scale of the three weapon sprites made positive again (undoes a mirrored drop).
void StraightenFighterWeapons();
void UpdateFighterBelt();
// The item menu or the gift screen is open.
bool ItemScreensOpen();

// Belt names and colours by belt level.
std::string LevelToBeltString(int level);
// Colour by colour index 0 to 15 (clamped).
engine::Color BeltColor(int colorIndex);

} // namespace Korvan
