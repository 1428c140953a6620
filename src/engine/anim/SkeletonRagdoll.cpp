/*
 * Swaps a figure's animated bones for physics bodies joined by hinges, and copies the bodies'
 * motion back into the skeleton. Apply builds one body for each entry of the ragdoll table from
 * the current pose, marks those bones as driven and hooks into the physics step. BeforePhysics
 * then decides whether the shapes need to be in the world, and AfterPhysics refreshes the pose,
 * the part objects and the followers. ApplyPose turns bodies into bone matrices, blended with the
 * animation by mix, and Remove hands the bones back to the animation.
 */
#include "engine/anim/SkeletonRagdoll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// The first call gives -2; the numbers run down to -30000, go on at -1 and so stay within 16 bits.
// One repeats only after 30000 calls.
std::int16_t NextGroup() {
    static std::int16_t group = -1;
    group = group <= -30000 ? static_cast<std::int16_t>(-1) : static_cast<std::int16_t>(group - 1);
    return group;
}

// The figure's object transform reduced to the x-y plane.
BoneTransform PlaneTransform(const SceneObject& object) {
    // Rows and columns 0 and 1 carry the turn and scale, column 3 the position; everything about z
    // is dropped.
    const Matrix4 m = object.LocalToWorld();
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[0][3], m.m[1][3]};
}

} // namespace

void SkeletonRagdoll::Awake() {
    if (!skeletonAnimation) skeletonAnimation = Object().GetComponent<SkeletonAnimation>();
    if (skeletonAnimation) skeletonAnimation->AttachRagdoll(this);
}

void SkeletonRagdoll::OnDestroy() {
    if (IsActive()) (void)Remove();
    // The link is cleared only if it still points here, so another ragdoll attached since then
    // keeps its place.
    if (skeletonAnimation && skeletonAnimation->Ragdoll() == this) skeletonAnimation->AttachRagdoll(nullptr);
}

bool SkeletonRagdoll::Apply() {
    if (IsActive()) {
        Log::Warning("[Ragdoll] " + Object().Name() + " is already a ragdoll");
        return false;
    }
    // IsValid has to be asked before GetSkeleton, which dereferences a null pointer on a figure
    // that was not initialized.
    if (!skeletonAnimation || !skeletonAnimation->IsValid() || skeletonAnimation->GetSkeleton().Data().ragdoll.empty()) {
        Log::Warning("[Ragdoll] " + Object().Name() + " has no skeleton with a ragdoll table");
        return false;
    }
    Skeleton& skeleton = skeletonAnimation->GetSkeleton();
    const SkeletonData& data = skeleton.Data();
    const BoneTransform plane = PlaneTransform(skeletonAnimation->Object());
    PhysicsWorld& world = GetEngine().Physics();
    shape = material;
    shape.group = NextGroup();

    // Maps a bone index to its place in bodies, with -1 for bones that have no body (yet). Table
    // entries must therefore list parents before children.
    std::vector<int> partOfBone(data.bones.size(), -1);
    std::vector<bool> driven(data.bones.size(), false);
    for (const RagdollBoneData& rb : data.ragdoll) {
        const Bone& bone = skeleton.Bones()[static_cast<std::size_t>(rb.bone)];
        const BoneTransform w = plane * bone.world;
        Part part;
        part.bone = rb.bone;
        // A body can only turn, not mirror, so the mirroring is remembered here and put back in
        // ApplyPose.
        part.mirror = w.Determinant() < 0.0f ? -1.0f : 1.0f;
        part.throwFactor = rb.throwFactor;
        // The lengths of the matrix columns are the bone's scale, which the body does not carry
        // either.
        part.scaleX = std::sqrt(bone.world.a * bone.world.a + bone.world.c * bone.world.c);
        part.scaleY = std::sqrt(bone.world.b * bone.world.b + bone.world.d * bone.world.d);
        PhysicsBody::Def def;
        def.position = {w.tx, w.ty};
        def.angle = w.RotationX();
        def.gravityScale = gravityScale;
        def.angularDamping = angularDamping;
        part.body = world.CreateBody(def);
        if (rb.length > 0.0f) part.body->AddCapsule({0, 0}, {rb.length, 0}, rb.radius, shape);
        else part.body->AddCircle(rb.radius, {rb.offset, 0}, shape);
        // Radius of a circle about the body's origin that covers the shape: a capsule 0.4 long
        // with radius 0.1 gives 0.5. BeforePhysics uses it for bounds and for the speed of the
        // tip.
        part.reach = (rb.length > 0.0f ? rb.length : std::fabs(rb.offset)) + rb.radius;

        // Hinge to the nearest listed ancestor.
        int ancestor = bone.data->parent;
        // Bones without a body are skipped: if the neck is not in the table, the head hangs
        // directly on the chest.
        while (ancestor >= 0 && partOfBone[static_cast<std::size_t>(ancestor)] < 0)
            ancestor = data.bones[static_cast<std::size_t>(ancestor)].parent;
        if (ancestor >= 0) {
            // This reference points into bodies, so it must not be used after the push_back below,
            // which may move the elements.
            Part& parentPart = bodies[static_cast<std::size_t>(partOfBone[static_cast<std::size_t>(ancestor)])];
            const float current = ancestor == bone.data->parent ? bone.local.rotation
                                                                 : Mathf::DeltaAngle(parentPart.body->Angle(), def.angle) * part.mirror;
            // The table's limits are absolute bone angles, while the hinge gets them relative to
            // the pose it is created in. Limits of -10 to 120 with the bone at 30 become -40 to
            // 90; in a mirrored figure turning runs the other way, so they become -90 to 40.
            float lower = rb.minAngle - current, upper = rb.maxAngle - current;
            if (part.mirror < 0.0f) {
                const float l = lower;
                lower = -upper;
                upper = -l;
            }
            joints.push_back(world.CreateHinge(*parentPart.body, *part.body, {w.tx, w.ty}, lower, upper));
        }
        partOfBone[static_cast<std::size_t>(rb.bone)] = static_cast<int>(bodies.size());
        driven[static_cast<std::size_t>(rb.bone)] = true;
        bodies.push_back(std::move(part));
    }
    skeleton.SetExternallyDriven(std::move(driven));
    mix = 1.0f;
    shapesOn = true;
    // Both listeners capture this, so Remove must disconnect them.
    preStep = world.AddPreStepListener([this] { BeforePhysics(); });
    postStep = world.AddPostStepListener([this] { AfterPhysics(); });
    ApplyPose();
    return true;
}

