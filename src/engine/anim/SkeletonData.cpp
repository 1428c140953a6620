/*
 * Turns skeleton JSON text into a SkeletonData whose cross references are list indices rather than
 * names. Load looks in a cache, reads the text and hands it to Parse, which runs ParseJson and
 * then ParseRoot. ParseRoot reads bones first, because reach constraints, slots and ragdoll
 * entries all resolve their bone names through FindBone. Helpers report a bad value by throwing
 * ParseError, and Parse turns that into a message and a null result, so a half-filled skeleton is
 * not handed out.
 */
#include "engine/anim/SkeletonData.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"
#include "engine/math/Mathf.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Points of a capsule from (0,0) to (length,0) with rounded ends, counter-clockwise.
std::vector<Vector2> CapsuleOutline(float length, float r0, float r1, int segments) {
    // Both arcs include their two end points, so there are 2 * (segments + 1) points, and the
    // straight sides are simply the gaps between the arcs. With length 1, r0 0.1 and r1 0.05 the
    // list runs from (1, -0.05) round to (1, 0.05), then from (0, 0.1) round to (0, -0.1).
    // segments is a divisor and must be above 0.
    std::vector<Vector2> out;
    out.reserve(static_cast<std::size_t>(segments + 1) * 2);
    for (int i = 0; i <= segments; ++i) { // far end, -90 .. 90 degrees
        const float a = (-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(segments)) * Mathf::Deg2Rad;
        out.push_back({length + std::cos(a) * r1, std::sin(a) * r1});
    }
    for (int i = 0; i <= segments; ++i) { // near end, 90 .. 270 degrees
        const float a = (90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(segments)) * Mathf::Deg2Rad;
        out.push_back({std::cos(a) * r0, std::sin(a) * r0});
    }
    return out;
}

// Points of a circle around (0,0), counter-clockwise. The loop stops before 360 degrees so that
// the first point is not repeated; whoever draws the outline has to join the last point back to
// the first. segments must be above 0.
std::vector<Vector2> CircleOutline(float radius, int segments) {
    std::vector<Vector2> out;
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 360.0f * static_cast<float>(i) / static_cast<float>(segments) * Mathf::Deg2Rad;
        out.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    return out;
}

// Carries a readable reason from any depth of the parser up to SkeletonData::Parse. It does not
// derive from std::exception, so a new caller of these helpers needs its own catch for it.
struct ParseError {
    std::string message;
};

// Sane ranges for loaded numbers, in metres, degrees and plain factors; the figure is 1.8 m
// tall. Anything outside is a broken file: such values reach the physics engine through the
// ragdoll, and its assertions stop the program on an infinite position or a massless body.
struct Range {
    float min;
    float max;
};
constexpr Range Position{-100.0f, 100.0f};
constexpr Range Length{0.0f, 100.0f};
// Ten full turns either way, so angles beyond 360 degrees still load.
constexpr Range Angle{-3600.0f, 3600.0f};
constexpr Range JointAngle{-720.0f, 720.0f};
// Negative factors pass on purpose of the range: they mirror a bone or attachment, and the ragdoll
// code tests for that by the sign of the determinant.
constexpr Range Scale{-100.0f, 100.0f};
// Below the physics engine's linear slop (5 mm) a body has no usable mass or shape.
constexpr Range Radius{0.005f, 10.0f};
constexpr Range Density{0.01f, 1000.0f};
constexpr Range Factor{-100.0f, 100.0f};
constexpr Range Mix{0.0f, 1.0f};
constexpr Range Height{0.01f, 100.0f};

// Reads an optional number. The fallback is put into value before the read, so it is what remains
// when Read succeeds without writing. The where text names the owner in the error message.
float Num(const Json& j, const std::string& where, const char* key, float fallback, Range range) {
    float value = fallback;
    JsonFields fields(j, where);
    if (!fields.Read(key, value, range.min, range.max)) throw ParseError{fields.Error()};
    return value;
}

// Reads a required string; there is no fallback. In nlohmann::json find on anything but an object
// gives end(), so a list entry that is, say, a number also ends in the "missing string" error
// instead of needing its own check.
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) throw ParseError{std::string("missing string \"") + key + "\""};
    return it->get<std::string>();
}

