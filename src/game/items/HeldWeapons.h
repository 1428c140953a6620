#pragma once
// The weapon on the fighter: shown in the figure's weapon slots, with a glow and a trail a slot,
// thrown off by a hard hit (each slot's loose copy flies on a body of its own) and put back in
// the hands. ItemManager decides what is worn and forwards the fighter's calls here.
//
// Weapon slots: 0 the off hand of a dual-wield category, 1 the weapon of a one-handed category
// and the main hand of a dual-wield one, 2 the weapon of a two-handed category. A held weapon is
// drawn in the figure's slot of that name (so the fist closes over its grip); its loose copy,
// weaponSpriteRenderers[slot], is drawn only while it is thrown off.
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/items/ItemManager.h"

namespace engine {
class SceneObject;
class SkeletonAnimation;
class SpriteRenderer;
class Rigidbody2D;
} // namespace engine

namespace Korvan {

class Weapon;
class WeaponTrail;

class HeldWeapons : public engine::Component {
public:
    static constexpr int SlotCount = ItemManager::SlotCount;
    // Local pose of a two-handed weapon put back in the hands (units, degrees).
    static constexpr float HeldTwoHandedX = 0.003f;
    static constexpr float HeldTwoHandedAngle = -2.55f;

    // Scene references, one a slot (set by the item setup; any may be unset).
    engine::SkeletonAnimation* skeleton = nullptr; // the fighter's figure
    std::array<engine::SpriteRenderer*, SlotCount> weaponSpriteRenderers{};
    std::array<engine::SpriteRenderer*, SlotCount> weaponGlows{};
    std::array<WeaponTrail*, SlotCount> weaponTrails{};
    std::array<engine::Rigidbody2D*, SlotCount> rigidBodies{};
    std::array<engine::SceneObject*, SlotCount> itemParents{}; // where a body goes back to
    // Colour of the trails, given to them by InitTrails.
    engine::Color trailColor = engine::Color(1, 0, 0, 1);

    // Readies the trails (once, before the first weapon is worn).
    void InitTrails();
    // Shows the weapon in the slots its category holds, hides the others, stops the trails and
    // sets the glows (0.4, 0.2 for two weapons at once). nullptr leaves the slots as they are.
    void Wear(const Weapon* weapon);
    void HideAll();
    void StopTrails();
    void ToggleTrails(bool on);
    // Throws the worn weapon's bodies off along impactVector (units a second), with a random
    // jolt and spin.
    void DropItems(const Weapon* weapon, engine::Vector2 impactVector);
    void RecoverItems(const Weapon* weapon);
    bool ItemsDropped() const { return dropped; }
    // The figure's slot of a weapon slot shows a picture (held, not thrown off).
    bool SlotShown(int slot) const { return slotShown[static_cast<std::size_t>(slot)]; }
    float GlowFactor() const { return glowFactor; }

private:
    void ShowSlot(int slot, const Weapon& weapon);
    void HideSlot(int slot);
    void SetGlowFactor(float factor);

    std::array<bool, SlotCount> slotShown{};
    bool dropped = false;
    float glowFactor = 0.4f; // the glows' alpha, 0 to 1
};

} // namespace Korvan
