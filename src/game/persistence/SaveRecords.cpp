/*
 * Converts the saved records to and from JSON and fills in the defaults of new ones. Writing goes
 * straight from the struct to a JSON object; reading first resets the struct, then takes one field
 * at a time through SavedFields, which turns damaged values into log warnings. List entries that
 * cannot be used are replaced and not skipped, so they do not shift the ones after them. Key names
 * must match between each to_json and its from_json, or the field loads as its zero value.
 */
#include "game/persistence/SaveRecords.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/data/JsonField.h"
#include "engine/platform/Device.h"

namespace Korvan {
namespace {

using nlohmann::json;

// Saved records are read leniently: a field that cannot be used is logged and keeps its zero
// value, so one damaged field never costs the rest of the record. Numbers too large for their
// field keep the nearest value it can hold, and fractions are cut (older builds wrote floats).
class SavedFields {
public:
    // The two options decide how numbers are fitted: 12.7 read into an int gives 12, and
    // 3000000000 gives 2147483647.
    SavedFields(const json& object, const std::string& record)
        : fields(object, "stored " + record,
                 {engine::JsonIntegers::Truncate, engine::JsonOutOfRange::Clamp}) {}
    // Warnings gathered while reading are logged here, once the whole object is done; fields that
    // were refused have already been logged by Ignore.
    ~SavedFields() {
        for (const std::string& warning : fields.Warnings()) engine::Log::Warning("[SaveLoadManager] " + warning);
    }
    // A copy would log the same warnings a second time when it is destroyed.
    SavedFields(const SavedFields&) = delete;
    SavedFields& operator=(const SavedFields&) = delete;

