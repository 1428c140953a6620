#pragma once
// Animation clips and the library that holds a skeleton's clips. Loaded once and shared; the
// per-figure state lives in Skeleton and AnimationState.
//
// Timeline values are absolute local values (the same units as BoneLocal), not offsets from the
// setup pose, so a key reads as the pose it shows. The file format, with its pose library, is
// described in assets/Animations/README.md.
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

// Easing of the segment that starts at a key.
struct Curve {
    enum class Type { Linear, Stepped, Smooth, EaseIn, EaseOut, Bezier };
    Type type = Type::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f; // Bezier control points, 0..1
    // Maps the fraction of the segment's time to the fraction of its value change. Inline: every
    // sampled key of every figure goes through it.
    float Apply(float t) const {
        t = Mathf::Clamp01(t);
        switch (type) {
        case Type::Linear: return t;
        case Type::Stepped: return t >= 1.0f ? 1.0f : 0.0f;
        case Type::Smooth: return t * t * (3.0f - 2.0f * t);
        case Type::EaseIn: return t * t;
        case Type::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case Type::Bezier: return ApplyBezier(t);
        }
        return t;
    }

private:
    float ApplyBezier(float t) const;
};

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    Curve curve;
};

struct BoneTimeline {
    enum class Property { Rotate, X, Y, ScaleX, ScaleY };
    int bone = 0;
    Property property = Property::Rotate;
    std::vector<FloatKey> keys; // sorted by time
    float Sample(float time) const;
};

struct ColorKey {
    float time = 0.0f;
    Color color;
    Curve curve;
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
    Color Sample(float time) const;
};

struct AttachmentKey {
    float time = 0.0f;
    int attachment = -1; // index into the slot's attachments, -1: none
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
    int Sample(float time) const;
};

struct IkMixTimeline {
    int constraint = 0;
    std::vector<FloatKey> keys;
};

// An event name resolved once to a number: listeners compare these rather than strings.
//
//   static const engine::EventId Hit = engine::EventId::Of("Hit");
//   if (event.id == Hit) Strike();
class EventId {
public:
    EventId() = default;
    // The same name gives the same id for the life of the program.
    static EventId Of(std::string_view name);
    bool operator==(const EventId&) const = default;

private:
    explicit EventId(std::uint32_t v) : value(v) {}
    std::uint32_t value = 0; // 0: no event
};

// An event as authored on a clip.
struct EventKey {
    float time = 0.0f;
    std::string name;
    EventId id; // the name, resolved when the clip is read
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class AnimationClip {
public:
    std::string name;
    float duration = 0.0f;
    float mixIn = -1.0f; // cross-fade into this clip, seconds; negative: the library's default
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<IkMixTimeline> ikTimelines;
    std::vector<EventKey> events; // sorted by time

    // Bone timelines whose keys fall at the same times with the same curves (most of a clip's:
    // its keys are whole poses) share one key search and one eased fraction when sampled with
    // a cursor. Worked out when clips are read; call IndexKeys again after changing the bone
    // timelines by hand (a clip that was never indexed is sampled timeline by timeline).
    struct KeyGrid {
        std::vector<float> times;
        std::vector<Curve> curves;
    };
    std::vector<KeyGrid> keyGrids;
    std::vector<int> boneTimelineGrid; // by bone timeline: its key grid
    void IndexKeys();
};

// Where a clip writes its sampled values: one entry per bone, slot and constraint.
struct PoseBuffer {
    std::vector<BoneLocal> bones;
    std::vector<Color> slotColors;
    std::vector<int> slotAttachments;
    std::vector<float> ikMix;
};

// Where the last sample of a clip found each bone and reach timeline's key: the next sample of
// the same clip (a frame later, as a rule) looks there first. Kept by whoever samples a clip
// over and over; any value is safe, a wrong guess only costs the full search.
struct SampleCursor {
    const AnimationClip* clip = nullptr;
    std::vector<int> keys; // key grids (or bone timelines when the clip has none), then reach timelines
};

// Writes the clip's values at time into pose (properties the clip has no timeline for are left).
void SampleClip(const AnimationClip& clip, float time, PoseBuffer& pose);
void SampleClip(const AnimationClip& clip, float time, PoseBuffer& pose, SampleCursor& cursor);

class AnimationLibrary {
public:
    std::shared_ptr<const SkeletonData> skeleton;
    float defaultMix = 0.1f;

    const AnimationClip* Find(std::string_view clipName) const;
    const std::vector<std::unique_ptr<AnimationClip>>& Clips() const { return clips; }
    // Cross-fade length when going from one clip to another.
    float MixDuration(const AnimationClip* from, const AnimationClip& to) const;

    // Parses clips for the given skeleton; on error returns nothing and sets error.
    static std::shared_ptr<const AnimationLibrary> Parse(std::string_view json, std::shared_ptr<const SkeletonData> skeleton,
                                                         std::string& error);
    // Loads (once, then from the cache) by game path, e.g. "Animations/Fighter"; the skeleton is the
    // one the file names. Errors are logged.
    static std::shared_ptr<const AnimationLibrary> Load(std::string_view path);

    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::map<std::string, const AnimationClip*, std::less<>> byName;
};

} // namespace engine
