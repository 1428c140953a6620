/*
 * Replaces the worn belt with a new instance of the template. The old belt hands over its parent
 * and the skeleton it followed before it is destroyed, the new one is tied to that skeleton, and
 * the belt level then decides whether it is hidden or which colours it gets.
 */
#include "game/items/BeltDisplay.h"

#include <string>

#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/items/Belts.h"
#include "game/items/ItemManager.h"

namespace Korvan {

void BeltDisplay::UpdateBelt() {
    engine::SkeletonAnimation* followed = skeleton;
    engine::SceneObject* parent = nullptr;
    if (kungfuBelt) {
        if (kungfuBelt->boneFollower && kungfuBelt->boneFollower->skeletonAnimation)
            followed = kungfuBelt->boneFollower->skeletonAnimation;
        parent = kungfuBelt->Object().Parent();
        GetScene().Destroy(kungfuBelt->Object());
        kungfuBelt = nullptr;
    }
    if (!beltPrefab) return;
    if (!parent && followed) parent = &followed->Object();
    engine::SceneObject& made = GetScene().Instantiate(*beltPrefab, parent);
    kungfuBelt = made.GetComponent<KungfuBelt>();
    if (!kungfuBelt) {
        engine::Log::Warning("[ItemManager] the belt template has no KungfuBelt");
        return;
    }
    if (kungfuBelt->boneFollower && followed) {
        // The name is copied first because it belongs to the follower that SetBone is about to
        // change.
        const std::string bone = kungfuBelt->boneFollower->boneName;
        kungfuBelt->boneFollower->SetBone(followed, bone);
    }
    const int level = ItemManager::BeltLevel();
    if (level == 0) {
        // The belt is kept, only inactive, so the next call can still take its parent and skeleton
        // from it.
        made.SetActive(false);
        return;
    }
    made.SetActive(true);
    const int c = Belts::WornColorIndex(level);
    const engine::Color main = items ? items->beltColors[static_cast<std::size_t>(c)] : Belts::DefaultColors()[static_cast<std::size_t>(c)];
    kungfuBelt->SetMainColor(main);
    kungfuBelt->SetAltColor(Belts::Striped(c) ? Belts::StripeColor() : main);
}

} // namespace Korvan
