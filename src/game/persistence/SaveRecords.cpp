#include "game/persistence/SaveRecords.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Device.h"

namespace Korvan {
namespace {

using nlohmann::json;

void WrongType(const char* key) {
    engine::Log::Warning(std::string("[SaveLoadManager] ignoring stored field ") + key + ": wrong type");
}

void Read(const json& j, const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_number_integer() || it->is_number_unsigned()) {
        out = it->get<int>();
    } else if (it->is_number_float()) {
        out = static_cast<int>(it->get<double>());
    } else {
        WrongType(key);
    }
}

void Read(const json& j, const char* key, float& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_number()) {
        out = it->get<float>();
    } else {
        WrongType(key);
    }
}

void Read(const json& j, const char* key, bool& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_boolean()) {
        out = it->get<bool>();
    } else {
        WrongType(key);
    }
}

std::string StringOrEmpty(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

void Read(const json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        WrongType(key);
    }
}

json NullableString(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

// The shortest decimal that reads back as the same float, so 0.7f is written as 0.7.
double FloatForJson(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}

} // namespace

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
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

void to_json(json& j, const PlayerSaveData& r) {
    json sentinel = json::array();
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
    r = PlayerSaveData{};
    if (!j.is_object()) return;
    Read(j, "ambientTime", r.ambientTime);
    Read(j, "lastTipIndex", r.lastTipIndex);
    Read(j, "allItemsBought", r.allItemsBought);
    Read(j, "coinDoublerBought", r.coinDoublerBought);
    Read(j, "currentWeaponString", r.currentWeaponString);
    Read(j, "currentHatString", r.currentHatString);
    if (const auto it = j.find("stats"); it != j.end() && it->is_array()) {
        for (const auto& v : *it) r.stats.push_back(v.is_number() ? v.get<int>() : 0);
    }
    Read(j, "gameoverCount", r.gameoverCount);
    Read(j, "coins", r.coins);
    Read(j, "freeGiftCount", r.freeGiftCount);
    Read(j, "gotItemCount", r.gotItemCount);
    Read(j, "interstitialShowCount", r.interstitialShowCount);
    Read(j, "lastGiftTimeString", r.lastGiftTimeString);
    Read(j, "firstStart", r.firstStart);
    Read(j, "tutorialIndex", r.tutorialIndex);
    Read(j, "storyLevel", r.storyLevel);
    // Readers index the champion's five fields directly, so the list always has five.
    r.nightSentinelData.assign(PlayerSaveData::NightSentinelFields, std::string());
    if (const auto it = j.find("nightSentinelData"); it != j.end() && it->is_array()) {
        for (std::size_t i = 0; i < it->size() && i < r.nightSentinelData.size(); ++i)
            r.nightSentinelData[i] = StringOrEmpty((*it)[i]);
    }
    Read(j, "rrns2CrossPromClicked", r.rrns2CrossPromClicked);
    Read(j, "rr3CrossPromClicked", r.rr3CrossPromClicked);
}

void to_json(json& j, const MissionData& r) {
    json list = json::array();
    for (const auto& m : r.missionsData) list.push_back(json{{"type", m.type}, {"value", m.value}});
    j = json{{"missionsData", std::move(list)}, {"beltExamReady", r.beltExamReady}};
}

void from_json(const json& j, MissionData& r) {
    r = MissionData{};
    if (!j.is_object()) return;
    if (const auto it = j.find("missionsData"); it != j.end() && it->is_array()) {
        for (const auto& entry : *it) {
            int type = 0;
            int value = 0;
            if (entry.is_object()) {
                Read(entry, "type", type);
                Read(entry, "value", value);
            }
            r.missionsData.emplace_back(type, value);
        }
    }
    Read(j, "beltExamReady", r.beltExamReady);
}

void to_json(json& j, const SettingsData& r) { j = json{{"language", NullableString(r.language)}}; }

void from_json(const json& j, SettingsData& r) {
    r = SettingsData{};
    if (j.is_object()) Read(j, "language", r.language);
}

std::string CurrentTimestampString() {
    const std::time_t now = engine::WallClock::Now();
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d-%m-%Y %H:%M:%S", &local);
    return buffer;
}

} // namespace Korvan
