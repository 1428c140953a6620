/*
 * Moves a scene object along with a named bone of a figure, optionally taking over depth, rotation
 * and mirroring. While enabled it is registered with the animation system, which calls
 * UpdatePosition after the figures are posed. The bone is found by name and its index cached.
 */
#include "engine/anim/BoneFollower.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace engine {

bool BoneFollower::SetBone(SkeletonAnimation* figure, std::string_view bone) {
    skeletonAnimation = figure;
    boneName = std::string(bone);
    // On failure the new figure and name are kept, so the follower starts to move if that bone can
    // be found later.
    if (!Valid()) {
        Log::Warning("[BoneFollower] no bone \"" + boneName + "\" to follow");
        return false;
    }
    if (IsActiveAndEnabled()) UpdatePosition();
    return true;
}

bool BoneFollower::Valid() const {
    return skeletonAnimation && skeletonAnimation->IsValid() && skeletonAnimation->GetSkeleton().FindBone(boneName);
}

// The cached index counts only while the bone there still has the wanted name; otherwise the name
// is searched again. Callers check skeletonAnimation first.
const Bone* BoneFollower::FollowedBone() const {
    const std::vector<Bone>& bones = skeletonAnimation->GetSkeleton().Bones();
    const auto at = static_cast<std::size_t>(boneIndex);
    if (boneIndex >= 0 && at < bones.size() && bones[at].data->name == boneName) return &bones[at];
    const Bone* bone = skeletonAnimation->GetSkeleton().FindBone(boneName);
    boneIndex = bone ? static_cast<int>(bone - bones.data()) : -1;
    return bone;
}

void BoneFollower::UpdatePosition() {
    if (!skeletonAnimation || !skeletonAnimation->IsValid()) return;
    const Bone* bone = FollowedBone();
    if (!bone) return;
    SceneObject& figureObject = skeletonAnimation->Object();
    SceneObject& self = Object();
    Vector3 world = figureObject.TransformPoint({bone->world.tx, bone->world.ty, 0.0f});
    world.z = followZ ? figureObject.Position().z + zOffset : self.Position().z;
    self.SetPosition(world);

    // A negative determinant means one axis is flipped: scales -1 and 1 give -1, while -1 and -1
    // give 1 and count as unmirrored.
    const bool mirrored = bone->world.Determinant() < 0.0f;
    if (followBoneRotation) {
        const Vector3 own = self.EulerAngles();
        self.SetEulerAngles({own.x, own.y, figureObject.EulerAngles().z + bone->WorldRotation()});
    }
    if (followSkeletonFlip) {
        // Taking the absolute value first makes repeated calls settle: a mirrored 2 becomes -2 and
        // stays -2 instead of flipping on each update.
        Vector3 s = self.LocalScale();
        if (followBoneRotation) s.y = std::fabs(s.y) * (mirrored ? -1.0f : 1.0f);
        else s.x = std::fabs(s.x) * (mirrored ? -1.0f : 1.0f);
        self.SetLocalScale(s);
    }
}

void BoneFollower::OnEnable() {
    GetEngine().Animation().Register(this);
    UpdatePosition();
}

void BoneFollower::OnDisable() { GetEngine().Animation().Unregister(this); }

void BoneFollower::OnDestroy() {
    if (Engine::HasCurrent()) Engine::Current().Animation().Forget(this);
}

} // namespace engine