    template <class T>
    void Read(const char* key, T& out) {
        if (!fields.Read(key, out)) Ignore();
    }
    template <class T>
    void ReadElement(const std::string& name, const json& value, T& out) {
        if (!fields.ReadElement(name, value, out)) Ignore();
    }
    const json* List(const char* key) {
        // Stays null unless fields.Array finds a list, so callers test the result before looping.
        const json* list = nullptr;
        if (!fields.Array(key, list)) Ignore();
        return list;
    }

private:
    void Ignore() { engine::Log::Warning("[SaveLoadManager] ignoring " + fields.Error()); }
    engine::JsonFields fields;
};

// Numbers, objects and null all become empty text, without a warning.
std::string StringOrEmpty(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

json NullableString(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

// The shortest decimal that reads back as the same float, so 0.7f is written as 0.7.
double FloatForJson(float value) {
    char buffer[32];
    // to_chars writes no terminator, so the string is built up to result.ptr. Casting 0.7f
    // straight to double would store about 0.699999988 instead.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}

} // namespace

// These defaults differ from what a field missing in stored text gets: ambientTime is 0.7 here but
// 0 there, and firstStart is true here but false there.
void PlayerSaveData::Initialize() {
    ambientTime = 0.7f;
    lastTipIndex = 0;
    allItemsBought = false;
    coinDoublerBought = false;
    currentWeaponString = "fist0";
    currentHatString = "hat0";
    stats.clear();
    gameoverCount = 0;
    coins = 0;
    freeGiftCount = 0;
    gotItemCount = 0;
    interstitialShowCount = 0;
    lastGiftTimeString = CurrentTimestampString();
    firstStart = true;
    tutorialIndex = 0;
    storyLevel = 0;
    nightSentinelData.assign(NightSentinelFields, std::string());
    rrns2CrossPromClicked = false;
    rr3CrossPromClicked = false;
}

void MissionData::Initialize() {
    missionsData.clear();
    beltExamReady = false;
}

void SettingsData::Initialize() {
    language = engine::Device::SystemLanguage();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

void to_json(json& j, const PlayerSaveData& r) {
    json sentinel = json::array();
    // Empty fields go out as null but keep their place, so the five positions survive a save and a
    // load.
    for (const auto& field : r.nightSentinelData) sentinel.push_back(NullableString(field));
    j = json{{"ambientTime", FloatForJson(r.ambientTime)},
             {"lastTipIndex", r.lastTipIndex},
             {"allItemsBought", r.allItemsBought},
             {"coinDoublerBought", r.coinDoublerBought},
             {"currentWeaponString", NullableString(r.currentWeaponString)},
             {"currentHatString", NullableString(r.currentHatString)},
             {"stats", r.stats},
             {"gameoverCount", r.gameoverCount},
             {"coins", r.coins},
             {"freeGiftCount", r.freeGiftCount},
             {"gotItemCount", r.gotItemCount},
             {"interstitialShowCount", r.interstitialShowCount},
             {"lastGiftTimeString", NullableString(r.lastGiftTimeString)},
             {"firstStart", r.firstStart},
             {"tutorialIndex", r.tutorialIndex},
             {"storyLevel", r.storyLevel},
             {"nightSentinelData", std::move(sentinel)},
             {"rrns2CrossPromClicked", r.rrns2CrossPromClicked},
             {"rr3CrossPromClicked", r.rr3CrossPromClicked}};
}

void from_json(const json& j, PlayerSaveData& r) {
    // Clearing first keeps old values of a reused record out of fields that the JSON does not
    // have.
    r = PlayerSaveData{};
    if (!j.is_object()) return;
    SavedFields f(j, "new_playerData");
    f.Read("ambientTime", r.ambientTime);
    f.Read("lastTipIndex", r.lastTipIndex);
    f.Read("allItemsBought", r.allItemsBought);
    f.Read("coinDoublerBought", r.coinDoublerBought);
    f.Read("currentWeaponString", r.currentWeaponString);
    f.Read("currentHatString", r.currentHatString);
    if (const json* stats = f.List("stats")) {
        for (std::size_t i = 0; i < stats->size(); ++i) {
            // An unusable element still adds its 0, because statistics are found by position: [5,
            // "x", 9] loads as 5, 0, 9.
            int value = 0;
            f.ReadElement("stats " + std::to_string(i), (*stats)[i], value);
            r.stats.push_back(value);
        }
    }
    f.Read("gameoverCount", r.gameoverCount);
    f.Read("coins", r.coins);
    f.Read("freeGiftCount", r.freeGiftCount);
    f.Read("gotItemCount", r.gotItemCount);
    f.Read("interstitialShowCount", r.interstitialShowCount);
    f.Read("lastGiftTimeString", r.lastGiftTimeString);
    f.Read("firstStart", r.firstStart);
    f.Read("tutorialIndex", r.tutorialIndex);
    f.Read("storyLevel", r.storyLevel);
    // Readers index the champion's five fields directly, so the list always has five.
    r.nightSentinelData.assign(PlayerSaveData::NightSentinelFields, std::string());
    if (const json* sentinel = f.List("nightSentinelData")) {
        // Extra entries are dropped and absent ones stay empty: a list of 3 fills positions 0 to 2
        // and leaves 3 and 4 blank.
        for (std::size_t i = 0; i < sentinel->size() && i < r.nightSentinelData.size(); ++i)
            r.nightSentinelData[i] = StringOrEmpty((*sentinel)[i]);
    }
    f.Read("rrns2CrossPromClicked", r.rrns2CrossPromClicked);
    f.Read("rr3CrossPromClicked", r.rr3CrossPromClicked);
}

void to_json(json& j, const MissionData& r) {
    json list = json::array();
    for (const auto& m : r.missionsData) list.push_back(json{{"type", m.type}, {"value", m.value}});
    j = json{{"missionsData", std::move(list)}, {"beltExamReady", r.beltExamReady}};
}

void from_json(const json& j, MissionData& r) {
    r = MissionData{};
    if (!j.is_object()) return;
    SavedFields f(j, "new_missionData");
    if (const json* list = f.List("missionsData")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            int type = 0;
            int value = 0;
            // An entry that is not an object becomes a mission of type 0 and value 0, so the
            // missions after it keep their index.
            if (entry.is_object()) {
                SavedFields mission(entry, "new_missionData mission " + std::to_string(i));
                mission.Read("type", type);
                mission.Read("value", value);
            }
            r.missionsData.emplace_back(type, value);
        }
    }
    f.Read("beltExamReady", r.beltExamReady);
}

void to_json(json& j, const SettingsData& r) { j = json{{"language", NullableString(r.language)}}; }

void from_json(const json& j, SettingsData& r) {
    r = SettingsData{};
    if (!j.is_object()) return;
    SavedFields f(j, "new_settingsData");
    f.Read("language", r.language);
}

std::string CurrentTimestampString() {
    const std::time_t now = engine::WallClock::Now();
    std::tm local{};
    localtime_r(&now, &local);
    // The format gives 19 characters plus the terminator, which fits the buffer.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d-%m-%Y %H:%M:%S", &local);
    return buffer;
}

} // namespace Korvan
