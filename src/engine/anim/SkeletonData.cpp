#include "engine/anim/SkeletonData.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Points of a capsule from (0,0) to (length,0) with rounded ends, counter-clockwise.
std::vector<Vector2> CapsuleOutline(float length, float r0, float r1, int segments) {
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

std::vector<Vector2> CircleOutline(float radius, int segments) {
    std::vector<Vector2> out;
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 360.0f * static_cast<float>(i) / static_cast<float>(segments) * Mathf::Deg2Rad;
        out.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    return out;
}

float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    return it->get<float>();
}

struct ParseError {
    std::string message;
};

std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) throw ParseError{std::string("missing string \"") + key + "\""};
    return it->get<std::string>();
}

AttachmentData ParseAttachment(const std::string& name, const Json& j) {
    if (!j.is_object()) throw ParseError{"attachment \"" + name + "\" is not an object"};
    AttachmentData a;
    a.name = name;
    const std::string type = j.value("type", std::string("capsule"));
    a.x = Num(j, "x", 0.0f);
    a.y = Num(j, "y", 0.0f);
    a.rotation = Num(j, "rotation", 0.0f);
    a.scaleX = Num(j, "scaleX", 1.0f);
    a.scaleY = Num(j, "scaleY", 1.0f);
    if (type == "capsule") {
        a.type = AttachmentData::Type::Capsule;
        a.length = Num(j, "length", 0.0f);
        a.radius = Num(j, "radius", 0.05f);
        a.radiusEnd = Num(j, "radiusEnd", a.radius);
        if (a.radius <= 0.0f || a.radiusEnd <= 0.0f || a.length < 0.0f)
            throw ParseError{"capsule \"" + name + "\" needs a positive radius and a length >= 0"};
        a.outline = CapsuleOutline(a.length, a.radius, a.radiusEnd, 8);
    } else if (type == "circle") {
        a.type = AttachmentData::Type::Circle;
        a.radius = Num(j, "radius", 0.1f);
        if (a.radius <= 0.0f) throw ParseError{"circle \"" + name + "\" needs a positive radius"};
        a.outline = CircleOutline(a.radius, 24);
    } else if (type == "sprite") {
        a.type = AttachmentData::Type::Sprite;
    } else {
        throw ParseError{"attachment \"" + name + "\" has unknown type \"" + type + "\""};
    }
    return a;
}

std::shared_ptr<SkeletonData> ParseRoot(const Json& root, std::string_view sourceName) {
    if (!root.is_object()) throw ParseError{"the top level is not an object"};
    auto data = std::make_shared<SkeletonData>();
    data->name = root.value("name", std::string(sourceName));
    data->height = Num(root, "height", 1.8f);

    const Json& bones = root.at("bones");
    if (!bones.is_array() || bones.empty()) throw ParseError{"\"bones\" must be a non-empty array"};
    for (const Json& jb : bones) {
        BoneData b;
        b.name = Str(jb, "name");
        if (data->FindBone(b.name) >= 0) throw ParseError{"bone \"" + b.name + "\" appears twice"};
        b.index = static_cast<int>(data->bones.size());
        if (auto p = jb.find("parent"); p != jb.end()) {
            if (!p->is_string()) throw ParseError{"bone \"" + b.name + "\": parent must be a name"};
            b.parent = data->FindBone(p->get<std::string>());
            if (b.parent < 0)
                throw ParseError{"bone \"" + b.name + "\": parent \"" + p->get<std::string>() + "\" must come before it"};
        } else if (b.index != 0) {
            throw ParseError{"bone \"" + b.name + "\" has no parent; only the first bone may be the root"};
        }
        b.length = Num(jb, "length", 0.0f);
        b.setup.x = Num(jb, "x", 0.0f);
        b.setup.y = Num(jb, "y", 0.0f);
        b.setup.rotation = Num(jb, "rotation", 0.0f);
        b.setup.scaleX = Num(jb, "scaleX", 1.0f);
        b.setup.scaleY = Num(jb, "scaleY", 1.0f);
        b.inheritRotation = jb.value("inheritRotation", true);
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
            c.parentBone = data->FindBone(pair[0].get<std::string>());
            c.childBone = data->FindBone(pair[1].get<std::string>());
            c.target = data->FindBone(Str(ji, "target"));
            if (c.parentBone < 0 || c.childBone < 0 || c.target < 0)
                throw ParseError{"reach \"" + c.name + "\" names an unknown bone"};
            if (data->bones[static_cast<std::size_t>(c.childBone)].parent != c.parentBone)
                throw ParseError{"reach \"" + c.name + "\": the second bone must be a child of the first"};
            c.bendPositive = ji.value("bendPositive", true);
            c.setupMix = Num(ji, "mix", 1.0f);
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
            auto color = c->is_string() ? Color::FromHex(c->get<std::string>()) : std::nullopt;
            if (!color) throw ParseError{"slot \"" + s.name + "\" has a bad colour"};
            s.color = *color;
        }
        if (auto atts = js.find("attachments"); atts != js.end()) {
            if (!atts->is_object()) throw ParseError{"slot \"" + s.name + "\": attachments must be an object"};
            for (auto it = atts->begin(); it != atts->end(); ++it) s.attachments.push_back(ParseAttachment(it.key(), it.value()));
        }
        if (auto a = js.find("attachment"); a != js.end() && a->is_string()) {
            s.setupAttachment = s.FindAttachment(a->get<std::string>());
            if (s.setupAttachment < 0) throw ParseError{"slot \"" + s.name + "\" shows an attachment it does not have"};
        }
        data->slots.push_back(std::move(s));
    }

    if (auto rag = root.find("ragdoll"); rag != root.end()) {
        std::vector<bool> seen(data->bones.size(), false);
        for (const Json& jr : *rag) {
            RagdollBoneData r;
            r.bone = data->FindBone(Str(jr, "bone"));
            if (r.bone < 0) throw ParseError{"ragdoll names an unknown bone"};
            if (seen[static_cast<std::size_t>(r.bone)]) throw ParseError{"ragdoll lists a bone twice"};
            seen[static_cast<std::size_t>(r.bone)] = true;
            r.radius = Num(jr, "radius", 0.05f);
            r.length = Num(jr, "length", 0.0f);
            r.offset = Num(jr, "offset", 0.0f);
            r.minAngle = Num(jr, "min", -180.0f);
            r.maxAngle = Num(jr, "max", 180.0f);
            r.density = Num(jr, "density", 1.0f);
            r.throwFactor = Num(jr, "throw", 1.0f);
            if (r.radius <= 0.0f || r.minAngle > r.maxAngle) throw ParseError{"ragdoll bone has a bad radius or limits"};
            data->ragdoll.push_back(r);
        }
    }
    return data;
}

} // namespace

int SlotData::FindAttachment(std::string_view attachmentName) const {
    for (std::size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return static_cast<int>(i);
    return -1;
}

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

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string_view sourceName, std::string& error) {
    try {
        return ParseRoot(Json::parse(json, nullptr, true, true), sourceName);
    } catch (const ParseError& e) {
        error = e.message;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error("[Skeleton] no skeleton at \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::string error;
    auto data = Parse(*text, path, error);
    if (!data) {
        Log::Error("[Skeleton] \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    cache.emplace(std::string(path), data);
    return data;
}

} // namespace engine