// Builds one attachment with its outline ready to draw. Placement is read the same way for each
// type; the size fields are read only for the shapes that use them.
AttachmentData ParseAttachment(const std::string& name, const Json& j) {
    if (!j.is_object()) throw ParseError{"attachment \"" + name + "\" is not an object"};
    AttachmentData a;
    a.name = name;
    const std::string where = "attachment \"" + name + "\"";
    // An attachment without a "type" is a capsule.
    std::string type = "capsule";
    JsonFields fields(j, where);
    if (!fields.Read("type", type)) throw ParseError{fields.Error()};
    a.x = Num(j, where, "x", 0.0f, Position);
    a.y = Num(j, where, "y", 0.0f, Position);
    a.rotation = Num(j, where, "rotation", 0.0f, Angle);
    a.scaleX = Num(j, where, "scaleX", 1.0f, Scale);
    a.scaleY = Num(j, where, "scaleY", 1.0f, Scale);
    if (type == "capsule") {
        a.type = AttachmentData::Type::Capsule;
        a.length = Num(j, where, "length", 0.0f, Length);
        a.radius = Num(j, where, "radius", 0.05f, Radius);
        // The far end falls back to the near radius just read, so radius must be read first. A
        // file giving only radius 0.08 gets 0.08 at both ends.
        a.radiusEnd = Num(j, where, "radiusEnd", a.radius, Radius);
        if (a.radius <= 0.0f || a.radiusEnd <= 0.0f || a.length < 0.0f)
            throw ParseError{"capsule \"" + name + "\" needs a positive radius and a length >= 0"};
        // Eight segments per end give 2 * 9 = 18 points.
        a.outline = CapsuleOutline(a.length, a.radius, a.radiusEnd, 8);
    } else if (type == "circle") {
        a.type = AttachmentData::Type::Circle;
        a.radius = Num(j, where, "radius", 0.1f, Radius);
        if (a.radius <= 0.0f) throw ParseError{"circle \"" + name + "\" needs a positive radius"};
        // 24 points, one every 15 degrees.
        a.outline = CircleOutline(a.radius, 24);
    } else if (type == "sprite") {
        // A sprite keeps an empty outline; its size comes from the slot's sprite when it is drawn.
        a.type = AttachmentData::Type::Sprite;
    } else {
        throw ParseError{"attachment \"" + name + "\" has unknown type \"" + type + "\""};
    }
    return a;
}

