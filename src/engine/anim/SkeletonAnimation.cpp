/*
 * Ties a Skeleton and an AnimationState to a scene object. Initialize creates both together, so
 * the code takes a present skeleton to mean a present state. In a step, Advance moves the time,
 * then Pose applies the state to the skeleton, computes world transforms and calls the ragdoll;
 * Submit turns the result into draw batches. Until initialization the animation, flip and drawing
 * calls have no effect.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/SkeletonGeometry.h"
#include "engine/anim/SkeletonRagdoll.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::Initialize(std::shared_ptr<const AnimationLibrary> library) {
    if (!library || !library->skeleton) {
        Log::Error("[SkeletonAnimation] no animation library \"" + animationPath + "\"");
        return false;
    }
    // Replaces any earlier pair, so references taken from GetSkeleton or State end here. The
    // skeleton comes first because the next line moves the library away.
    skeleton = std::make_unique<Skeleton>(library->skeleton);
    state = std::make_unique<AnimationState>(std::move(library));
    // Applies the state at once, so bone queries need not wait for the first step.
    Pose();
    return true;
}

bool SkeletonAnimation::Initialize(std::string_view path) {
    animationPath = std::string(path); // path may view animationPath itself: use the copy from here on
    return Initialize(AnimationLibrary::Load(animationPath));
}

void SkeletonAnimation::Awake() {
    // A figure already initialized by hand keeps its library.
    if (!skeleton && !animationPath.empty()) Initialize(AnimationLibrary::Load(animationPath));
}

void SkeletonAnimation::OnEnable() {
    Drawable::OnEnable();
    GetEngine().Animation().Register(this);
    registered = true;
}

void SkeletonAnimation::OnDisable() {
    Drawable::OnDisable();
    if (registered) GetEngine().Animation().Unregister(this);
    registered = false;
}

void SkeletonAnimation::OnDestroy() {
    // The engine may already be gone at teardown. Forget also clears the followers pointing here,
    // which OnDisable leaves attached.
    if (Engine::HasCurrent()) Engine::Current().Animation().Forget(this);
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    return state ? state->SetAnimation(track, name, loop) : nullptr;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    return state ? state->AddAnimation(track, name, loop, delay) : nullptr;
}

std::string_view SkeletonAnimation::CurrentAnimation(int track) const {
    return state ? state->CurrentName(track) : std::string_view();
}

float SkeletonAnimation::TimeScale() const { return state ? state->TimeScale() : 1.0f; }
void SkeletonAnimation::SetTimeScale(float scale) {
    // A scale set before initialization is dropped, not remembered.
    if (state) state->SetTimeScale(scale);
}

void SkeletonAnimation::SetFlipX(bool flip) {
    if (!skeleton || skeleton->FlipX() == flip) return;
    skeleton->SetFlipX(flip);
    // Shown mirrored at once, even if the figure is frozen.
    skeleton->UpdateWorldTransform();
}

bool SkeletonAnimation::FlipX() const { return skeleton && skeleton->FlipX(); }

void SkeletonAnimation::SetTint(Color tint) {
    // The base color is left untouched, so ClearTint brings it back.
    tintColor = tint;
    tinted = true;
}

void SkeletonAnimation::ClearTint() { tinted = false; }

Connection SkeletonAnimation::SubscribeEvents(EventHandler handler) {
    if (!state) return {};
    // The wrapper owns the handler and filters out other notification types. It is connected to
    // the present state, so after another Initialize handlers must subscribe again.
    return state->Connect([handler = std::move(handler)](const AnimationNotification& n) {
        if (n.type == AnimationNotification::Type::Event && n.event) handler(*n.entry, *n.event);
    });
}

Vector3 SkeletonAnimation::BoneWorldPosition(std::string_view boneName) const {
    const Bone* bone = skeleton ? skeleton->FindBone(boneName) : nullptr;
    if (!bone) return Object().Position();
    return Object().TransformPoint({bone->world.tx, bone->world.ty, 0.0f});
}

float SkeletonAnimation::BoneWorldRotation(std::string_view boneName) const {
    const Bone* bone = skeleton ? skeleton->FindBone(boneName) : nullptr;
    const float own = Object().EulerAngles().z;
    // Both angles turn about z, so the object's rotation and the bone's simply add up.
    return bone ? own + bone->WorldRotation() : own;
}

void SkeletonAnimation::Advance(float deltaTime) {
    // Leaves the skeleton alone: bones keep the previous pose until Pose runs.
    if (state) state->Update(deltaTime);
}

void SkeletonAnimation::Pose() {
    if (!skeleton) return;
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    // Must come last, because UpdateWorldTransform has just rewritten the world transforms of all
    // bones, including those the ragdoll drives.
    if (ragdoll) ragdoll->ApplyPose();
}

void SkeletonAnimation::Submit(DrawList& list, const Camera& /*camera*/) {
    if (!skeleton) return;
    SkeletonDrawSettings settings;
    // Puts the batches straight into scene space, as AddWorld below takes them.
    settings.toTarget = Object().LocalToWorld();
    settings.tint = EffectiveColor();
    settings.depth = Object().Position().z;
    settings.sortingOrder = sortingOrder;
    std::vector<DrawBatch> batches;
    BuildSkeletonBatches(*skeleton, settings, batches);
    for (DrawBatch& b : batches) list.AddWorld(std::move(b));
}

} // namespace engine
