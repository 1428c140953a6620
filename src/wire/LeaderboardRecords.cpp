/*
 * Turns leaderboard answers into typed records and writes those records back as JSON. Each parse
 * function parses the body, insists on an object at the root and then fills a local record through
 * the small readers, which throw RecordError through Refuse at the first bad member. The record is
 * returned only after the last check, so a caller gets a full one or an exception. The to_json
 * overloads use the same member names as the parsers.
 */
#include "wire/LeaderboardRecords.h"


#include <nlohmann/json.hpp>

#include "engine/data/JsonField.h"
#include "engine/data/JsonParse.h"

namespace wire {
namespace {

using nlohmann::json;

// Being noreturn, it lets callers use a pointer or value right after their check without an else
// branch.
[[noreturn]] void Refuse(const std::string& what) { throw RecordError(what); }

// Treats an explicit null like an absent key, so callers have one case to test.
const json* Member(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Answers are read strictly: a whole answer with one unusable member is refused.
void ReadInt(const json& object, const char* key, int& out) {
    // The options ask for strict integers and reject numbers out of range, so a bad score refuses
    // the answer instead of arriving altered.
    engine::JsonFields fields(object, "the answer", {engine::JsonIntegers::Strict, engine::JsonOutOfRange::Reject});
    if (!fields.Read(key, out)) Refuse(fields.Error());
}

void ReadBool(const json& object, const char* key, bool& out) {
    engine::JsonFields fields(object, "the answer");
    if (!fields.Read(key, out)) Refuse(fields.Error());
}

void ReadText(const json& object, const char* key, std::optional<std::string>& out) {
    engine::JsonFields fields(object, "the answer");
    std::string text;
    if (!fields.Read(key, text)) Refuse(fields.Error());
    // The reader leaves the text empty for an absent member, which looks the same as a sent "".
    // This check tells them apart: absent leaves out unset, while "" sets it to an empty string.
    if (!Member(object, key)) return;
    // The size is in bytes, not characters, and exactly MaxTextBytes still passes.
    if (text.size() > MaxTextBytes) Refuse(std::string("'") + key + "' is too long");
    out = std::move(text);
}

// For members where absence needs no separate meaning: absent or null becomes an empty string,
// under the same length limit.
void ReadText(const json& object, const char* key, std::string& out) {
    std::optional<std::string> text;
    ReadText(object, key, text);
    out = text.value_or(std::string());
}

const json& RequireObject(const json& value, const char* what) {
    if (!value.is_object()) Refuse(std::string(what) + " is not an object");
    return value;
}

const json& RequireList(const json& object, const char* key) {
    const json* value = Member(object, key);
    if (!value) Refuse(std::string("'") + key + "' is missing");
    if (!value->is_array()) Refuse(std::string("'") + key + "' is not a list");
    // Checked before the caller converts a single row, so an oversized list costs no record
    // building. An empty list passes here.
    if (value->size() > MaxRows) Refuse(std::string("'") + key + "' has too many rows");
    return *value;
}

json Parse(std::string_view body) {
    std::string error;
    std::optional<json> parsed = engine::ParseJson(body, error);
    if (!parsed) Refuse("the answer is not JSON: " + error);
    // Moves the value out of the optional to avoid copying the whole document.
    return std::move(*parsed);
}

// An unset optional is written as null, which the readers take as absent, so it comes back unset.
json Nullable(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

} // namespace

// Compares plain ASCII ranges, so the locale has no influence and accented letters fail. Empty
// text returns true; the length limits must be checked separately.
bool IsLettersOnly(std::string_view text) {
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

RankingInfo ParseRankingInfo(std::string_view body) {
    const json root = Parse(body);
    RequireObject(root, "the page");
    RankingInfo info;
    ReadBool(root, "nameSet", info.nameSet);
    // Rows keep the order of the answer, which is the display order. One bad row throws and
    // discards those already read.
    for (const json& row : RequireList(root, "playerData")) {
        RequireObject(row, "a row");
        PlayerData player;
        ReadText(row, "id", player.id);
        ReadText(row, "name", player.name);
        ReadInt(row, "beltLevel", player.beltLevel);
        ReadInt(row, "coinCombo", player.coinCombo);
        ReadInt(row, "score", player.score);
        ReadInt(row, "ranking", player.ranking);
        info.playerData.push_back(std::move(player));
    }
    const json* general = Member(root, "generalData");
    // Unlike the plain members, this object has no default: both a missing and a null one refuse
    // the page.
    if (!general) Refuse("'generalData' is missing");
    RequireObject(*general, "'generalData'");
    // A separate flag from the nameSet at the root; each is read from its own object and neither
    // is copied to the other.
    ReadBool(*general, "nameSet", info.generalData.nameSet);
    ReadInt(*general, "midPos", info.generalData.midPos);
    ReadText(*general, "rewardString", info.generalData.rewardString);
    ReadText(*general, "messageString", info.generalData.messageString);
    return info;
}

PostResults ParsePostResults(std::string_view body) {
    const json root = Parse(body);
    RequireObject(root, "the post answer");
    PostResults results;
    for (const json& row : RequireList(root, "data")) {
        RequireObject(row, "a post result");
        PostData data;
        ReadInt(row, "beltLevel", data.beltLevel);
        ReadInt(row, "coinCombo", data.coinCombo);
        ReadInt(row, "score", data.score);
        results.data.push_back(data);
    }
    // RequireList accepts an empty list, so the promise of at least one element is enforced here.
    if (results.data.empty()) Refuse("'data' is empty");
    return results;
}

// No member is required: {} parses to a record with result false, level 0 and unset texts, so
// callers should look at result before using the rest.
NightSentinelData ParseNightSentinelData(std::string_view body) {
    const json root = Parse(body);
    RequireObject(root, "the champion record");
    NightSentinelData data;
    ReadText(root, "serverVersion", data.serverVersion);
    ReadBool(root, "result", data.result);
    ReadText(root, "deviceId", data.deviceId);
    ReadText(root, "name", data.name);
    ReadText(root, "weapon", data.weapon);
    ReadText(root, "hat", data.hat);
    ReadInt(root, "beltLevel", data.beltLevel);
    return data;
}

// In nlohmann's initializer lists, a list made up of pairs that each start with a string becomes
// an object, not an array.
void to_json(json& j, const PlayerData& r) {
    j = {{"id", r.id},           {"name", r.name},   {"beltLevel", r.beltLevel},
         {"coinCombo", r.coinCombo}, {"score", r.score}, {"ranking", r.ranking}};
}

void to_json(json& j, const GeneralData& r) {
    j = {{"nameSet", r.nameSet},
         {"midPos", r.midPos},
         {"rewardString", Nullable(r.rewardString)},
         {"messageString", Nullable(r.messageString)}};
}

void to_json(json& j, const RankingInfo& r) {
    // The rows and the nested object are converted by the overloads above, which the library finds
    // through the wire namespace of their types.
    j = {{"nameSet", r.nameSet}, {"playerData", r.playerData}, {"generalData", r.generalData}};
}

void to_json(json& j, const PostData& r) {
    j = {{"beltLevel", r.beltLevel}, {"coinCombo", r.coinCombo}, {"score", r.score}};
}

// The outer braces matter even for one member: they make an object holding "data", not a
// two-element array.
void to_json(json& j, const PostResults& r) { j = {{"data", r.data}}; }

void to_json(json& j, const NightSentinelData& r) {
    j = {{"serverVersion", Nullable(r.serverVersion)},
         {"result", r.result},
         {"deviceId", Nullable(r.deviceId)},
         {"name", Nullable(r.name)},
         {"weapon", Nullable(r.weapon)},
         {"hat", Nullable(r.hat)},
         {"beltLevel", r.beltLevel}};
}

} // namespace wire