// Fills the skeleton section by section and throws on the first problem. Indices are given out as
// list positions, so entries must not be reordered or removed afterwards.
std::shared_ptr<SkeletonData> ParseRoot(const Json& root, std::string_view sourceName) {
    if (!root.is_object()) throw ParseError{"the top level is not an object"};
    auto data = std::make_shared<SkeletonData>();
    data->name = root.value("name", std::string(sourceName));
    data->height = Num(root, "the skeleton", "height", 1.8f, Height);

    // "bones" and "slots" are required: at throws a Json exception when the key is absent, which
    // Parse catches. "ik" and "ragdoll" are looked up with find and may be left out.
    const Json& bones = root.at("bones");
    if (!bones.is_array() || bones.empty()) throw ParseError{"\"bones\" must be a non-empty array"};
    for (const Json& jb : bones) {
        if (!jb.is_object()) throw ParseError{"bone " + std::to_string(data->bones.size()) + " is not an object"};
        BoneData b;
        b.name = Str(jb, "name");
        const std::string where = "bone \"" + b.name + "\"";
        // The search covers only the bones added so far, which is enough to catch the second of
        // two equal names.
        if (data->FindBone(b.name) >= 0) throw ParseError{"bone \"" + b.name + "\" appears twice"};
        b.index = static_cast<int>(data->bones.size());
        if (auto p = jb.find("parent"); p != jb.end()) {
            if (!p->is_string()) throw ParseError{"bone \"" + b.name + "\": parent must be a name"};
            // The bone itself is not in the list yet, so a parent always has a smaller index. That
            // rules out loops and a bone being its own parent, and lets code walk up the parents
            // until it meets -1.
            b.parent = data->FindBone(p->get<std::string>());
            if (b.parent < 0)
                throw ParseError{"bone \"" + b.name + "\": parent \"" + p->get<std::string>() + "\" must come before it"};
        } else if (b.index != 0) {
            throw ParseError{"bone \"" + b.name + "\" has no parent; only the first bone may be the root"};
        }
        b.length = Num(jb, where, "length", 0.0f, Length);
        b.setup.x = Num(jb, where, "x", 0.0f, Position);
        b.setup.y = Num(jb, where, "y", 0.0f, Position);
        b.setup.rotation = Num(jb, where, "rotation", 0.0f, Angle);
        b.setup.scaleX = Num(jb, where, "scaleX", 1.0f, Scale);
        b.setup.scaleY = Num(jb, where, "scaleY", 1.0f, Scale);
        JsonFields flags(jb, where);
        if (!flags.Read("inheritRotation", b.inheritRotation)) throw ParseError{flags.Error()};
        // The index was taken from the size before this push, so it equals the bone's position,
        // and FindBone results can be used directly as subscripts.
        data->bones.push_back(std::move(b));
    }

    if (auto ik = root.find("ik"); ik != root.end()) {
        for (const Json& ji : *ik) {
            IkConstraintData c;
            c.name = Str(ji, "name");
            if (data->FindBone(c.name) >= 0 || data->FindIk(c.name) >= 0)
                throw ParseError{"reach constraint \"" + c.name + "\" reuses a name"};
            c.index = static_cast<int>(data->ikConstraints.size());
            const Json& pair = ji.at("bones");
            if (!pair.is_array() || pair.size() != 2) throw ParseError{"reach \"" + c.name + "\" needs two bones"};
            // A non-string entry makes get throw a Json exception, which Parse reports with the
            // library's own text.
            c.parentBone = data->FindBone(pair[0].get<std::string>());
            c.childBone = data->FindBone(pair[1].get<std::string>());
            c.target = data->FindBone(Str(ji, "target"));
            if (c.parentBone < 0 || c.childBone < 0 || c.target < 0)
                throw ParseError{"reach \"" + c.name + "\" names an unknown bone"};
            // Only a direct child will do. In a chain thigh, shin, foot the pair thigh and shin
            // passes, while thigh and foot fails because the foot's parent is the shin. The check
            // for negative indices has to come first, since childBone is a subscript here.
            if (data->bones[static_cast<std::size_t>(c.childBone)].parent != c.parentBone)
                throw ParseError{"reach \"" + c.name + "\": the second bone must be a child of the first"};
            const std::string where = "reach \"" + c.name + "\"";
            JsonFields flags(ji, where);
            if (!flags.Read("bendPositive", c.bendPositive)) throw ParseError{flags.Error()};
            c.setupMix = Num(ji, where, "mix", 1.0f, Mix);
            data->ikConstraints.push_back(std::move(c));
        }
    }

    const Json& slots = root.at("slots");
    if (!slots.is_array()) throw ParseError{"\"slots\" must be an array"};
    for (const Json& js : slots) {
        SlotData s;
        s.name = Str(js, "name");
        if (data->FindSlot(s.name) >= 0) throw ParseError{"slot \"" + s.name + "\" appears twice"};
        s.index = static_cast<int>(data->slots.size());
        s.bone = data->FindBone(Str(js, "bone"));
        if (s.bone < 0) throw ParseError{"slot \"" + s.name + "\" names an unknown bone"};
        if (auto c = js.find("color"); c != js.end()) {
            // A colour that is not a string becomes an empty optional, so it fails with the same
            // message as unreadable hex text. Without the key the slot stays white.
            auto color = c->is_string() ? Color::FromHex(c->get<std::string>()) : std::nullopt;
            if (!color) throw ParseError{"slot \"" + s.name + "\" has a bad colour"};
            s.color = *color;
        }
        if (auto atts = js.find("attachments"); atts != js.end()) {
            if (!atts->is_object()) throw ParseError{"slot \"" + s.name + "\": attachments must be an object"};
            // nlohmann::json keeps object keys sorted, so attachment indices follow the names and
            // not the order in the file: "b" written before "a" still gives a index 0 and b index
            // 1.
            for (auto it = atts->begin(); it != atts->end(); ++it) s.attachments.push_back(ParseAttachment(it.key(), it.value()));
        }
        // Must follow the attachments, because the name is looked up among them. A missing or null
        // "attachment" leaves -1, which shows nothing.
        if (auto a = js.find("attachment"); a != js.end() && a->is_string()) {
            s.setupAttachment = s.FindAttachment(a->get<std::string>());
            if (s.setupAttachment < 0) throw ParseError{"slot \"" + s.name + "\" shows an attachment it does not have"};
        }
        data->slots.push_back(std::move(s));
    }

    if (auto rag = root.find("ragdoll"); rag != root.end()) {
        // One flag per skeleton bone, so that a bone cannot get two bodies.
        std::vector<bool> seen(data->bones.size(), false);
        for (const Json& jr : *rag) {
            RagdollBoneData r;
            const std::string boneName = Str(jr, "bone");
            const std::string where = "ragdoll bone \"" + boneName + "\"";
            r.bone = data->FindBone(boneName);
            if (r.bone < 0) throw ParseError{where + " is not a bone of the skeleton"};
            if (seen[static_cast<std::size_t>(r.bone)]) throw ParseError{where + " is listed twice"};
            seen[static_cast<std::size_t>(r.bone)] = true;
            r.radius = Num(jr, where, "radius", 0.05f, Radius);
            r.length = Num(jr, where, "length", 0.0f, Length);
            r.offset = Num(jr, where, "offset", 0.0f, Position);
            r.minAngle = Num(jr, where, "min", -180.0f, JointAngle);
            r.maxAngle = Num(jr, where, "max", 180.0f, JointAngle);
            r.density = Num(jr, where, "density", 1.0f, Density);
            r.throwFactor = Num(jr, where, "throw", 1.0f, Factor);
            // Equal limits pass and leave the joint no room to turn.
            if (r.minAngle > r.maxAngle) throw ParseError{where + ": its limits are reversed (\"min\" above \"max\")"};
            data->ragdoll.push_back(r);
        }
    }
    return data;
}

} // namespace

