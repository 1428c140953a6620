/*
 * Keeps three views of each weapon slot in step: the slot on the figure, a loose sprite with a
 * physics body, and the trail and glow. Wear decides which slots are shown, DropItems hands the
 * picture from the figure to the flying copies, and RecoverItems hands it back. Two pieces of
 * state tie them together: slotShown says which slots hold a weapon, and dropped says which of the
 * two pictures is visible.
 */
#include "game/items/HeldWeapons.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/items/ItemCatalogue.h"
#include "game/items/WeaponTrail.h"
#include "game/scenery/AmbientLight.h"

namespace Korvan {

void HeldWeapons::InitTrails() {
    for (WeaponTrail* trail : weaponTrails) {
        if (!trail) continue;
        trail->Init();
        trail->color = trailColor;
    }
}

void HeldWeapons::StopTrails() {
    for (WeaponTrail* trail : weaponTrails)
        if (trail && trail->Object().ActiveSelf()) trail->StopSmoothly(0.0f);
}

void HeldWeapons::SetGlowFactor(float factor) {
    // Stored here for Wear, which paints the glows with it, and passed to the light so that both
    // use the same strength.
    glowFactor = factor;
    // The light sets the glows again when the stars' visibility changes.
    if (AmbientLight::instance) AmbientLight::instance->glowFactor = factor;
}

void HeldWeapons::ShowSlot(int slot, const Weapon& weapon) {
    const auto i = static_cast<std::size_t>(slot);
    // Remembered so that DropItems and RecoverItems switch just the slots in use.
    slotShown[i] = true;
    if (skeleton && skeleton->IsValid()) {
        skeleton->GetSkeleton().SetAttachmentSprite(ItemManager::WeaponSlotNames[i], weapon.sprite);
        // This and the renderer below take opposite values of dropped, so a weapon changed while
        // the old one lies loose is not drawn twice.
        skeleton->GetSkeleton().SetSlotHidden(ItemManager::WeaponSlotNames[i], dropped);
    }
    if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) {
        renderer->Object().SetActive(true);
        renderer->sprite = weapon.sprite;
        renderer->SetEnabled(dropped);
    }
    // The glow sits halfway along the blade: from (0, 1) to (0, 3) it is placed at (0, 2).
    const engine::Vector2 middle = (weapon.startPos + weapon.endPos) * 0.5f;
    if (engine::SpriteRenderer* glow = weaponGlows[i]) glow->Object().SetLocalPosition({middle.x, middle.y, 0.0f});
    if (WeaponTrail* trail = weaponTrails[i]) {
        trail->startPoint = weapon.startPos;
        trail->endPoint = weapon.endPos;
        // Called after the end points are set, so the trail is initialised with this weapon's
        // length.
        trail->Init();
    }
}

void HeldWeapons::HideSlot(int slot) {
    const auto i = static_cast<std::size_t>(slot);
    slotShown[i] = false;
    if (skeleton && skeleton->IsValid()) skeleton->GetSkeleton().SetSlotHidden(ItemManager::WeaponSlotNames[i], true);
    if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) renderer->Object().SetActive(false);
}

void HeldWeapons::HideAll() {
    for (int slot = 0; slot < SlotCount; ++slot) HideSlot(slot);
}

// Without a weapon or category the slots stay as they are, while the glow is reset to 0.4 and the
// trails still stop.
void HeldWeapons::Wear(const Weapon* weapon) {
    SetGlowFactor(0.4f);
    if (weapon && weapon->category) {
        // Two weapons each glow at half strength, 0.2 instead of 0.4.
        if (weapon->category->DualWielding()) SetGlowFactor(0.2f);
        const std::array<bool, SlotCount> held = HeldSlots(*weapon->category);
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (held[static_cast<std::size_t>(slot)])
                ShowSlot(slot, *weapon);
            else
                HideSlot(slot);
        }
    }
    StopTrails();
    for (engine::SpriteRenderer* glow : weaponGlows)
        if (glow) glow->color = engine::Color(1, 1, 1, glowFactor);
}

void HeldWeapons::ToggleTrails(bool on) {
    for (WeaponTrail* trail : weaponTrails) {
        if (!trail) continue;
        engine::SceneObject* parent = trail->Object().Parent();
        // A trail under an inactive parent is passed over both when starting and when stopping.
        if (parent && !parent->ActiveInHierarchy()) continue;
        if (on)
            trail->StartTrail();
        else if (trail->Object().ActiveSelf())
            trail->StopSmoothly(0.5f);
    }
}

void HeldWeapons::DropItems(const Weapon* weapon, engine::Vector2 impactVector) {
    if (!weapon || !weapon->category) return;
    const WeaponCategory& category = *weapon->category;
    const auto throwSlot = [&](int slot, float spinSign) {
        const auto i = static_cast<std::size_t>(slot);
        engine::Rigidbody2D* body = rigidBodies[i];
        // All three numbers are drawn before the body is tested, so a missing body does not shift
        // the random sequence for later calls.
        const float r1 = engine::Random::Range(-1.0f, 1.0f);
        const float r2 = engine::Random::Range(-1.0f, 1.0f);
        const int spin = engine::Random::Range(50, 200);
        if (!body) return;
        // Detached from the hand before simulation starts, so the figure's movement no longer
        // carries it.
        body->Object().SetParent(nullptr, true);
        body->SetSimulated(true);
        body->SetVelocity(impactVector + engine::Vector2{r1, r2});
        body->SetAngularVelocity(spinSign * static_cast<float>(spin));
    };
    // Set first, so a ShowSlot call from now until RecoverItems uses the loose copy.
    dropped = true;
    if (!category.twoHanded) {
        // A one-handed weapon flies from slot 1, a second one from slot 0 with the opposite spin;
        // a two-handed weapon uses slot 2.
        throwSlot(1, 1.0f);
        if (category.dualWield) throwSlot(0, -1.0f);
    } else {
        throwSlot(2, -1.0f);
    }
    // The loose copies take over from the figure's slots while they fly.
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (!slotShown[i]) continue;
        if (skeleton && skeleton->IsValid()) skeleton->GetSkeleton().SetSlotHidden(ItemManager::WeaponSlotNames[i], true);
        if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) renderer->SetEnabled(true);
    }
}

// A null weapon is allowed: the bodies still return, each to the plain position at zero.
void HeldWeapons::RecoverItems(const Weapon* weapon) {
    const bool twoHanded = weapon && weapon->category && weapon->category->twoHanded;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        engine::Rigidbody2D* body = rigidBodies[i];
        if (!body || !itemParents[i]) continue;
        // Simulation stops before the body is attached again, so physics does not pull it away
        // from the hand.
        body->SetSimulated(false);
        body->Object().SetParent(itemParents[i], false);
        const bool heldInBothHands = twoHanded && slot == 2;
        body->Object().SetLocalPosition({heldInBothHands ? HeldTwoHandedX : 0.0f, 0.0f, 0.0f});
        body->Object().SetLocalEulerAngles({0.0f, 0.0f, heldInBothHands ? HeldTwoHandedAngle : 0.0f});
    }
    dropped = false;
    for (int slot = 0; slot < SlotCount; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        // Slots that held nothing stay hidden; showing all three would bring back weapons that are
        // not worn.
        if (skeleton && skeleton->IsValid())
            skeleton->GetSkeleton().SetSlotHidden(ItemManager::WeaponSlotNames[i], !slotShown[i]);
        if (engine::SpriteRenderer* renderer = weaponSpriteRenderers[i]) renderer->SetEnabled(false);
    }
}

} // namespace Korvan
