#pragma once
// Keeps its object on a bone of a figure: the belt, the hat, the weapon attachment points, the
// camera's head target. Moved in step 6 of the frame, right after the figures are posed (and again
// after the physics step while the figure is a ragdoll), so Update sees last frame's pose and
// LateUpdate this frame's.
//
// The position is the bone's point in the figure's object space, taken to the world; z is the
// figure's world z plus zOffset. With followBoneRotation the object turns with the bone; with
// followSkeletonFlip a mirrored figure mirrors the object too (the sign of its local y scale
// follows the mirroring, or of x when the rotation is not followed).
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class SkeletonAnimation;
struct Bone;

class BoneFollower : public Component {
public:
    // Borrowed; cleared when that figure is destroyed.
    SkeletonAnimation* skeletonAnimation = nullptr;
    std::string boneName;
    bool followBoneRotation = true;
    bool followSkeletonFlip = true;
    bool followZ = true;
    float zOffset = 0.0f;

    // Chooses the figure and bone at once. False (logged) when the bone does not exist.
    bool SetBone(SkeletonAnimation* figure, std::string_view bone);
    bool Valid() const;

    // Places the object now.
    void UpdatePosition();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The bone found last time, checked by name before use (the figure, its skeleton or the
    // bone name may have changed since).
    const Bone* FollowedBone() const;
    mutable int boneIndex = -1;
};

} // namespace engine