// Gives the position in attachments, or -1 when no name matches. ParseRoot already calls it while
// the slot is still being built.
int SlotData::FindAttachment(std::string_view attachmentName) const {
    for (std::size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return static_cast<int>(i);
    return -1;
}

// A linear search by exact name, -1 when absent. ParseRoot relies on it working on a partly filled
// list. Callers must test for -1 before using the result as a subscript.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (const auto& b : bones)
        if (b.name == boneName) return b.index;
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (const auto& s : slots)
        if (s.name == slotName) return s.index;
    return -1;
}

int SkeletonData::FindIk(std::string_view constraintName) const {
    for (const auto& c : ikConstraints)
        if (c.name == constraintName) return c.index;
    return -1;
}

// Both exception types end here: ParseError from the checks above and Json::exception from at, get
// and value. error is written only on failure, so test the returned pointer and not the string.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string_view sourceName, std::string& error) {
    try {
        std::string problem;
        JsonParseOptions options;
        // Skeleton files may contain comments, which plain JSON does not allow.
        options.allowComments = true;
        const std::optional<Json> root = ParseJson(json, problem, options);
        if (!root) throw ParseError{problem};
        return ParseRoot(*root, sourceName);
    } catch (const ParseError& e) {
        error = e.message;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return nullptr;
}

// Returns the same shared object for repeated calls with one path. The cache holds its own
// reference, so a loaded skeleton stays in memory until the program ends, and changes to the file
// do not show after the first load.
std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    // std::less<> lets find compare a string_view directly, without building a std::string for
    // each lookup.
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error("[Skeleton] no skeleton at \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::string error;
    // The path also serves as the skeleton's name when the file gives none.
    auto data = Parse(*text, path, error);
    if (!data) {
        Log::Error("[Skeleton] \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    // Only successes are stored. A failed path is read, parsed and logged again on the next call.
    cache.emplace(std::string(path), data);
    return data;
}

} // namespace engine
