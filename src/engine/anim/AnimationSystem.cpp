/*
 * Keeps unowned pointers to figures and bone followers and runs them once per Step: advance the
 * figures, pose them, then move the followers. Callbacks may register or unregister objects in the
 * middle of a step, so removal only blanks a slot and Compact closes the gaps afterwards. Objects
 * must call Forget before they die, since the lists hold bare pointers.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRagdoll.h"

namespace engine {

void AnimationSystem::Register(SkeletonAnimation* figure) {
    if (std::find(figures.begin(), figures.end(), figure) == figures.end()) figures.push_back(figure);
}

void AnimationSystem::Unregister(SkeletonAnimation* figure) {
    // During a step the entry is only cleared, so the loops' indices stay valid.
    for (auto& f : figures)
        if (f == figure) {
            f = nullptr;
            holes = true;
        }
    if (!stepping) Compact();
}

void AnimationSystem::Forget(SkeletonAnimation* figure) {
    Unregister(figure);
    // Searches allFollowers because a disabled follower has left the other list but may still
    // point at this figure.
    for (BoneFollower* f : allFollowers)
        if (f && f->skeletonAnimation == figure) f->skeletonAnimation = nullptr;
}

void AnimationSystem::Register(BoneFollower* follower) {
    if (std::find(followers.begin(), followers.end(), follower) == followers.end()) followers.push_back(follower);
    if (std::find(allFollowers.begin(), allFollowers.end(), follower) == allFollowers.end()) allFollowers.push_back(follower);
}

// Leaves the follower in allFollowers, so a figure that goes away can still reach it while it is
// disabled.
void AnimationSystem::Unregister(BoneFollower* follower) {
    for (auto& f : followers)
        if (f == follower) {
            f = nullptr;
            holes = true;
        }
    if (!stepping) Compact();
}

void AnimationSystem::Forget(BoneFollower* follower) {
    Unregister(follower);
    for (auto& f : allFollowers)
        if (f == follower) {
            f = nullptr;
            holes = true;
        }
    if (!stepping) Compact();
}

void AnimationSystem::UpdateFollowersOf(const SkeletonAnimation* figure) {
    for (std::size_t i = 0; i < followers.size(); ++i)
        if (BoneFollower* f = followers[i]; f && f->skeletonAnimation == figure) f->UpdatePosition();
}

void AnimationSystem::Compact() {
    if (!holes) return;
    holes = false;
    figures.erase(std::remove(figures.begin(), figures.end(), nullptr), figures.end());
    followers.erase(std::remove(followers.begin(), followers.end(), nullptr), followers.end());
    allFollowers.erase(std::remove(allFollowers.begin(), allFollowers.end(), nullptr), allFollowers.end());
}

void AnimationSystem::Step(float deltaTime, bool ragdollsPosedLater) {
    stepping = true;
    // Figures enabled by an event handler during this step join the next frame.
    const std::size_t count = figures.size();
    // The count is fixed, and a figure that is disabled and enabled again by a handler moves to
    // the end of the list, so it can't advance twice in one step.
    for (std::size_t i = 0; i < count; ++i)
        if (SkeletonAnimation* f = figures[i]) f->Advance(deltaTime);
    // Reads the size anew: a figure registered while the others advanced is posed in this step
    // without having advanced.
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (SkeletonAnimation* f = figures[i]; f && !(ragdollsPosedLater && f->Ragdoll() && f->Ragdoll()->IsActive()))
            f->Pose();
    // Comes after posing because followers read the bones' world transforms.
    for (std::size_t i = 0; i < followers.size(); ++i)
        if (BoneFollower* f = followers[i]) f->UpdatePosition();
    stepping = false;
    Compact();
}

int AnimationSystem::FigureCount() const {
    // Blanked slots can still be in the list during a step, so its size would count too many.
    return static_cast<int>(std::count_if(figures.begin(), figures.end(), [](auto* f) { return f != nullptr; }));
}

int AnimationSystem::FollowerCount() const {
    return static_cast<int>(std::count_if(followers.begin(), followers.end(), [](auto* f) { return f != nullptr; }));
}

} // namespace engine