PhysicsBody* SkeletonRagdoll::RootBody() const { return bodies.empty() ? nullptr : bodies.front().body.get(); }

// The first body takes the full velocity whatever its throwFactor; another with factor 0.5 gets
// (2, 1) from (4, 2). Velocities are replaced, not added to.
void SkeletonRagdoll::SetRootVelocity(Vector2 velocity) {
    for (std::size_t i = 0; i < bodies.size(); ++i)
        bodies[i].body->SetVelocity(i == 0 ? velocity : velocity * bodies[i].throwFactor);
}

// Takes effect the next time ApplyPose runs; Apply sets it back to 1.
void SkeletonRagdoll::SetMix(float value) { mix = Mathf::Clamp01(value); }

bool SkeletonRagdoll::Remove() {
    if (!IsActive()) return false;
    joints.clear(); // before the bodies they join
    bodies.clear();
    preStep.Disconnect();
    postStep.Disconnect();
    if (container) GetScene().Destroy(*container);
    container = nullptr;
    if (skeletonAnimation && skeletonAnimation->IsValid()) {
        // The flags must go before Pose, because UpdateWorldTransform skips the reach constraints
        // while they are set.
        skeletonAnimation->GetSkeleton().ClearExternallyDriven();
        skeletonAnimation->Pose();
    }
    return true;
}

// Only bones with a body of their own have an object; any other name gives nullptr.
SceneObject* SkeletonRagdoll::BoneObject(std::string_view boneName) {
    if (!IsActive() || !skeletonAnimation || !skeletonAnimation->IsValid()) return nullptr;
    const std::vector<Bone>& bones = skeletonAnimation->GetSkeleton().Bones();
    for (Part& part : bodies) {
        const std::string& name = bones[static_cast<std::size_t>(part.bone)].data->name;
        if (name != boneName) continue;
        // Made on first request: most parts never carry anything, and each would cost a move per step.
        if (!part.object) {
            if (!container) container = &GetScene().CreateObject("Ragdoll", &skeletonAnimation->Object());
            part.object = &GetScene().CreateObject(name, container);
            // Placed at once, so the caller need not wait for the next physics step to find it in
            // position.
            PlacePartObject(part, skeletonAnimation->Object().Position().z);
        }
        return part.object;
    }
    return nullptr;
}

// The part must already have its object. The bodies know only x and y, so the depth comes from the
// caller.
void SkeletonRagdoll::PlacePartObject(const Part& part, float z) {
    const Vector2 p = part.body->Position();
    part.object->SetPosition({p.x, p.y, z});
    part.object->SetEulerAngles({0, 0, part.body->Angle()});
}

