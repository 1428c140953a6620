#pragma once
// One figure's pose: bone transforms, slot colours and attachments, made from shared SkeletonData.
// World transforms here are in skeleton space (the figure's own object space: y up, origin at the
// feet); the owning component's object transform places the figure in the scene.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Sprite;

// 2D affine transform: x' = a*x + b*y + tx, y' = c*x + d*y + ty.
struct BoneTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    BoneTransform operator*(const BoneTransform& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, a * o.tx + b * o.ty + tx,
                c * o.tx + d * o.ty + ty};
    }
    BoneTransform Inverse() const;
    float Determinant() const { return a * d - b * c; }
    // Angle of the transformed x axis, degrees.
    float RotationX() const;
    static BoneTransform Make(float x, float y, float rotationDegrees, float scaleX, float scaleY);
};

struct Bone {
    const BoneData* data = nullptr;
    BoneLocal local;
    BoneTransform world; // skeleton space
    Vector2 WorldPosition() const { return {world.tx, world.ty}; }
    float WorldRotation() const { return world.RotationX(); }
};

struct Slot {
    const SlotData* data = nullptr;
    Color color = Color::White();     // written by animation
    Color runtimeColor = Color::White(); // set by the game, never touched by animation
    int attachment = -1;
    std::shared_ptr<const Sprite> sprite; // shown by the slot's sprite attachment
    bool hidden = false;                  // set by the game: draws nothing while set
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data; }

    std::vector<Bone>& Bones() { return bones; }
    const std::vector<Bone>& Bones() const { return bones; }
    std::vector<Slot>& Slots() { return slots; }
    const std::vector<Slot>& Slots() const { return slots; }
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;
    std::vector<float>& IkMix() { return ikMix; }

    // Horizontal mirroring: the figure faces -x instead of +x.
    void SetFlipX(bool flip) { flipX = flip; }
    bool FlipX() const { return flipX; }

    // Shows a picture in a slot's sprite attachment (the pivot of the sprite sits on the
    // attachment's point). nullptr clears it. False (logged) when the slot does not exist or has
    // no sprite attachment.
    bool SetAttachmentSprite(std::string_view slotName, std::shared_ptr<const Sprite> sprite);
    // A colour multiplied into one slot on top of the animation's colour.
    bool SetSlotColor(std::string_view slotName, Color color);
    bool SetSlotHidden(std::string_view slotName, bool hidden);

    // Bones, slot colours and attachments back to the setup pose (runtime sprites and colours stay).
    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Computes every bone's world transform from the local values, then solves the reach
    // constraints and recomputes.
    void UpdateWorldTransform();
    // Root transform of skeleton space: the mirroring.
    BoneTransform RootTransform() const;

    // Bones whose world transform an outside driver (the ragdoll) sets; they and their children
    // are not recomputed from local values while set.
    void SetExternallyDriven(std::vector<bool> flags) { external = std::move(flags); }
    void ClearExternallyDriven() { external.clear(); }
    bool IsExternallyDriven(int bone) const { return !external.empty() && external[static_cast<std::size_t>(bone)]; }
    // Recomputes world transforms of bones not driven from outside, keeping the driven ones.
    void UpdateWorldTransformKeepingDriven();

private:
    // What UpdateWorldTransform computed last time: each bone's local values and the world
    // transform made of them. A bone whose local values, parent and root are as they were gets
    // its world transform back instead of recomputing it: the same numbers, as the same arithmetic
    // on the same inputs gives them. A running figure moves most bones, a standing one few.
    // (Rigs whose reach constraints read bones the constraints turn pose in two passes, with a
    // cache each.)
    struct PassCache {
        bool valid = false;
        BoneTransform root;
        std::vector<BoneLocal> local;
        std::vector<BoneTransform> world;
    };
    // A bone's rotation and scale part of its local matrix, kept while those values stay (a
    // bone that only moves needs no new sine and cosine).
    struct TurnCache {
        float rotation = 0.0f, scaleX = 0.0f, scaleY = 0.0f;
        float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
        bool valid = false;
    };
    // Which bones one ComputePass call covers.
    enum class Part { All, BeforeReach, AfterReach };
    void ComputePass(PassCache& cache, Part part);
    void ComputeBones(PassCache& cache, const std::vector<int>& which, const BoneTransform& root, bool all);
    void ComputeWorld(std::size_t index, const BoneTransform& root);
    static void PoseBone(Bone& bone, const Bone* parent, TurnCache& turn, const BoneTransform& root);
    void SolveIk(const IkConstraintData& ik, float mix);

    std::shared_ptr<const SkeletonData> data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<float> ikMix;
    std::vector<bool> external;
    bool flipX = false;
    PassCache passes[2];
    std::vector<TurnCache> turns;
    std::vector<unsigned char> recomputed; // scratch of ComputePass, by bone
    // The bones the reach constraints may turn, with everything below them, are afterReach. Their
    // world transform before the constraints is read by nobody when no constraint's target or
    // frame is among them (reachSplit), so they are computed once, after the constraints.
    bool reachSplit = false;
    std::vector<int> allBones, beforeReach, afterReach; // bone indices in order, by Part
};

} // namespace engine
