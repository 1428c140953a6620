#pragma once
// Loaded skeleton description, shared read-only by every figure made from it.
//
// Units: positions and lengths in world units at scale 1, angles in degrees, counter-clockwise.
// Each bone's local values are relative to its parent bone; the root is at the figure's feet.
// The file format is described in assets/Skeletons/README.md.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// Local transform of a bone: what animation timelines write.
struct BoneLocal {
    float rotation = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1; // always before this bone in the list
    float length = 0.0f;
    BoneLocal setup;
    // False: the bone keeps its own rotation relative to the skeleton (feet stay flat on the ground
    // whatever the knee does) while still following its parent's position.
    bool inheritRotation = true;
};

struct AttachmentData {
    enum class Type { Capsule, Circle, Sprite };
    std::string name;
    Type type = Type::Capsule;
    // Placement in the bone's space. Capsule: from (x, y) along the bone's direction turned by
    // rotation, for length, rounded ends of radius (radiusEnd at the far end). Circle: centre at
    // (x, y). Sprite: the sprite's pivot sits at (x, y), turned by rotation and scaled.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float length = 0.0f;
    float radius = 0.0f;
    float radiusEnd = 0.0f;
    // Outline in the attachment's own space (x along the capsule), built at load.
    std::vector<Vector2> outline;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color = Color::White();
    std::vector<AttachmentData> attachments;
    int setupAttachment = -1; // index into attachments, -1: nothing shown
    int FindAttachment(std::string_view attachmentName) const;
};

// Two-bone reach: turns parent and child so that the child's end sits on the target bone.
struct IkConstraintData {
    std::string name;
    int index = 0;
    int parentBone = 0;
    int childBone = 0;
    int target = 0;
    bool bendPositive = true;
    float setupMix = 1.0f;
};

// One body of the ragdoll: a bone turned into a rounded box (or a ball) joined to its parent's body.
struct RagdollBoneData {
    int bone = 0;
    float radius = 0.05f;
    float length = 0.0f; // 0: a ball of radius
    float offset = 0.0f; // ball centre along the bone
    float minAngle = -180.0f; // limits of the bone's local rotation, degrees
    float maxAngle = 180.0f;
    float density = 1.0f;
    float throwFactor = 1.0f; // share of the ragdoll's thrown velocity this body gets
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots; // draw order, back to front
    std::vector<IkConstraintData> ikConstraints;
    std::vector<RagdollBoneData> ragdoll; // parents before children
    float height = 1.8f;

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindIk(std::string_view constraintName) const;

    // Parses the JSON text; on error returns nothing and sets error to a readable reason.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string_view sourceName, std::string& error);
    // Loads (once, then from the cache) by game path, e.g. "Skeletons/Fighter". Errors are logged.
    static std::shared_ptr<const SkeletonData> Load(std::string_view path);
};

} // namespace engine