// With mix below 1, bone.world must hold the animated pose on entry, because it is both read as
// the blend's start and overwritten with the result.
void SkeletonRagdoll::ApplyPose() {
    if (!IsActive() || !skeletonAnimation || !skeletonAnimation->IsValid()) return;
    Skeleton& skeleton = skeletonAnimation->GetSkeleton();
    const BoneTransform toSkeleton = PlaneTransform(skeletonAnimation->Object()).Inverse();
    for (const Part& part : bodies) {
        Bone& bone = skeleton.Bones()[static_cast<std::size_t>(part.bone)];
        const Vector2 p = part.body->Position();
        const Vector2 axis = part.body->Axis(); // cosine and sine, kept by the body
        const float cs = axis.x, sn = axis.y;
        // Body frame in the world, mirrored back when the bone was, then into skeleton space.
        const BoneTransform worldFrame{cs * part.scaleX, -sn * part.scaleY * part.mirror, sn * part.scaleX,
                                 cs * part.scaleY * part.mirror, p.x, p.y};
        // A mirrored, unturned bone shows how the frame comes back: its body angle is 180, so cs
        // is -1, and mirror -1 makes the entries -1, 0, 0, 1, as before.
        BoneTransform target = toSkeleton * worldFrame;
        if (mix < 1.0f) {
            const BoneTransform& anim = bone.world;
            const float t = mix;
            const float angA = anim.RotationX(), angR = target.RotationX();
            // Blending the angle and rebuilding the matrix keeps the bone's size; averaging matrix
            // entries directly would shrink it partway through a turn.
            const float ang = (angA + Mathf::DeltaAngle(angA, angR) * t) * Mathf::Deg2Rad;
            const float det = anim.Determinant() < 0.0f ? -1.0f : 1.0f;
            const float c2 = std::cos(ang), s2 = std::sin(ang);
            target = {c2 * part.scaleX, -s2 * part.scaleY * det, s2 * part.scaleX, c2 * part.scaleY * det,
                      anim.tx + (target.tx - anim.tx) * t, anim.ty + (target.ty - anim.ty) * t};
        }
        bone.world = target;
    }
    // Must follow the loop: bones without a body, such as fingers below a driven hand, are placed
    // from their parents' new matrices.
    skeleton.UpdateWorldTransformKeepingDriven();
}

void SkeletonRagdoll::BeforePhysics() {
    // Bounds of the figure and how far any point of it can get in the steps about to run: the
    // fastest point, doubled for what the hinges and gravity may add.
    PhysicsWorld& world = GetEngine().Physics();
    const float seconds = static_cast<float>(world.StepsUnderway()) * PhysicsWorld::FixedStep;
    constexpr float Big = std::numeric_limits<float>::max();
    Vector2 lower{Big, Big}, upper{-Big, -Big};
    float speed = 0.0f;
    for (const Part& part : bodies) {
        const Vector2 p = part.body->Position();
        lower = {std::min(lower.x, p.x - part.reach), std::min(lower.y, p.y - part.reach)};
        upper = {std::max(upper.x, p.x + part.reach), std::max(upper.y, p.y + part.reach)};
        // Degrees per second become the speed of the outermost point: 180 with a reach of 0.5 is
        // about 1.57 units per second.
        const float spin = std::fabs(part.body->AngularVelocity()) * Mathf::Deg2Rad;
        speed = std::max(speed, part.body->Velocity().Length() + spin * part.reach);
    }
    // Shapes go only once well clear, so a figure skimming the ground does not swap them each step.
    const float margin = 2.0f * speed * seconds + (shapesOn ? 0.5f : 0.3f);
    // The two margins keep the state from flickering. At speed 3 over 0.02 seconds, shapes leave
    // only when nothing is within 0.62, and return once something is within 0.42.
    const Vector2 m{margin, margin};
    const bool near = world.AnyShapeMeets(lower - m, upper + m, shape);
    if (near == shapesOn) return;
    shapesOn = near;
    for (Part& part : bodies) part.body->SetShapesInWorld(near);
}

// The pose comes first, since the followers updated at the end read the bones from it.
void SkeletonRagdoll::AfterPhysics() {
    // The whole pose again: a partial mix blends from the animation, not from last step's blend.
    if (skeletonAnimation) skeletonAnimation->Pose();
    if (container) {
        const float z = skeletonAnimation ? skeletonAnimation->Object().Position().z : Object().Position().z;
        for (const Part& part : bodies)
            if (part.object) PlacePartObject(part, z);
    }
    if (skeletonAnimation) GetEngine().Animation().UpdateFollowersOf(skeletonAnimation);
}

} // namespace engine
