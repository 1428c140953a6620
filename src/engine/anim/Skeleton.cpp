/*
 * Turns each bone's local rotation, position and scale into a world matrix in skeleton space,
 * walking the bones in index order so that a parent is done before its children.
 * UpdateWorldTransform drives it: a ComputePass, then SolveIk, which changes only local rotations,
 * then a second pass that carries those rotations into the matrices. ComputeBones reuses last
 * time's matrices where the inputs are bit for bit the same. While an outside driver holds bones,
 * the constraints are skipped and UpdateWorldTransformKeepingDriven fills in the rest around the
 * driven ones.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Bit for bit: a cached result stands only for exactly the inputs it was made of (-0 is not 0
// to atan2).
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

// A transform flattened to almost no area, such as a bone scaled to 0, has no inverse; the
// identity comes back instead of infinities.
BoneTransform BoneTransform::Inverse() const {
    const float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    const float inv = 1.0f / det;
    BoneTransform r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The inverse shift is the old shift sent backwards through the inverted matrix: scale 2 with
    // tx 6 gives a = 0.5 and tx = -3.
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    return r;
}

// In a mirrored figure the x axis points the other way, so an unturned bone reads 180 here, not 0.
float BoneTransform::RotationX() const { return std::atan2(c, a) * Mathf::Rad2Deg; }

// Scale is applied before rotation: with 90 degrees and scaleX 2, the point (1, 0) lands on (0,
// 2).
BoneTransform BoneTransform::Make(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
    const float r = rotationDegrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
}

// Bones and slots hold plain pointers into the shared data, which stay good because this object
// keeps its own reference to it.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData)) {
    bones.resize(data->bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) bones[i].data = &data->bones[i];
    slots.resize(data->slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].data = &data->slots[i];
    ikMix.resize(data->ikConstraints.size());
    // Bones the reach constraints may turn, with everything below them.
    std::vector<unsigned char> turnedByReach(bones.size(), 0);
    for (const IkConstraintData& ik : data->ikConstraints) {
        turnedByReach[static_cast<std::size_t>(ik.parentBone)] = 1;
        turnedByReach[static_cast<std::size_t>(ik.childBone)] = 1;
    }
    // One forward sweep is enough to mark whole subtrees, since a parent's mark is final before
    // its children are looked at.
    for (std::size_t i = 0; i < bones.size(); ++i) // parents come before their children
        if (const int p = bones[i].data->parent; p >= 0 && turnedByReach[static_cast<std::size_t>(p)]) turnedByReach[i] = 1;
    reachSplit = true;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        allBones.push_back(static_cast<int>(i));
        (turnedByReach[i] ? afterReach : beforeReach).push_back(static_cast<int>(i));
    }
    // SolveIk reads the world transforms of the target and of the parent bone's parent. If a
    // constraint can turn either, its matrix from before the constraints is needed too, and the
    // single split pass would not supply it.
    for (const IkConstraintData& ik : data->ikConstraints) {
        const int frame = bones[static_cast<std::size_t>(ik.parentBone)].data->parent;
        if (turnedByReach[static_cast<std::size_t>(ik.target)] || (frame >= 0 && turnedByReach[static_cast<std::size_t>(frame)]))
            reachSplit = false;
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data->FindBone(name);
    return i < 0 ? nullptr : &bones[static_cast<std::size_t>(i)];
}
const Bone* Skeleton::FindBone(std::string_view name) const {
    const int i = data->FindBone(name);
    return i < 0 ? nullptr : &bones[static_cast<std::size_t>(i)];
}
Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data->FindSlot(name);
    return i < 0 ? nullptr : &slots[static_cast<std::size_t>(i)];
}
const Slot* Skeleton::FindSlot(std::string_view name) const {
    const int i = data->FindSlot(name);
    return i < 0 ? nullptr : &slots[static_cast<std::size_t>(i)];
}

bool Skeleton::SetAttachmentSprite(std::string_view slotName, std::shared_ptr<const Sprite> sprite) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        Log::Warning("[Skeleton] no slot \"" + std::string(slotName) + "\" in " + data->name);
        return false;
    }
    // The index found only proves that the slot has a sprite attachment. The slot's current
    // attachment stays as it is, and clearing with nullptr has to pass the same check.
    int spriteAttachment = -1;
    for (std::size_t i = 0; i < slot->data->attachments.size(); ++i)
        if (slot->data->attachments[i].type == AttachmentData::Type::Sprite) spriteAttachment = static_cast<int>(i);
    if (spriteAttachment < 0) {
        Log::Warning("[Skeleton] slot \"" + std::string(slotName) + "\" cannot show a sprite");
        return false;
    }
    slot->sprite = std::move(sprite);
    return true;
}

bool Skeleton::SetSlotColor(std::string_view slotName, Color color) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    slot->runtimeColor = color;
    return true;
}

bool Skeleton::SetSlotHidden(std::string_view slotName, bool hidden) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    slot->hidden = hidden;
    return true;
}

// This also drops the rotations SolveIk wrote into the local values, and restores the constraint
// mixes along with the bones.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) b.local = b.data->setup;
    for (std::size_t i = 0; i < ikMix.size(); ++i) ikMix[i] = data->ikConstraints[i].setupMix;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    for (Slot& s : slots) {
        s.color = s.data->color;
        s.attachment = s.data->setupAttachment;
    }
}

BoneTransform Skeleton::RootTransform() const { return {flipX ? -1.0f : 1.0f, 0, 0, 1, 0, 0}; }

// The posing loop's body, inlined into it (a call per bone costs a fifth of the bone).
[[gnu::always_inline]] inline void Skeleton::PoseBone(Bone& bone, const Bone* parent, TurnCache& turn, const BoneTransform& root) {
    const BoneLocal& l = bone.local;
    // Position is left out of the test because it plays no part in the four matrix entries.
    if (!turn.valid || !SameBits(turn.rotation, l.rotation) || !SameBits(turn.scaleX, l.scaleX) ||
        !SameBits(turn.scaleY, l.scaleY)) {
        const BoneTransform m = BoneTransform::Make(0, 0, l.rotation, l.scaleX, l.scaleY);
        turn = {l.rotation, l.scaleX, l.scaleY, m.a, m.b, m.c, m.d, true};
    }
    // As BoneTransform::Make(l.x, l.y, l.rotation, l.scaleX, l.scaleY).
    const BoneTransform local{turn.a, turn.b, turn.c, turn.d, l.x, l.y};
    if (!parent) {
        bone.world = root * local;
        return;
    }
    if (bone.data->inheritRotation) {
        bone.world = parent->world * local;
        return;
    }
    // Only the bone's origin goes through the parent. Its axes come from the root and its own
    // values, so it ignores the parent's rotation and scale but is still mirrored with the figure.
    const Vector2 p = parent->world.Apply({l.x, l.y});
    bone.world = root * BoneTransform{turn.a, turn.b, turn.c, turn.d, 0, 0};
    bone.world.tx = p.x;
    bone.world.ty = p.y;
}

// Works outside the pass caches, so a later ComputePass still compares against its own last
// results.
void Skeleton::ComputeWorld(std::size_t index, const BoneTransform& root) {
    Bone& bone = bones[index];
    const int parent = bone.data->parent;
    PoseBone(bone, parent < 0 ? nullptr : &bones[static_cast<std::size_t>(parent)], turns[index], root);
}

void Skeleton::ComputePass(PassCache& cache, Part part) {
    const std::size_t count = bones.size();
    const BoneTransform root = RootTransform();
    if (part != Part::AfterReach) {
        const bool all = !cache.valid || !SameBits(cache.root, root) || cache.local.size() != count;
        if (all) cache.valid = false;
        cache.local.resize(count);
        cache.world.resize(count);
        turns.resize(count);
        // Cleared at the start of an update but kept between the two split parts, so a bone after
        // the constraints can tell that its parent was recomputed before them.
        recomputed.assign(count, 0);
    }
    // After a change of root or bone count every bone is recomputed (in both parts of a split
    // update: the flag stays cleared until the last part is done).
    const bool all = !cache.valid;
    ComputeBones(cache, part == Part::All ? allBones : part == Part::BeforeReach ? beforeReach : afterReach, root, all);
    if (part == Part::BeforeReach) return;
    cache.root = root;
    cache.valid = true;
}

// Indices must come in ascending order: a recomputed bone flags itself, and its children then see
// the flag. Changing an upper arm's rotation redoes the forearm and hand below it, even though
// their own local values are the same.
void Skeleton::ComputeBones(PassCache& cache, const std::vector<int>& which, const BoneTransform& root, bool all) {
    for (const int index : which) {
        const auto i = static_cast<std::size_t>(index);
        Bone& bone = bones[i];
        const int parent = bone.data->parent;
        const bool dirty = all || !SameBits(bone.local, cache.local[i]) ||
                           (parent >= 0 && recomputed[static_cast<std::size_t>(parent)]);
        if (dirty) {
            PoseBone(bone, parent < 0 ? nullptr : &bones[static_cast<std::size_t>(parent)], turns[i], root);
            cache.local[i] = bone.local;
            cache.world[i] = bone.world;
            recomputed[i] = 1;
        } else {
            // The copy is needed even for an unchanged bone, because a driver or the other pass
            // may have overwritten bone.world since.
            bone.world = cache.world[i];
        }
    }
}

// Treats the two bones as a triangle whose third side runs to the target, and finds the angles by
// the law of cosines. With both lengths 1 and the target at (1, 1), cosB is 0, so the bend is 90
// degrees and the parent's angle is 45 - 45 = 0.
void Skeleton::SolveIk(const IkConstraintData& ik, float mix) {
    if (mix <= 0.0f) return;
    Bone& parent = bones[static_cast<std::size_t>(ik.parentBone)];
    Bone& child = bones[static_cast<std::size_t>(ik.childBone)];
    const Bone& target = bones[static_cast<std::size_t>(ik.target)];
    // Work in the space the parent bone's local values live in.
    const BoneTransform frame = parent.data->parent < 0 ? RootTransform()
                                                  : bones[static_cast<std::size_t>(parent.data->parent)].world;
    const Vector2 t = frame.Inverse().Apply(target.WorldPosition());
    const float dx = t.x - parent.local.x, dy = t.y - parent.local.y;
    const float l1 = std::sqrt(child.local.x * child.local.x + child.local.y * child.local.y) * parent.local.scaleX;
    const float l2 = child.data->length * child.local.scaleX * parent.local.scaleX;
    // A bone without length has no direction to solve for, and would make the division below
    // divide by zero.
    if (l1 <= 1e-6f || l2 <= 1e-6f) return;
    const float dist2 = dx * dx + dy * dy;
    float cosB = (dist2 - l1 * l1 - l2 * l2) / (2.0f * l1 * l2);
    // Out of reach the value leaves the range of acos: lengths 1 and 1 at distance 3 give 3.5.
    // Clamped to 1 the limb stretches straight at the target; clamped to -1 it folds up
    // completely.
    cosB = Mathf::Clamp(cosB, -1.0f, 1.0f);
    const float bend = std::acos(cosB) * (ik.bendPositive ? 1.0f : -1.0f);
    const float a1 = std::atan2(dy, dx) - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
    // The child's origin may lie off the parent's x axis. That angle is taken out of the parent's
    // rotation and added to the child's.
    const float childOffset = std::atan2(child.local.y, child.local.x);
    const float parentRot = (a1 - childOffset) * Mathf::Rad2Deg;
    const float childRot = (bend + childOffset) * Mathf::Rad2Deg;
    // A partial mix goes part of the way from the animated angle: from 10 towards 50 degrees at
    // 0.5 ends at 30.
    parent.local.rotation += Mathf::DeltaAngle(parent.local.rotation, parentRot) * mix;
    child.local.rotation += Mathf::DeltaAngle(child.local.rotation, childRot) * mix;
}

void Skeleton::UpdateWorldTransform() {
    // With driver flags set, this pass still computes every bone, driven ones included, so a
    // driver must write its transforms after this call.
    if (data->ikConstraints.empty() || !external.empty()) {
        ComputePass(passes[0], Part::All);
        return;
    }
    if (!reachSplit) {
        ComputePass(passes[0], Part::All);
        // The matrices are not refreshed between constraints, so each one sees targets and frames
        // as the first pass left them.
        for (const IkConstraintData& ik : data->ikConstraints) SolveIk(ik, ikMix[static_cast<std::size_t>(ik.index)]);
        // The local values differ before and after the constraints. Sharing one cache would make
        // the turned bones miss it in both passes.
        ComputePass(passes[1], Part::All);
        return;
    }
    // The bones the constraints leave alone come out of the second pass as out of the first, so
    // each bone is computed once: the others before the constraints, the turned ones after.
    ComputePass(passes[0], Part::BeforeReach);
    for (const IkConstraintData& ik : data->ikConstraints) SolveIk(ik, ikMix[static_cast<std::size_t>(ik.index)]);
    ComputePass(passes[0], Part::AfterReach);
}

// Ascending order lets an undriven bone build on its driven parent's matrix. The constraints are
// not solved here.
void Skeleton::UpdateWorldTransformKeepingDriven() {
    const BoneTransform root = RootTransform();
    turns.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (!IsExternallyDriven(static_cast<int>(i))) ComputeWorld(i, root);
}

} // namespace engine
