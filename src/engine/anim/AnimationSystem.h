#pragma once
// Advances and poses every enabled figure of the scene in step 6 of the frame, then moves the
// bone followers onto their bones. Events are delivered here, figure by figure, after every
// figure has advanced; all figures are posed after the events, so an animation set from an event
// handler shows in the same frame.
#include <vector>

namespace engine {

class SkeletonAnimation;
class BoneFollower;

class AnimationSystem {
public:
    void Register(SkeletonAnimation* figure);
    void Unregister(SkeletonAnimation* figure);
    // The figure is going away: followers pointing at it let go.
    void Forget(SkeletonAnimation* figure);
    void Register(BoneFollower* follower);
    void Unregister(BoneFollower* follower);
    void Forget(BoneFollower* follower);
    // Moves the followers of one figure (after the ragdoll has moved its bones).
    void UpdateFollowersOf(const SkeletonAnimation* figure);

    // ragdollsPosedLater: the physics step of this frame will run, and with it every active
    // ragdoll's whole pose (SkeletonRagdoll), so posing those figures here too would be thrown
    // away; their followers still move here and again after physics.
    void Step(float deltaTime, bool ragdollsPosedLater = false);

    int FigureCount() const;
    int FollowerCount() const;

private:
    void Compact();

    std::vector<SkeletonAnimation*> figures;
    std::vector<BoneFollower*> followers;
    std::vector<BoneFollower*> allFollowers; // enabled or not, for Forget
    bool stepping = false;
    bool holes = false; // an entry was cleared since the lists were last compacted
};

} // namespace engine
