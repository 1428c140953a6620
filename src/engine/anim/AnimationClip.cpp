/*
 * Turns a JSON text of poses and clips into timelines of absolute bone, slot and reach values, and
 * samples them at a given time. Loading reads the text, finds the skeleton it names and hands both
 * to the parser, where a compiler flattens clip inheritance, resolves named poses and splits
 * whole-pose keys into one timeline per value. A problem found on the way is thrown and becomes an
 * error string where parsing began. Sampling then searches sorted keys and eases between
 * neighbours. The version with a cursor remembers the last key found and shares one search among
 * bone timelines with equal times and curves, so key indexing has to follow the building of those
 * timelines.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"
#include "engine/math/Mathf.h"
#include "engine/resources/Resources.h"

namespace engine {

EventId EventId::Of(std::string_view name) {
    // Names are few (a handful per clip set) and looked up once each, when clips are read and
    // when listeners name the events they want.
    static std::mutex guard;
    // The transparent comparator lets find take the string_view as it is, so a std::string is
    // built just when a new name is stored.
    static std::map<std::string, std::uint32_t, std::less<>> ids;
    const std::lock_guard lock(guard);
    auto it = ids.find(name);
    // The size is read before the insertion, so the first name gets 1, the second 2, and 0 stays
    // free to mean no event.
    if (it == ids.end()) it = ids.emplace(std::string(name), static_cast<std::uint32_t>(ids.size() + 1)).first;
    return EventId(it->second);
}
namespace {

using Json = nlohmann::json;

// Shared by Parse and Load, which both read the same text and must accept the same syntax.
JsonParseOptions CommentedJson() {
    JsonParseOptions options;
    options.allowComments = true;
    return options;
}

// Thrown by value from the parsing helpers and caught in AnimationLibrary::Parse, which hands the
// message to its caller.
struct ParseError {
    std::string message;
};

// Sane ranges for loaded numbers (seconds, degrees, metres, factors). A pose value beyond them
// would carry infinities into the bone transforms and from there into the ragdoll's physics.
struct Range {
    float min;
    float max;
};
// Key times are divided by speed, so the lower bound of Speed keeps that division away from zero.
// MixTime reaches below zero because a negative mixIn selects the library's default. CurveX stays
// within 0 to 1 so that a bezier's x never runs backwards, which the bisection in ApplyBezier
// relies on; CurveY may leave that range, which lets a curve overshoot.
constexpr Range Time{0.0f, 3600.0f};
constexpr Range Speed{0.001f, 1000.0f};
constexpr Range MixTime{-1.0f, 60.0f};
constexpr Range Angle{-3600.0f, 3600.0f};
constexpr Range Position{-100.0f, 100.0f};
constexpr Range Scale{-100.0f, 100.0f};
constexpr Range Mix{0.0f, 1.0f};
constexpr Range CurveX{0.0f, 1.0f};
constexpr Range CurveY{-10.0f, 10.0f};

// How deep pose references ("$base", lists of names, "extends") may chain. Our clips use three
// or four levels; a longer chain is a broken (or hostile) file, and each level costs stack.
constexpr int MaxReferenceDepth = 32;

// Reads a bare value, such as an array element, under the same range check as a named field. The
// JsonFields object is built on a null value because the number is passed to ReadElement
// separately; what only names it in messages.
float RangedValue(const Json& value, const std::string& where, const char* what, Range range) {
    if (value.is_null()) throw ParseError{where + ": \"" + what + "\" must be a number"};
    float out = 0.0f;
    const Json none;
    JsonFields fields(none, where);
    if (!fields.ReadElement(what, value, out, range.min, range.max)) throw ParseError{fields.Error()};
    return out;
}

// The result starts out as fallback, so that is what comes back when Read succeeds without
// writing. A failed read throws instead of falling back.
float RangedField(const Json& object, const std::string& where, const char* key, float fallback, Range range) {
    float out = fallback;
    JsonFields fields(object, where);
    if (!fields.Read(key, out, range.min, range.max)) throw ParseError{fields.Error()};
    return out;
}

// One coordinate of a cubic bezier whose end points are fixed at 0 and 1, which is why the term
// for the start point is absent. With p1 = 0, p2 = 1 and t = 0.5 it gives 0 + 0.375 + 0.125 = 0.5.
float BezierCoordinate(float t, float p1, float p2) {
    const float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

// Index of the last key at or before time, or -1 when time is before the first key.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key later than time, and the key before that is the answer. For
    // keys at 0, 1 and 2, time 1 lands on index 2 and returns 1, while time -0.5 returns -1. The
    // keys must be sorted by time; an empty list gives -1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Holds the first value before the first key and the last value from the last key on. For linear
// keys (0 s, 10) and (2 s, 30), time 0.5 gives the fraction 0.25 and the value 15. An empty list
// gives 0.
float SampleKeys(const std::vector<FloatKey>& keys, float time) {
    if (keys.empty()) return 0.0f;
    const int i = KeyBefore(keys, time);
    if (i < 0) return keys.front().value;
    if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
    const FloatKey& a = keys[static_cast<std::size_t>(i)];
    const FloatKey& b = keys[static_cast<std::size_t>(i) + 1];
    const float span = b.time - a.time;
    // A span of zero would divide by zero, so it counts as a finished segment and yields the later
    // key's value. The easing is the earlier key's.
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * a.curve.Apply(t);
}

// As SampleKeys, trying the key found last time and the one after it before searching (the same
// key as the search finds, keys being sorted by time).
float SampleKeys(const std::vector<FloatKey>& keys, float time, int& hint) {
    const int n = static_cast<int>(keys.size());
    if (n == 0) return 0.0f;
    const FloatKey* k = keys.data();
    // Tests whether i is the index KeyBefore would return. The bounds come first so that a stale
    // hint cannot read outside the array, and the strict comparison with the next key matches
    // upper_bound: at exactly a key's time, that key is the one found.
    const auto isKeyBefore = [&](int i) {
        return i >= -1 && i < n && (i < 0 || k[i].time <= time) && (i + 1 >= n || time < k[i + 1].time);
    };
    int i = hint;
    if (!isKeyBefore(i)) {
        // In forward play the next key is the likely one, so it is tried before the binary search.
        // After a jump or a loop back to the start the search takes over, and the new index is
        // kept for the next call.
        i = isKeyBefore(i + 1) ? i + 1 : KeyBefore(keys, time);
        hint = i;
    }
    if (i < 0) return k[0].value;
    if (i + 1 >= n) return k[n - 1].value;
    const FloatKey& a = k[i];
    const FloatKey& b = k[i + 1];
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * a.curve.Apply(t);
}

// Writes one field and leaves the bone's others alone, so several timelines can fill the same bone
// in turn.
void SetBoneValue(BoneLocal& b, BoneTimeline::Property property, float v) {
    switch (property) {
    case BoneTimeline::Property::Rotate: b.rotation = v; break;
    case BoneTimeline::Property::X: b.x = v; break;
    case BoneTimeline::Property::Y: b.y = v; break;
    case BoneTimeline::Property::ScaleX: b.scaleX = v; break;
    case BoneTimeline::Property::ScaleY: b.scaleY = v; break;
    }
}

// ---- parsing ------------------------------------------------------------------------------

Curve ParseCurve(const Json& j) {
    // A null falls through the branches below and keeps the default, linear. A string picks a
    // preset, and an array of exactly four numbers gives the bezier control points as x1, y1, x2,
    // y2.
    Curve c;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "linear") c.type = Curve::Type::Linear;
        else if (s == "stepped") c.type = Curve::Type::Stepped;
        else if (s == "smooth") c.type = Curve::Type::Smooth;
        else if (s == "in") c.type = Curve::Type::EaseIn;
        else if (s == "out") c.type = Curve::Type::EaseOut;
        else throw ParseError{"unknown curve \"" + s + "\""};
    } else if (j.is_array() && j.size() == 4) {
        c.type = Curve::Type::Bezier;
        c.cx1 = RangedValue(j[0], "a bezier curve", "x1", CurveX);
        c.cy1 = RangedValue(j[1], "a bezier curve", "y1", CurveY);
        c.cx2 = RangedValue(j[2], "a bezier curve", "x2", CurveX);
        c.cy2 = RangedValue(j[3], "a bezier curve", "y2", CurveY);
    } else if (!j.is_null()) {
        throw ParseError{"a curve is a name or four numbers"};
    }
    return c;
}

// A partial pose: which bone values and constraint mixes it sets.
struct PoseValue {
    // The index p used throughout the compiler follows this order, which must match both the names
    // table in BuildPose and the enumerators of BoneTimeline::Property, since Compile casts one to
    // the other.
    float v[5] = {0, 0, 0, 1, 1}; // rotation, x, y, scaleX, scaleY
    // Kept apart from the values because 0 and 1 are legitimate settings: a bone explicitly turned
    // to 0 differs from one the pose doesn't mention.
    bool has[5] = {false, false, false, false, false};
};
// Keyed by bone and constraint index in the skeleton, not by name.
struct Pose {
    std::map<int, PoseValue> bones;
    std::map<int, float> ikMix;
};

// Resolves references on demand and remembers the results, so poses and clips may refer to one
// another in whatever order the file has them. It keeps pointers into the parsed JSON and a
// reference to the skeleton, so both must outlive it.
class Compiler {
public:
    // Both sections are optional. A missing one leaves its pointer null, and a later reference
    // into it is reported as an unknown name.
    Compiler(const Json& root, const SkeletonData& data) : skeleton(data) {
        if (auto p = root.find("poses"); p != root.end()) {
            if (!p->is_object()) throw ParseError{"\"poses\" must be an object"};
            rawPoses = &*p;
        }
        if (auto c = root.find("clips"); c != root.end()) {
            if (!c->is_object()) throw ParseError{"\"clips\" must be an object"};
            rawClips = &*c;
        }
    }

    // Returns a reference into the poses map. Entries of a std::map stay put when others are
    // added, so the reference survives further poses being resolved.
    const Pose& GetPose(const std::string& name) {
        if (auto it = poses.find(name); it != poses.end()) return it->second;
        if (!rawPoses || !rawPoses->contains(name)) throw ParseError{"unknown pose \"" + name + "\""};
        // The set holds names whose resolution has begun but not ended. If a is based on b and b
        // on a, the second request for a finds its name here and fails rather than recursing. The
        // prefix keeps a pose and a clip of the same name apart in the one set.
        if (!resolving.insert("pose:" + name).second) throw ParseError{"pose \"" + name + "\" extends itself"};
        const DepthGuard guard(*this, "pose \"" + name + "\"");
        Pose pose = BuildPose(rawPoses->at(name), "pose \"" + name + "\"");
        resolving.erase("pose:" + name);
        return poses.emplace(name, std::move(pose)).first->second;
    }

    Pose BuildPose(const Json& j, const std::string& where) {
        if (!j.is_object()) throw ParseError{where + " must be an object"};
        Pose pose;
        // The base goes in before the pose's own entries, so those override it wherever "$base"
        // stands in the object.
        if (auto base = j.find("$base"); base != j.end()) MergeNamed(pose, *base);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "$base") continue;
            // Constraints are looked up before bones, so a name used for both means the
            // constraint.
            if (const int ik = skeleton.FindIk(key); ik >= 0) {
                const Json& v = it.value();
                pose.ikMix[ik] = v.is_object() ? RangedField(v, where + ": reach \"" + key + "\"", "mix", 0.0f, Mix)
                                               : RangedValue(v, where, key.c_str(), Mix);
                continue;
            }
            const int bone = skeleton.FindBone(key);
            if (bone < 0) throw ParseError{where + " names an unknown bone \"" + key + "\""};
            // This fetches the entry the base may already have filled, and just the properties
            // named below change. With a base of r 30 and x 2, an own entry of x 5 leaves r 30 and
            // x 5.
            PoseValue& pv = pose.bones[bone];
            const Json& v = it.value();
            // A bare number is shorthand for the rotation.
            if (v.is_number()) {
                pv.v[0] = RangedValue(v, where + ": bone \"" + key + "\"", "r", Angle);
                pv.has[0] = true;
                continue;
            }
            if (!v.is_object()) throw ParseError{where + ": bone \"" + key + "\" needs a number or an object"};
            static const char* names[5] = {"r", "x", "y", "sx", "sy"};
            static const Range ranges[5] = {Angle, Position, Position, Scale, Scale};
            const std::string boneWhere = where + ": bone \"" + key + "\"";
            for (int p = 0; p < 5; ++p)
                if (auto f = v.find(names[p]); f != v.end()) {
                    pv.v[p] = RangedValue(*f, boneWhere, names[p], ranges[p]);
                    pv.has[p] = true;
                }
            // Read after "sx" and "sy", so the uniform scale wins over them: sx 2 together with s
            // 3 gives 3 on both axes.
            if (auto s = v.find("s"); s != v.end()) {
                pv.v[3] = pv.v[4] = RangedValue(*s, boneWhere, "s", Scale);
                pv.has[3] = pv.has[4] = true;
            }
        }
        return pose;
    }

    // Works property by property: what from sets replaces the value in into, and what it leaves
    // unset survives there. The later merge therefore wins, and the order of calls matters.
    void Merge(Pose& into, const Pose& from) {
        for (const auto& [bone, value] : from.bones) {
            PoseValue& target = into.bones[bone];
            for (int p = 0; p < 5; ++p)
                if (value.has[p]) {
                    target.v[p] = value.v[p];
                    target.has[p] = true;
                }
        }
        for (const auto& [ik, mix] : from.ikMix) into.ikMix[ik] = mix;
    }

    // Names in a list are merged from left to right, so a later pose overrides an earlier one
    // where both set the same property. Lists may nest, and each nested list counts as a level. A
    // chain of bases spends two levels a link, one here and one in GetPose, unless the pose is
    // already resolved.
    void MergeNamed(Pose& into, const Json& names) {
        const DepthGuard guard(*this, "a pose reference");
        if (names.is_string()) {
            Merge(into, GetPose(names.get<std::string>()));
        } else if (names.is_array()) {
            for (const Json& n : names) MergeNamed(into, n);
        } else {
            throw ParseError{"a pose reference is a name or a list of names"};
        }
    }

    // The clip's JSON with "extends" applied (own keys replace the base's).
    // Each clip is flattened once, so a chain is walked once rather than once per clip on it.
    const Json& Flatten(const std::string& name) {
        if (auto done = flattened.find(name); done != flattened.end()) return done->second;
        if (!rawClips || !rawClips->contains(name)) throw ParseError{"unknown clip \"" + name + "\""};
        const Json& raw = rawClips->at(name);
        if (!raw.is_object()) throw ParseError{"clip \"" + name + "\" must be an object"};
        auto ext = raw.find("extends");
        if (ext == raw.end()) return flattened.emplace(name, raw).first->second;
        if (!ext->is_string()) throw ParseError{"clip \"" + name + "\": \"extends\" must be a clip name"};
        if (!resolving.insert("clip:" + name).second) throw ParseError{"clip \"" + name + "\" extends itself"};
        const DepthGuard guard(*this, "clip \"" + name + "\"");
        // This copies the flattened base, because the base's own entry must stay unchanged for
        // other clips that extend it.
        Json merged = Flatten(ext->get<std::string>());
        resolving.erase("clip:" + name);
        // Replacement is by whole top-level key, not by a deep merge: a clip with its own "keys"
        // drops the base's entire list, while a speed or overlay it doesn't mention is inherited.
        // "extends" is skipped, as it has been applied by now.
        for (auto it = raw.begin(); it != raw.end(); ++it)
            if (it.key() != "extends") merged[it.key()] = it.value();
        return flattened.emplace(name, std::move(merged)).first->second;
    }

    // Builds the finished clip in seconds of play time. Bone and reach keys are first gathered per
    // value in maps, then moved into timelines, while slots and events go straight into the clip.
    std::unique_ptr<AnimationClip> Compile(const std::string& name) {
        const Json& j = Flatten(name);
        auto clip = std::make_unique<AnimationClip>();
        clip->name = name;
        const std::string where = "clip \"" + name + "\"";
        // Each time read below is divided by this, so a key at t 1 in a clip of speed 2 plays at
        // 0.5 seconds.
        const float speed = RangedField(j, where, "speed", 1.0f, Speed);
        clip->mixIn = RangedField(j, where, "mixIn", -1.0f, MixTime);
        // Tracks the latest key or event time, already divided by speed. It serves as the duration
        // when the file gives none, and as the least duration accepted otherwise.
        float end = 0.0f;

        // Resolved once here and merged into each key below. With no keys it has no effect, since
        // it makes none of its own.
        Pose overlay;
        if (auto o = j.find("overlay"); o != j.end()) MergeNamed(overlay, *o);

        // Keyed by bone and property index, so the timelines come out ordered by bone and then by
        // property.
        std::map<std::pair<int, int>, std::vector<FloatKey>> boneKeys;
        std::map<int, std::vector<FloatKey>> ikKeys;
        if (auto keys = j.find("keys"); keys != j.end()) {
            if (!keys->is_array()) throw ParseError{where + ": keys must be an array"};
            // Starts below zero so that a first key at time 0 passes the test for increasing
            // times.
            float last = -1.0f;
            for (const Json& k : *keys) {
                if (!k.is_object() || !k.contains("t")) throw ParseError{where + ": every key needs a time t >= 0"};
                const float t = RangedField(k, where + " key", "t", 0.0f, Time) / speed;
                // Equal times are refused as well, so two neighbouring keys always have a positive
                // span. The comparison is made after the division by speed, on the values that are
                // stored.
                if (t <= last) throw ParseError{where + ": key times must increase"};
                last = t;
                end = std::max(end, t);
                Pose pose;
                if (auto p = k.find("pose"); p != k.end()) MergeNamed(pose, *p);
                if (auto s = k.find("set"); s != k.end()) Merge(pose, BuildPose(*s, where));
                // Merged last, so the overlay overrides both the named pose and the key's own
                // "set" values.
                Merge(pose, overlay);
                // One curve serves each value set at this key, which is what lets many bone
                // timelines share a key grid later.
                const Curve curve = k.contains("curve") ? ParseCurve(k.at("curve")) : Curve{};
                // A property gets a key only where the pose sets it. If a rotation is set at 0 and
                // 2 seconds but not at 1, its timeline has two keys and eases straight across,
                // using the curve of the key at 0.
                for (const auto& [bone, value] : pose.bones)
                    for (int p = 0; p < 5; ++p)
                        if (value.has[p]) boneKeys[{bone, p}].push_back({t, value.v[p], curve});
                for (const auto& [ik, mix] : pose.ikMix) ikKeys[ik].push_back({t, mix, curve});
            }
        }
        for (auto& [id, keys] : boneKeys) {
            BoneTimeline tl;
            tl.bone = id.first;
            // Relies on the property indices 0 to 4 matching the order of the enumerators.
            tl.property = static_cast<BoneTimeline::Property>(id.second);
            tl.keys = std::move(keys);
            clip->boneTimelines.push_back(std::move(tl));
        }
        for (auto& [ik, keys] : ikKeys) clip->ikTimelines.push_back({ik, std::move(keys)});

        if (auto slots = j.find("slots"); slots != j.end()) {
            for (auto it = slots->begin(); it != slots->end(); ++it) {
                const int slot = skeleton.FindSlot(it.key());
                if (slot < 0) throw ParseError{where + " names an unknown slot \"" + it.key() + "\""};
                const SlotData& sd = skeleton.slots[static_cast<std::size_t>(slot)];
                const Json& sj = it.value();
                if (auto a = sj.find("attachment"); a != sj.end()) {
                    SlotAttachmentTimeline tl;
                    tl.slot = slot;
                    for (const Json& key : *a) {
                        // A key is an array of time and attachment name. If an element is missing,
                        // at throws a JSON exception, which Parse catches along with ParseError.
                        const float t = RangedValue(key.at(0), where + ": slot \"" + sd.name + "\"", "t", Time) / speed;
                        // An entry that isn't a string, such as null, keeps -1 and so shows no
                        // attachment from that time on. A string that names no attachment of this
                        // slot is an error instead.
                        int index = -1;
                        if (key.at(1).is_string()) {
                            index = sd.FindAttachment(key.at(1).get<std::string>());
                            if (index < 0) throw ParseError{where + ": slot \"" + sd.name + "\" has no such attachment"};
                        }
                        tl.keys.push_back({t, index});
                        end = std::max(end, t);
                    }
                    clip->attachmentTimelines.push_back(std::move(tl));
                }
                if (auto c = sj.find("color"); c != sj.end()) {
                    SlotColorTimeline tl;
                    tl.slot = slot;
                    for (const Json& key : *c) {
                        const float t = RangedValue(key.at(0), where + ": slot \"" + sd.name + "\"", "t", Time) / speed;
                        auto color = Color::FromHex(key.at(1).get<std::string>());
                        if (!color) throw ParseError{where + ": bad colour"};
                        // The third element is optional; without it the segment to the next key is
                        // linear.
                        tl.keys.push_back({t, *color, key.size() > 2 ? ParseCurve(key.at(2)) : Curve{}});
                        end = std::max(end, t);
                    }
                    clip->colorTimelines.push_back(std::move(tl));
                }
            }
        }

        if (auto events = j.find("events"); events != j.end()) {
            for (const Json& e : *events) {
                EventKey key;
                if (!e.is_object() || !e.contains("t")) throw ParseError{where + ": every event needs a time t >= 0"};
                const std::string eventWhere = where + " event";
                key.time = RangedField(e, eventWhere, "t", 0.0f, Time) / speed;
                JsonFields fields(e, eventWhere);
                // The chain stops at the first field that fails, so Error describes that one.
                if (!fields.Read("name", key.name) || !fields.Read("int", key.intValue) ||
                    !fields.Read("float", key.floatValue) || !fields.Read("string", key.stringValue))
                    throw ParseError{fields.Error()};
                if (key.name.empty()) throw ParseError{eventWhere + " needs a \"name\""};
                key.id = EventId::Of(key.name);
                end = std::max(end, key.time);
                clip->events.push_back(std::move(key));
            }
            // Events may be written in any order in the file. The stable sort keeps those with
            // equal times in the order they were written.
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
        }
        // A written duration is in the file's time and is divided by speed, while end has been
        // divided already. At speed 2, a duration of 4 gives 2 seconds.
        clip->duration = j.contains("duration") ? RangedField(j, where, "duration", end, Time) / speed : end;
        if (clip->duration < end) throw ParseError{where + ": duration is shorter than its keys"};
        // Has to come after the last change to the bone timelines, because the grids copy their
        // times and curves.
        clip->IndexKeys();
        return clip;
    }

    // Null when the file has no "clips"; Parse walks it to compile each clip by name.
    const Json* rawClips = nullptr;

private:
    // Counts the levels of references being resolved; past the limit the file is refused.
    class DepthGuard {
    public:
        DepthGuard(Compiler& compilerValue, const std::string& what) : compiler(compilerValue) {
            if (++compiler.depth > MaxReferenceDepth) {
                // When a constructor throws, the destructor doesn't run, so the count is taken
                // back by hand here.
                --compiler.depth;
                throw ParseError{what + ": references nest deeper than " + std::to_string(MaxReferenceDepth) + " levels"};
            }
        }
        ~DepthGuard() { --compiler.depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        Compiler& compiler;
    };

    const SkeletonData& skeleton;
    const Json* rawPoses = nullptr;
    // Finished poses by name, so a pose used by many keys is built once.
    std::map<std::string, Pose> poses;
    std::map<std::string, Json> flattened;
    // Names being resolved at the moment, used to detect cycles; a name is removed once its result
    // is complete.
    std::set<std::string> resolving;
    int depth = 0;
};

} // namespace

float Curve::ApplyBezier(float t) const {
    // Find the curve parameter whose x is t, then return its y.
    float lo = 0.0f, hi = 1.0f, u = t;
    // Bisection works because x never falls as u grows while both x control points lie within 0 to
    // 1. Twenty halvings narrow u to about a millionth of the range.
    for (int i = 0; i < 20; ++i) {
        u = (lo + hi) * 0.5f;
        if (BezierCoordinate(u, cx1, cx2) < t) lo = u;
        else hi = u;
    }
    return BezierCoordinate(u, cy1, cy2);
}

float BoneTimeline::Sample(float time) const { return SampleKeys(keys, time); }

// White for an empty timeline; otherwise the end colours are held outside the keys and blended
// between them, with the earlier key's easing.
Color SlotColorTimeline::Sample(float time) const {
    if (keys.empty()) return Color::White();
    const int i = KeyBefore(keys, time);
    if (i < 0) return keys.front().color;
    if (i + 1 >= static_cast<int>(keys.size())) return keys.back().color;
    const ColorKey& a = keys[static_cast<std::size_t>(i)];
    const ColorKey& b = keys[static_cast<std::size_t>(i) + 1];
    const float span = b.time - a.time;
    return Color::Lerp(a.color, b.color, a.curve.Apply(span > 0.0f ? (time - a.time) / span : 1.0f));
}

// Attachments switch rather than blend: each key holds until the next one's time. Before the first
// key, the index -1 is raised to 0, so the first attachment already shows.
int SlotAttachmentTimeline::Sample(float time) const {
    if (keys.empty()) return -1;
    const int i = KeyBefore(keys, time);
    return keys[static_cast<std::size_t>(std::max(i, 0))].attachment;
}

// Searches each timeline afresh and keeps no state. The buffers must already be sized for the
// skeleton, since entries are written by index without a check.
void SampleClip(const AnimationClip& clip, float time, PoseBuffer& pose) {
    for (const BoneTimeline& tl : clip.boneTimelines)
        SetBoneValue(pose.bones[static_cast<std::size_t>(tl.bone)], tl.property, tl.Sample(time));
    for (const SlotColorTimeline& tl : clip.colorTimelines) pose.slotColors[static_cast<std::size_t>(tl.slot)] = tl.Sample(time);
    for (const SlotAttachmentTimeline& tl : clip.attachmentTimelines)
        pose.slotAttachments[static_cast<std::size_t>(tl.slot)] = tl.Sample(time);
    for (const IkMixTimeline& tl : clip.ikTimelines) pose.ikMix[static_cast<std::size_t>(tl.constraint)] = SampleKeys(tl.keys, time);
}

// Gives the same values as the overload without a cursor, but keeps the bone and reach searches
// from starting over on each call. Colours and attachments are still searched in full.
void SampleClip(const AnimationClip& clip, float time, PoseBuffer& pose, SampleCursor& cursor) {
    // A clip that was never indexed has an empty grid list, so the sizes differ and the timeline
    // by timeline path is taken.
    const bool indexed = clip.boneTimelineGrid.size() == clip.boneTimelines.size() && !clip.boneTimelines.empty();
    const std::size_t searches = indexed ? clip.keyGrids.size() : clip.boneTimelines.size();
    // The cursor's entries mean something for one clip's layout alone, so another clip or a
    // changed number of entries resets it. The zeros are just a first guess, which the searches
    // check before use.
    if (cursor.clip != &clip || cursor.keys.size() != searches + clip.ikTimelines.size()) {
        cursor.clip = &clip;
        cursor.keys.assign(searches + clip.ikTimelines.size(), 0);
    }
    int* hint = cursor.keys.data();
    if (indexed) {
        // Per grid: the key before time (-1: before the first) and the eased fraction to the next.
        constexpr std::size_t MaxGrids = 16;
        int gridKey[MaxGrids];
        float gridFraction[MaxGrids];
        // The arrays above live on the stack, so they hold a fixed number of grids. Timelines
        // whose grid lies beyond it are sampled on their own further down.
        const std::size_t grids = std::min(clip.keyGrids.size(), MaxGrids);
        for (std::size_t g = 0; g < grids; ++g) {
            const AnimationClip::KeyGrid& grid = clip.keyGrids[g];
            const int n = static_cast<int>(grid.times.size());
            const float* t = grid.times.data();
            const auto isKeyBefore = [&](int i) {
                return i >= -1 && i < n && (i < 0 || t[i] <= time) && (i + 1 >= n || time < t[i + 1]);
            };
            int i = hint[g];
            if (!isKeyBefore(i)) {
                i = isKeyBefore(i + 1) ? i + 1 : static_cast<int>(std::upper_bound(t, t + n, time) - t) - 1;
                hint[g] = i;
            }
            gridKey[g] = i;
            // The fraction is set only when time lies between two keys. The loop below reads it
            // under the same condition, since a timeline has as many keys as its grid has times.
            if (i >= 0 && i + 1 < n) {
                const float span = t[i + 1] - t[i];
                // The easing is worked out once per grid, which spares repeated bezier bisections
                // when many bones share the curve.
                gridFraction[g] = grid.curves[static_cast<std::size_t>(i)].Apply(span > 0.0f ? (time - t[i]) / span : 1.0f);
            }
        }
        for (std::size_t k = 0; k < clip.boneTimelines.size(); ++k) {
            const BoneTimeline& tl = clip.boneTimelines[k];
            const auto g = static_cast<std::size_t>(clip.boneTimelineGrid[k]);
            float v;
            if (g >= grids) {
                v = tl.Sample(time);
            } else {
                const int i = gridKey[g];
                const int n = static_cast<int>(tl.keys.size());
                if (n == 0) v = 0.0f;
                else if (i < 0) v = tl.keys.front().value;
                else if (i + 1 >= n) v = tl.keys.back().value;
                else {
                    const FloatKey& a = tl.keys[static_cast<std::size_t>(i)];
                    v = a.value + (tl.keys[static_cast<std::size_t>(i) + 1].value - a.value) * gridFraction[g];
                }
            }
            SetBoneValue(pose.bones[static_cast<std::size_t>(tl.bone)], tl.property, v);
        }
        // Skips one entry per grid, including grids beyond the array limit, so that the reach
        // timelines find their own hints.
        hint += searches;
    } else {
        for (const BoneTimeline& tl : clip.boneTimelines)
            SetBoneValue(pose.bones[static_cast<std::size_t>(tl.bone)], tl.property, SampleKeys(tl.keys, time, *hint++));
    }
    for (const SlotColorTimeline& tl : clip.colorTimelines) pose.slotColors[static_cast<std::size_t>(tl.slot)] = tl.Sample(time);
    for (const SlotAttachmentTimeline& tl : clip.attachmentTimelines)
        pose.slotAttachments[static_cast<std::size_t>(tl.slot)] = tl.Sample(time);
    for (const IkMixTimeline& tl : clip.ikTimelines)
        pose.ikMix[static_cast<std::size_t>(tl.constraint)] = SampleKeys(tl.keys, time, *hint++);
}

// Gives each bone timeline the index of a grid with its exact times and curves, adding a grid when
// none fits. If a rotation and an x timeline both have keys at 0 and 1 with equal curves, both get
// grid 0; a scale keyed at 0 alone gets grid 1. It starts from empty lists, so it can be run
// again.
void AnimationClip::IndexKeys() {
    keyGrids.clear();
    boneTimelineGrid.clear();
    // Compares bits rather than values: timelines share a grid only if their inputs are identical,
    // so sharing doesn't alter a sampled result. 0.0 and -0.0 count as different here.
    const auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; };
    const auto sameCurve = [&](const Curve& a, const Curve& b) {
        return a.type == b.type && sameBits(a.cx1, b.cx1) && sameBits(a.cy1, b.cy1) && sameBits(a.cx2, b.cx2) &&
               sameBits(a.cy2, b.cy2);
    };
    for (const BoneTimeline& tl : boneTimelines) {
        int found = -1;
        for (std::size_t g = 0; g < keyGrids.size() && found < 0; ++g) {
            const KeyGrid& grid = keyGrids[g];
            bool same = grid.times.size() == tl.keys.size();
            for (std::size_t k = 0; same && k < tl.keys.size(); ++k)
                same = sameBits(grid.times[k], tl.keys[k].time) && sameCurve(grid.curves[k], tl.keys[k].curve);
            if (same) found = static_cast<int>(g);
        }
        if (found < 0) {
            KeyGrid grid;
            for (const FloatKey& k : tl.keys) {
                grid.times.push_back(k.time);
                grid.curves.push_back(k.curve);
            }
            keyGrids.push_back(std::move(grid));
            found = static_cast<int>(keyGrids.size()) - 1;
        }
        boneTimelineGrid.push_back(found);
    }
}

// Returns null for an unknown name. The library owns the clip, so the pointer is good for as long
// as the library lives.
const AnimationClip* AnimationLibrary::Find(std::string_view clipName) const {
    auto it = byName.find(clipName);
    return it == byName.end() ? nullptr : it->second;
}

// With nothing to fade from, the clip starts at once. A mixIn of exactly 0 is a setting of its
// own, a hard cut, and doesn't select the default.
float AnimationLibrary::MixDuration(const AnimationClip* from, const AnimationClip& to) const {
    if (!from) return 0.0f;
    return to.mixIn >= 0.0f ? to.mixIn : defaultMix;
}

std::shared_ptr<const AnimationLibrary> AnimationLibrary::Parse(std::string_view json, std::shared_ptr<const SkeletonData> skeleton,
                                                                std::string& error) {
    if (!skeleton) {
        error = "no skeleton";
        return nullptr;
    }
    try {
        std::string problem;
        // Has to outlive the compiler below, which points into it.
        const std::optional<Json> parsed = ParseJson(json, problem, CommentedJson());
        if (!parsed) throw ParseError{problem};
        const Json& root = *parsed;
        if (!root.is_object()) throw ParseError{"the top level is not an object"};
        auto library = std::make_shared<AnimationLibrary>();
        library->skeleton = skeleton;
        library->defaultMix = RangedField(root, "the animations", "defaultMix", 0.1f, MixTime);
        Compiler compiler(root, *skeleton);
        if (compiler.rawClips)
            for (auto it = compiler.rawClips->begin(); it != compiler.rawClips->end(); ++it) {
                library->clips.push_back(compiler.Compile(it.key()));
                // The map points at the clip itself, not at its slot in the vector, so the pointer
                // holds when the vector grows.
                library->byName[it.key()] = library->clips.back().get();
            }
        return library;
    } catch (const ParseError& e) {
        // One bad clip fails the whole library: the partly filled one is dropped and null is
        // returned after either handler.
        error = e.message;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return nullptr;
}

std::shared_ptr<const AnimationLibrary> AnimationLibrary::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const AnimationLibrary>, std::less<>> cache;
    // Later calls with the same path share one library. Failed loads aren't stored, so the next
    // call tries again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error("[Animation] no animations at \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::string skeletonPath;
    std::string problem;
    // This first pass over the text is made just to learn which skeleton it names, because Parse
    // needs the skeleton up front and reads the text again itself.
    const std::optional<Json> parsed = ParseJson(*text, problem, CommentedJson());
    const Json none;
    JsonFields fields(parsed ? *parsed : none, "the animations");
    if (!parsed || !fields.Read("skeleton", skeletonPath)) {
        Log::Error("[Animation] \"" + std::string(path) + "\": " + (parsed ? fields.Error() : problem));
        return nullptr;
    }
    auto skeleton = SkeletonData::Load(skeletonPath);
    if (!skeleton) {
        Log::Error("[Animation] \"" + std::string(path) + "\" needs the skeleton \"" + skeletonPath + "\"");
        return nullptr;
    }
    std::string error;
    // The library keeps a share of the skeleton, so the indices in its timelines stay meaningful
    // for as long as it is held.
    auto library = Parse(*text, skeleton, error);
    if (!library) {
        Log::Error("[Animation] \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    cache.emplace(std::string(path), library);
    return library;
}

} // namespace engine
